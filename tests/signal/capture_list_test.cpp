// A night's captures (one for every opening of the port) replayed as one recording, written to
// files on disk and replayed into the replay tool's CSV: the order they were recorded, each
// sample's time from the capture's time marks, and the silences between as gaps of their length.
#include "signal/capture_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "link/capture_body.h"
#include "signal/capture_replay.h"
#include "signal/csv_series_writer.h"
#include "signal/signal_test_support.h"
#include "support/capture_parts.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kT0 = 1'797'456'600'000;  // 2026-12-16T22:30:00+01:00
constexpr int32_t kOffsetS = 3600;

std::vector<uint8_t> Frames(int firstSeq, int count) {
  std::vector<uint8_t> bytes;
  for (int f = 0; f < count; ++f) {
    SampleFrame frame;
    frame.FrameSeq = uint8_t(firstSeq + f);
    frame.samples[0].proximity = uint16_t(20000 + f);
    const std::vector<uint8_t> packet = testing::AttributeValuePacket(EncodeSampleFrame(frame));
    bytes.insert(bytes.end(), packet.begin(), packet.end());
  }
  return bytes;
}

// A capture as the station writes it: its header, then for each piece a time mark and frames.
struct Piece {
  int64_t arrivedMs;
  int firstSeq, frames;
};
std::string Capture(int64_t startMs, const std::vector<Piece>& pieces) {
  std::vector<uint8_t> bytes = EncodeCaptureHeader({{startMs, kOffsetS}, "station", "COM3"});
  for (const Piece& p : pieces) {
    AppendTimeMark(bytes, p.arrivedMs);
    AppendModuleRecords(bytes, Frames(p.firstSeq, p.frames));
  }
  return {bytes.begin(), bytes.end()};
}

struct Row {
  std::string datetime, gap;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r) {
  return out << r.datetime << " [" << r.gap << "]";
}

Row At(int64_t utcMs, std::string gap = "") {
  return {FormatLocalInstant({utcMs, kOffsetS}), std::move(gap)};
}

class CaptureListTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testing::FreshDirectory("capture_list"); }
  std::string File(const std::string& name, const std::string& bytes) {
    std::ofstream((dir / name), std::ios::binary) << bytes;
    return (dir / name).string();
  }
  // The captures replayed into CSV rows (their date and time, their gap); the status lines too.
  std::vector<Row> Replay(const std::vector<std::string>& paths,
                          std::optional<LocalInstant> givenStart = std::nullopt) {
    std::vector<CaptureInput> captures;
    const std::optional<CaptionMessage> refused = OpenCaptureList(paths, givenStart, captures);
    EXPECT_EQ(refused, std::nullopt);
    if (refused) return {};
    std::FILE* out = std::tmpfile();
    {
      CsvSeriesWriter writer(out);
      writer.setStart(captures.front().start);
      CaptureReplay replay(writer, [&](const std::string& line) { status.push_back(line); });
      EXPECT_EQ(replay.Run(std::move(captures)), std::nullopt);
    }
    std::rewind(out);
    std::string csv;
    for (int c; (c = std::fgetc(out)) != EOF;) csv.push_back(char(c));
    std::fclose(out);
    std::vector<Row> rows;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the titles
    while (std::getline(lines, line)) {
      std::vector<std::string> cells;
      std::istringstream split(line);
      for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
      cells.resize(21);
      rows.push_back({cells[18], cells[19]});
    }
    return rows;
  }

  fs::path dir;
  std::vector<std::string> status;
};

TEST_F(CaptureListTest, JoinsANightsCapturesInTheOrderTheyWereRecordedWithTheSilencesAsGaps) {
  // The first opening of the port: the first byte 1.5 s after it, then a silence of the line.
  const std::string first = File("a.bin", Capture(kT0, {{kT0 + 1500, 1, 4}, {kT0 + 40'000, 9, 2}}));
  // The reconnection ten minutes later opened the port again.
  const std::string second = File("b.bin", Capture(kT0 + 600'000, {{kT0 + 600'900, 1, 2}}));
  const std::vector<Row> rows = Replay({second, first});
  ASSERT_EQ(rows.size(), 16u);
  // Two samples a frame, 62.5 ms apart, from the time the first byte came.
  EXPECT_EQ(rows[0], At(kT0 + 1500));
  EXPECT_EQ(rows[7], At(kT0 + 1500 + 437));
  // The silence: the stream would have gone on at 2 s; its bytes came at 40 s.
  EXPECT_EQ(rows[8], At(kT0 + 40'000, "Gap: 304 frames lost (38.000 s)"));
  EXPECT_EQ(rows[11], At(kT0 + 40'000 + 187));
  // The next capture, after the time between the two.
  EXPECT_EQ(rows[12], At(kT0 + 600'900, "Gap: 4485 frames lost (560.650 s)"));
  EXPECT_EQ(rows[15], At(kT0 + 600'900 + 187));
  // A new stream at each: no gap is added to the one the time tells; a stream's first frame
  // numbered other than 1 is only logged, as the station logs it live.
  EXPECT_EQ(status, std::vector<std::string>{"SyncError 00 09 (22:30:40.000)"});
}

TEST_F(CaptureListTest, BytesThatCameEarlyKeepTheStreamsRate) {
  // A stall of the line delivers late frames in a burst: their mark is behind the stream's time,
  // which never runs back.
  const std::string capture =
      File("burst.bin", Capture(kT0, {{kT0 + 1500, 1, 8}, {kT0 + 2000, 9, 2}}));
  const std::vector<Row> rows = Replay({capture});
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows[16], At(kT0 + 1500 + 1000));
}

TEST_F(CaptureListTest, OlderCapturesReplayFromTheirStartAsBefore) {
  const std::vector<uint8_t> frames = Frames(1, 2);
  std::vector<uint8_t> versionOne =
      testing::EncodeVersionOneHeader({{kT0, kOffsetS}, "station", "COM3"});
  versionOne.insert(versionOne.end(), frames.begin(), frames.end());
  const std::string headed = File("v1.bin", {versionOne.begin(), versionOne.end()});
  const std::string bare = File("bare.bin", {frames.begin(), frames.end()});
  EXPECT_EQ(Replay({headed}),
            (std::vector<Row>{At(kT0), At(kT0 + 62), At(kT0 + 125), At(kT0 + 187)}));
  EXPECT_EQ(Replay({bare}, LocalInstant{kT0 + 5000, kOffsetS}).front(), At(kT0 + 5000));
  EXPECT_EQ(Replay({bare}).front(), Row{});  // its date unknown
}

TEST_F(CaptureListTest, RefusesANightItCannotPlaceInTimeInWords) {
  const std::string dated = File("dated.bin", Capture(kT0, {{kT0 + 900, 1, 2}}));
  const std::string bare = File("bare.bin", std::string(26, '\x80'));
  struct Case {
    std::vector<std::string> paths;
    std::optional<LocalInstant> givenStart;
    std::string says;
  };
  for (const Case& c : {
           Case{{dated, bare}, std::nullopt, bare + " не сообщает, когда записана"},
           Case{{dated, dated}, LocalInstant{kT0, 0}, "относится к одной записи модуля"},
           Case{{dated, (dir / "missing.bin").string()},
                std::nullopt,
                (dir / "missing.bin").string() + ": No such file or directory"},
           Case{{}, std::nullopt, "нет записи модуля для воспроизведения"},
       }) {
    std::vector<CaptureInput> captures;
    const std::optional<CaptionMessage> refused = OpenCaptureList(c.paths, c.givenStart, captures);
    ASSERT_TRUE(refused) << c.says;
    EXPECT_NE(refused->text().find(c.says), std::string::npos) << *refused;
    EXPECT_TRUE(captures.empty());
  }
}

TEST_F(CaptureListTest, ADamagedBodyEndsTheNightNamingItsCapture) {
  std::string damaged = Capture(kT0, {{kT0 + 900, 1, 2}});
  damaged.push_back('\x7F');  // no record begins so
  const std::string first = File("a.bin", damaged);
  const std::string second = File("b.bin", Capture(kT0 + 60'000, {{kT0 + 60'500, 1, 2}}));
  std::vector<CaptureInput> captures;
  ASSERT_EQ(OpenCaptureList({first, second}, std::nullopt, captures), std::nullopt);
  testing::RecordingSink sink;
  CaptureReplay replay(sink, [](const std::string&) {});
  const std::optional<CaptionMessage> failed = replay.Run(std::move(captures));
  ASSERT_TRUE(failed);
  const size_t header = EncodeCaptureHeader({{kT0, kOffsetS}, "station", "COM3"}).size();
  EXPECT_EQ(*failed, first + ": запись модуля повреждена: в её теле нет читаемой записи в байте " +
                         std::to_string(damaged.size() - 1 - header));
  EXPECT_EQ(sink.values.size(), 4u);  // what came before the damage
}

}  // namespace
}  // namespace kalven6
