// The station core on an in-memory port: its replay and recording states, with real files.
#include "shell/station.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.h"
#include "link/message_table.h"
#include "signal/capture_list.h"
#include "signal/signal_test_support.h"
#include "support/capture_parts.h"
#include "support/fake_serial_port.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;

const CaptureHeader kHeader{{1'797'456'600'000, 3600}, "station", "COM3"};
const std::vector<uint8_t> kHeaderBytes = EncodeCaptureHeader(kHeader);
const std::string kHeaderText(kHeaderBytes.begin(), kHeaderBytes.end());

std::string FrameEvents(int frames, int firstSeq = 1) {
  std::string bytes;
  for (int f = 0; f < frames; ++f) {
    SampleFrame frame;
    frame.FrameSeq = uint8_t(firstSeq + f);
    frame.samples[0].proximity = uint16_t(1000 + f);
    const std::vector<uint8_t> packet = testing::AttributeValuePacket(EncodeSampleFrame(frame));
    bytes.append(packet.begin(), packet.end());
  }
  return bytes;
}

class StationTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testing::FreshDirectory("station"); }
  void TearDown() override { fs::remove_all(dir); }
  std::string File(const std::string& name, const std::string& bytes) {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir;
  testing::FakeSerialPort port;
  Station station{port};
};

TEST_F(StationTest, SendsAsSoonAsItIsBuilt) {
  ASSERT_TRUE(port.open());
  EXPECT_TRUE(station.ResetModuleOnClose());
  EXPECT_EQ(port.written(), (std::vector<uint8_t>{0x00, 0x01, 0x00, 0x00, 0x00}));
}

// The capture goes through the live road: a replayed disconnection marks no link lost.
TEST_F(StationTest, ReplayIsAStateWithItsOwnCountersAndTheLineRefused) {
  ASSERT_TRUE(port.open());
  const std::string disconnected("\x80\x03\x03\x04\x00\x13\x02", 7);
  std::istringstream capture(FrameEvents(2) + disconnected + FrameEvents(1, 3));
  EXPECT_EQ(station.BeginReplay(capture, ""), std::optional<std::string>(kClosePortToReplay));
  port.close();
  ASSERT_EQ(station.BeginReplay(capture, ""), std::nullopt);
  EXPECT_FALSE(station.link().OpenPort());
  EXPECT_EQ(station.link().openError(), "a capture is being replayed");
  // Its own counters, started just below 2^31: a capture of more than 2 GiB counts on.
  ReceiveCounters& counters = *station.replayCounters();
  counters.RxByteCount = INT32_MAX;
  counters.RxPacketCount = INT32_MAX;
  while (station.ReplayNextPacket()) {
  }
  EXPECT_EQ(counters.RxByteCount, int64_t(INT32_MAX) + 3 * 26 + 7);
  EXPECT_EQ(counters.RxPacketCount, int64_t(INT32_MAX) + 4);
  EXPECT_EQ(station.counters().RxByteCount, 0);  // the module line's stay its own
  EXPECT_EQ(station.linkStatus().LinkLost, 0);
  EXPECT_TRUE(port.written().empty());
  EXPECT_EQ(station.EndReplay(), std::nullopt);
  EXPECT_EQ(station.sampleCount().GlobalDataLen, 6);
  EXPECT_EQ(station.chart().store().series(PosSeries16).labelText(2), "00:00:00.125");
  EXPECT_TRUE(station.link().OpenPort());
}

TEST_F(StationTest, HeldSamplesWaitLiveAndReplayed) {
  // The live road: the module's bytes stay in the port until the last hold is released, the
  // reconnect sequence's own hold counted with the chart's.
  ASSERT_TRUE(port.open());
  const std::string live = FrameEvents(1);
  const std::vector<uint8_t> frame(live.begin(), live.end());
  port.push(frame);
  station.HoldSamples();
  station.link().HoldReceive();  // the reconnect sequence
  station.OnRxChar(port.bytesWaiting());
  station.ReleaseSamples();
  station.ReleaseSamples();  // a surplus release does not lift the sequence's hold
  station.OnRxChar(port.bytesWaiting());
  EXPECT_EQ(station.sampleCount().GlobalDataLen, 0);
  station.link().ReleaseReceive();
  station.OnRxChar(port.bytesWaiting());
  EXPECT_EQ(station.sampleCount().GlobalDataLen, 2);
  // The last release takes in what waited without a further announcement.
  port.push(frame);
  station.HoldSamples();
  station.OnRxChar(port.bytesWaiting());
  EXPECT_EQ(station.sampleCount().GlobalDataLen, 2);
  station.ReleaseSamples();
  EXPECT_EQ(station.sampleCount().GlobalDataLen, 4);
  port.close();

  // A replay: nothing is handed over while held, and the capture is not used up.
  std::istringstream capture(FrameEvents(2));
  ASSERT_EQ(station.BeginReplay(capture, ""), std::nullopt);
  station.HoldSamples();
  for (int turn = 0; turn < 3; ++turn) EXPECT_TRUE(station.ReplayNextPacket());
  EXPECT_EQ(station.sampleCount().GlobalDataLen, 4);
  station.ReleaseSamples();
  while (station.ReplayNextPacket()) {
  }
  EXPECT_EQ(station.EndReplay(), std::nullopt);
  EXPECT_EQ(station.sampleCount().GlobalDataLen, 8);
}

// The chart's series, sample by sample.
std::vector<std::vector<double>> Series(Station& station) {
  std::vector<std::vector<double>> values(kSeriesCount);
  for (int p = 0; p < kSeriesCount; ++p)
    for (size_t k = 0; k < station.chart().store().series(p).count(); ++k)
      values[p].push_back(station.chart().store().series(p).y(k));
  return values;
}

// A night that replaces the chart after live data starts the sample chain afresh: its series
// and its sample count are the capture's own, as a station that saw nothing before reads them.
TEST_F(StationTest, ANightReplacingTheChartIsTheCapturesOwn) {
  const std::string night = FrameEvents(40);
  testing::FakeSerialPort freshPort;
  Station fresh(freshPort);
  std::istringstream first(night);
  ASSERT_EQ(fresh.BeginReplay(first, ""), std::nullopt);
  while (fresh.ReplayNextPacket()) {
  }
  ASSERT_EQ(fresh.EndReplay(), std::nullopt);

  ASSERT_TRUE(port.open());
  const std::string live = FrameEvents(30, 100);
  port.push(std::vector<uint8_t>(live.begin(), live.end()));
  station.OnRxChar(port.bytesWaiting());
  ASSERT_EQ(station.sampleCount().GlobalDataLen, 60);
  port.close();
  std::istringstream again(night);
  ASSERT_EQ(station.BeginReplay(again, "", std::nullopt, true), std::nullopt);
  while (station.ReplayNextPacket()) {
  }
  ASSERT_EQ(station.EndReplay(), std::nullopt);
  EXPECT_EQ(station.sampleCount().GlobalDataLen, 80);
  EXPECT_EQ(Series(station), Series(fresh));
}

TEST_F(StationTest, AnUnreadableCaptureEndsTheReplayWithAnError) {
  std::ifstream directory(dir, std::ios::binary);  // opens, but every read fails
  ASSERT_EQ(station.BeginReplay(directory, dir.string()), std::nullopt);
  EXPECT_FALSE(station.ReplayNextPacket());
  EXPECT_EQ(station.EndReplay(),
            std::optional<std::string>(dir.string() + ": запись модуля не читается до конца"));
}

TEST_F(StationTest, NeverRecordsIntoTheCaptureBeingReplayed) {
  const std::string bytes = FrameEvents(4);
  const std::string capture = File("night.bin", bytes);
  fs::create_hard_link(capture, dir / "same-night.bin");
  std::ifstream in(capture, std::ios::binary);
  ASSERT_EQ(station.BeginReplay(in, capture), std::nullopt);
  for (const fs::path& other :
       {fs::path(capture), dir / "." / "night.bin", dir / "same-night.bin"}) {
    const std::optional<CaptionMessage> refused =
        station.StartRecording(other.string(), kHeader, CaptureRecorder::Existing::Replace, 0);
    ASSERT_TRUE(refused) << other;
    EXPECT_NE(refused->text().find("— воспроизводимая запись"), std::string::npos) << *refused;
  }
  EXPECT_EQ(Read(capture), bytes);
  EXPECT_EQ(station.StartRecording((dir / "new.bin").string(), kHeader,
                                   CaptureRecorder::Existing::Replace, 0),
            std::nullopt);
}

TEST_F(StationTest, AnExistingFileIsKeptUnlessReplacingWasAskedFor) {
  const std::string old = File("old.bin", "yesterday");
  const std::optional<CaptionMessage> refused =
      station.StartRecording(old, kHeader, CaptureRecorder::Existing::Keep, 0);
  ASSERT_TRUE(refused);
  EXPECT_EQ(Read(old), "yesterday");
  EXPECT_FALSE(station.recording());
  ASSERT_EQ(station.StartRecording(old, kHeader, CaptureRecorder::Existing::Replace, 0),
            std::nullopt);
  EXPECT_EQ(Read(old), kHeaderText);
}

TEST_F(StationTest, RecordsTheHeaderAndEveryByteAndStopsOnceWhenAWriteFails) {
  const std::string path = (dir / "rec.bin").string();
  ASSERT_EQ(station.StartRecording(path, kHeader, CaptureRecorder::Existing::Keep, 5),
            std::nullopt);
  const std::string bytes = FrameEvents(2);
  const std::vector<uint8_t> data(bytes.begin(), bytes.end());
  // One delivery: its reads, then the flush at its end.
  station.RecordBytes(std::span(data).first(10));
  station.RecordBytes(std::span(data).subspan(10));
  station.FlushRecording();
  const testing::CaptureParts parts = testing::SplitCapture(Read(path));
  EXPECT_EQ(parts.header, kHeader);
  EXPECT_EQ(parts.module, bytes);
  EXPECT_EQ(station.recorder().bytesWritten(), Read(path).size());
  EXPECT_EQ(station.recordingStartMs(), 5);
  station.StopRecording();

  // A disk that is full from the start refuses the capture at its header.
  EXPECT_EQ(station.StartRecording("/dev/full", kHeader, CaptureRecorder::Existing::Replace, 0),
            std::optional<std::string>("/dev/full: No space left on device"));
  EXPECT_FALSE(station.recording());

  // A disk that fills up meanwhile (a file-size limit of this process, its signal ignored so the
  // write fails instead) stops the recording after what was flushed.
  const std::string full = (dir / "full.bin").string();
  ASSERT_EQ(station.StartRecording(full, kHeader, CaptureRecorder::Existing::Keep, 0),
            std::nullopt);
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Room for the header and the first delivery (its time mark, one record of its bytes), not for
  // the second.
  const size_t firstDelivery = kHeaderText.size() + 9 + 3 + bytes.size();
  const rlimit small{rlim_t(firstDelivery + 10), limit.rlim_max};
  const sighandler_t oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  for (int delivery = 0; delivery < 3; ++delivery) {
    station.RecordBytes(data);
    station.FlushRecording();
  }
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(station.recording());
  EXPECT_EQ(testing::SplitCapture(Read(full).substr(0, firstDelivery)).module, bytes);
  ASSERT_EQ(station.logs().status.size(), 1u);
  EXPECT_EQ(station.logs().status.last(), "Запись остановлена: " + full + ": File too large");
  EXPECT_EQ(station.TakeRecordingFailure(), station.logs().status.last());
  EXPECT_EQ(station.TakeRecordingFailure(), std::nullopt);  // shown once
  // The station runs on: frames still reach the chart.
  ASSERT_TRUE(port.open());
  port.push(data);
  station.OnRxChar(data.size());
  EXPECT_EQ(station.sampleCount().GlobalDataLen, 4);
}

// The port opens long before the module's bytes come, and the line falls silent in the night: a
// replay dates every sample by when its bytes came, not by when the port opened.
TEST_F(StationTest, RecordsWhenTheBytesCameAndTheReplayDatesTheSamplesSo) {
  ManualClock clock;
  clock.setWall(kHeader.start.utcMs, kHeader.start.utcOffsetS);
  station.setClock(&clock);
  const std::string path = (dir / "night.bin").string();
  ASSERT_EQ(station.StartRecording(path, kHeader, CaptureRecorder::Existing::Keep, 0),
            std::nullopt);
  // One frame a delivery, at the stream's rate: `frames` of them from `firstSeq` on; when each
  // came.
  std::vector<int64_t> arrived;
  auto deliver = [&](int frames, int firstSeq) {
    for (int f = 0; f < frames; ++f) {
      const std::string bytes = FrameEvents(1, firstSeq + f);
      arrived.push_back(clock.wallMs());
      station.RecordBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
      station.FlushRecording();
      clock.advance(125);
    }
  };
  clock.advance(47'000);  // the device came into reach 47 s after the port opened
  deliver(20, 1);
  clock.advance(95'000);  // out of reach for a while
  deliver(20, 200);
  station.StopRecording();
  station.setClock(nullptr);

  std::vector<CaptureInput> captures;
  ASSERT_EQ(OpenCaptureList({path}, std::nullopt, captures), std::nullopt);
  ASSERT_EQ(station.BeginReplay(std::move(captures)), std::nullopt);
  while (station.ReplayNextPacket()) {
  }
  ASSERT_EQ(station.EndReplay(), std::nullopt);
  const SeriesStore& store = station.chart().store();
  ASSERT_EQ(store.series(PosSeries16).count(), 2 * arrived.size());
  for (size_t f = 0; f < arrived.size(); ++f) {
    const std::optional<LocalInstant> at = store.timeAt(int64_t(2 * f));
    ASSERT_TRUE(at);
    EXPECT_LE(std::abs(at->utcMs - arrived[f]), 500) << "frame " << f;
  }
  // The silence is a gap of its length, where the line fell silent.
  ASSERT_EQ(store.gaps().size(), 1u);
  EXPECT_EQ(store.gaps()[0].sample, 40);
  EXPECT_EQ(store.gaps()[0].lostMs, 95'000);
}

TEST_F(StationTest, KeepsTheStartOfTheCaptureReplayedLast) {
  EXPECT_EQ(station.replayStart(), std::nullopt);
  const std::string capture = File("night.bin", FrameEvents(2));
  for (const std::optional<LocalInstant>& start :
       {std::optional<LocalInstant>(kHeader.start), std::optional<LocalInstant>()}) {
    std::ifstream in(capture, std::ios::binary);
    ASSERT_EQ(station.BeginReplay(in, capture, start), std::nullopt);
    while (station.ReplayNextPacket()) {
    }
    EXPECT_EQ(station.EndReplay(), std::nullopt);
    EXPECT_EQ(station.replayStart(), start);
  }
}

// A replayed capture is labelled and dated from its start; live data behind it is a segment of
// its own, dated by the station's clock.
TEST_F(StationTest, AReplayIsDatedFromItsStartAndLiveDataBehindItFromTheClock) {
  std::istringstream capture(FrameEvents(2));
  ASSERT_EQ(station.BeginReplay(capture, "", kHeader.start), std::nullopt);
  while (station.ReplayNextPacket()) {
  }
  station.EndReplay();
  const SeriesStore& store = station.chart().store();
  EXPECT_EQ(store.timeAt(0), kHeader.start);
  EXPECT_EQ(FormatLocalInstant(*store.timeAt(2)), "2026-12-16T22:30:00.125+01:00");
  EXPECT_EQ(store.series(PosSeries16).labelText(2), "22:30:00.125");

  ManualClock clock;
  clock.setWall(kHeader.start.utcMs + 3'600'000, 3600);
  station.setClock(&clock);
  ASSERT_TRUE(port.open());
  const std::string live = FrameEvents(1, 77);
  port.push({reinterpret_cast<const uint8_t*>(live.data()), live.size()});
  station.OnRxChar(live.size());
  ASSERT_EQ(store.segments().size(), 2u);
  EXPECT_EQ(store.segments()[1].firstSample, 4);
  EXPECT_EQ(FormatLocalInstant(*store.timeAt(4)), "2026-12-16T23:30:00.000+01:00");
  EXPECT_TRUE(store.gaps().empty());  // the first live frame follows no frame
  station.setClock(nullptr);
}

TEST_F(StationTest, SequenceGapsLiveAndReplayedAreKeptWithTheChart) {
  ASSERT_TRUE(port.open());
  const std::string live = FrameEvents(2) + FrameEvents(1, 5);
  port.push({reinterpret_cast<const uint8_t*>(live.data()), live.size()});
  station.OnRxChar(live.size());
  port.close();
  std::istringstream capture(FrameEvents(1, 6) + FrameEvents(1, 9));
  ASSERT_EQ(station.BeginReplay(capture, ""), std::nullopt);
  while (station.ReplayNextPacket()) {
  }
  station.EndReplay();

  const std::vector<ChartGap>& gaps = station.chart().store().gaps();
  ASSERT_EQ(gaps.size(), 2u);
  // Each gap lies before the first sample of the frame that followed the lost ones.
  EXPECT_EQ(gaps[0].sample, 4);
  EXPECT_EQ(gaps[0].text, "Gap: 2 frames lost (0.250 s)");
  // The replay's first frame follows no frame of its own stream: no gap there.
  EXPECT_EQ(gaps[1].sample, 8);
  EXPECT_EQ(gaps[1].text, "Gap: 2 frames lost (0.250 s)");
  // The status list keeps its own line.
  EXPECT_EQ(station.logs().status.last().rfind("SyncError 06 09 (", 0), 0u);
}

// The timed machines need no window: one caller of RunDue at nextDueMs() runs each machine when it
// wants, on the station's clock.
TEST_F(StationTest, OneTimerRunsTheMachinesEachWhenItWants) {
  ManualClock clock;
  station.setClock(&clock);
  ASSERT_TRUE(port.open());
  station.supervision().SetAutoConnect(true);
  station.StartMachines();
  std::vector<int64_t> runs;
  while (const std::optional<int64_t> due = station.nextDueMs()) {
    if (*due > 40000) break;
    clock.advance(*due - clock.monotonicMs());
    runs.push_back(*due);
    station.RunDue(*due);
  }
  // The throughput every second; the silent link noticed at the first supervision tick and
  // reconnected at the second.
  ASSERT_EQ(runs.size(), 40u);
  for (size_t k = 0; k < runs.size(); ++k) EXPECT_EQ(runs[k], int64_t(k + 1) * 1000);
  EXPECT_EQ(station.logs().status.line(0), "Reconnect(Speed=0)");
  EXPECT_TRUE(station.supervision().actionRunning());
  EXPECT_EQ(station.nextDueMs(), 40200);
}
}  // namespace
}  // namespace kalven6
