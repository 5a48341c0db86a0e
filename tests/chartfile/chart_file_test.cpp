/*
 * Saves charts in the binary chart file, loads them again, and spoils good files to see which
 * fault the reader reports. A file is a fixed header followed by blocks, the metadata first and
 * then the values and labels of the series, with checksums over headers and payloads. Blocks walks
 * that layout in a good file, and the damage cases use its offsets to cut, flip or rewrite bytes.
 * ReadChartFile yields the content alone, ReadChartFileInfo stops after the metadata, and
 * ImportChartFile puts the content into a chart and sets its view and sample counter. A refused
 * import has to leave the chart as it was.
 */
#include "chartfile/chart_file.h"

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "base/crc32.h"
#include "chart/chart_fixture.h"
#include "chart/time_window.h"
#include "chartfile/chart_file_format.h"
#include "chartfile/chart_file_metadata.h"

namespace kalven6::testing {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators take the raw bytes; formatted input would skip those that look like
  // white space. The empty braces are the end-of-stream iterator.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so a reader
// called next sees the full content.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Reads n bytes, at most 8, as a little-endian number: 2C 01 gives 0x2C + (0x01 << 8) = 300. The
// cast comes before the shift because a byte would otherwise be shifted as an int, too narrow for
// k of 4 and more.
uint64_t Le(const Bytes& b, size_t at, int n) {
  uint64_t v = 0;
  for (int k = 0; k < n; ++k) v |= uint64_t(b[at + k]) << (8 * k);
  return v;
}

// Where one block lies in the file, as offsets from its start. They hold for the intact bytes; a
// change of length before or inside the block makes them stale.
struct BlockAt {
  uint32_t kind;
  size_t header;   // offset of the block header
  size_t payload;  // offset of the payload
  size_t length;
};

// Steps from block to block by the stored lengths: the kind is 4 bytes at offset 0 of a block
// header, the payload length 8 bytes at offset 8. Lengths are taken as they stand, so the file
// must be undamaged.
std::vector<BlockAt> Blocks(const Bytes& file) {
  std::vector<BlockAt> blocks;
  for (size_t at = kChartFileHeaderSize; at < file.size();) {
    const size_t length = Le(file, at + 8, 8);
    blocks.push_back({uint32_t(Le(file, at, 4)), at, at + kChartBlockHeaderSize, length});
    at += kChartBlockHeaderSize + length;
  }
  return blocks;
}

class ChartFileTest : public ChartFilesFixture {
 protected:
  // A chart that uses every stored feature: values that are not whole, negative, huge and tiny;
  // time labels on Series16 (one point without a label), number labels on Series1; edited
  // titles, colours, widths and visibility; odd axes and cursor; two gaps; three marks, two of
  // them at one sample, one without a text, one on the last sample.
  void FillRich(Chart& c, int n) {
    for (int k = 0; k < n; ++k) {
      SampleValues v;
      // Series index 4 reaches -1e300 * k, still finite for the 1000 points used here, and starts
      // with -0.0 at k = 0. The small term 1e-9 * k fills low digits that a rounded value would
      // lose.
      for (int p = 0; p < kSeriesCount; ++p)
        v[p] = p == 4 ? -1e300 * k : std::sin(k * 0.37 + p) * 40000.0 + 1e-9 * k;
      // Labels run backwards from 23:59:59.000 in steps of 125 ms, so a loader cannot rebuild them
      // by counting up from the first.
      c.store().AppendSample(v, k == 3 ? ChartSeries::kNoLabel : 86399000 - k * 125);
      c.store().setSampleCount(c.store().sampleCount() + 1);
    }
    // Series1 is rebuilt with half as many points and number labels, which gives the file series
    // of unequal length and a second block of labels.
    c.store().editSeries(PosSeries1).clear();
    for (int k = 0; k < n / 2; ++k)
      c.store().editSeries(PosSeries1).append(k * 0.5, LabelKind::Number, k);
    c.store().setStyle(PosSeries5, {"Проксимити фильтр", 1, 2, 3, 7});
    c.view().setVisible(PosSeries9, false);
    c.view().setVisible(PosSeries14, false);
    c.view().setBottom({12.5, 345.25});
    c.view().setLeft({-100.0, 70000.5});
    c.view().moveCursor(17.75, 31000.125);
    c.store().setGaps(
        {{2, "SyncError 01 03 (00:00:00.250)"}, {40, "SyncError 14 17 (00:00:02.500)"}});
    // The last mark sits on the last valid sample, n - 1. The damage cases look for its text and
    // sample number in the metadata, so a change here has to be made there too.
    c.store().setMarks({{2, "проснулся, \"вдруг\""}, {2, ""}, {n - 1, "x"}});
  }
};

// Compares points, labels, style and visibility of two charts. A failed ASSERT leaves this helper
// but not the test that called it.
void ExpectSameSeries(const Chart& a, const Chart& b) {
  for (int p = 0; p < kSeriesCount; ++p) {
    SCOPED_TRACE(kSeriesTable[p].name);
    const ChartSeries& x = a.store().series(p);
    const ChartSeries& y = b.store().series(p);
    ASSERT_EQ(x.count(), y.count());
    EXPECT_EQ(x.labelKind(), y.labelKind());
    for (size_t i = 0; i < x.count(); ++i) {
      // Comparing bit patterns tells -0.0 from 0.0, which == would treat as equal.
      ASSERT_EQ(std::bit_cast<uint64_t>(x.y(i)), std::bit_cast<uint64_t>(y.y(i))) << i;
      ASSERT_EQ(x.label(i), y.label(i)) << i;
    }
    EXPECT_EQ(a.store().style(p), b.store().style(p));
    EXPECT_EQ(a.view().visible(p), b.view().visible(p));
  }
}

TEST_F(ChartFileTest, RoundTripKeepsEveryPointLabelAndSetting) {
  FillRich(chart, 1000);
  // Copied before the next line adds a mark at 1000. Points run from 0 to 999, so that mark is
  // dropped on saving and the loaded list must equal this copy.
  const std::vector<ChartMark> marks = chart.store().marks();
  chart.store().addMark({1000, "past the last point: marks nothing, not saved"});
  const ChartFileResult saved =
      ExportChartFile(chart.store(), chart.view().snapshot(), (dir / "night").string());
  ASSERT_TRUE(saved.ok) << saved.message;
  EXPECT_EQ(saved.path, (dir / "night.tee").string());

  // Reading without importing shows the bottom axis as it was stored; the import replaces it with
  // the range of the whole recording, so it is not compared on the other chart.
  const ChartFileRead read = ReadChartFile(saved.path);
  ASSERT_TRUE(read.chart) << read.error;
  EXPECT_EQ(read.chart->bottom,
            chart.view().bottom());  // as saved, before the import steps
  EXPECT_EQ(read.chart->left, chart.view().left());
  EXPECT_EQ(read.station, kStationVersionText);
  EXPECT_EQ(read.version, kChartFileVersion);

  SampleCount otherState;
  Chart other(otherState);
  const ChartFileResult loaded = ImportChartFile(other, saved.path);
  ASSERT_TRUE(loaded.ok) << loaded.message;
  EXPECT_EQ(loaded.seriesCount, kSeriesCount);
  ExpectSameSeries(chart, other);
  EXPECT_EQ(other.view().left(), chart.view().left());
  EXPECT_EQ(other.view().cursor().XValue, chart.view().cursor().XValue);
  EXPECT_EQ(other.view().cursor().YValue, chart.view().cursor().YValue);
  EXPECT_EQ(other.store().gaps(), chart.store().gaps());
  EXPECT_EQ(other.store().marks(), marks);
  // Point 3 was stored without a label, which has to come back as empty text and not as midnight.
  EXPECT_EQ(other.store().series(PosSeries16).labelText(3), "");
  EXPECT_EQ(other.store().series(PosSeries16).labelText(0), "23:59:59.000");
}

// tests/chartfile/data/first-format.tee was saved by the first station that wrote chart files,
// from FillRich(40) with the second gap before point 30: every later station reads it alike.
TEST_F(ChartFileTest, ReadsAFileWrittenByTheFirstFormat) {
  FillRich(chart, 40);
  // FillRich puts the second gap at sample 40, while the 40 points here end at 39. The expected
  // list is moved to 30 to agree with the stored file.
  std::vector<ChartGap> gaps = chart.store().gaps();
  gaps[1].sample = 30;
  chart.store().setGaps(gaps);
  const std::string path = KALVEN6_TESTS_DIR "/chartfile/data/first-format.tee";
  const ChartFileRead read = ReadChartFile(path);
  ASSERT_TRUE(read.chart) << read.error;
  EXPECT_EQ(read.version, 1u);
  EXPECT_EQ(read.station, "KALVEN6 v.2019.01.10 (16Hz)");
  EXPECT_EQ(read.chart->bottom, chart.view().bottom());

  SampleCount otherState;
  Chart other(otherState);
  const ChartFileResult loaded = ImportChartFile(other, path);
  ASSERT_TRUE(loaded.ok) << loaded.message;
  ExpectSameSeries(chart, other);
  EXPECT_EQ(other.view().left(), chart.view().left());
  EXPECT_EQ(other.view().cursor().XValue, chart.view().cursor().XValue);
  EXPECT_EQ(other.view().cursor().YValue, chart.view().cursor().YValue);
  EXPECT_EQ(other.store().gaps(), chart.store().gaps());
  EXPECT_EQ(otherState.GlobalDataLen, 40);
  // It does not say when it was recorded: one segment whose date is unknown.
  EXPECT_EQ(other.store().segments(), (std::vector<RecordingSegment>{{0, std::nullopt}}));
  EXPECT_FALSE(other.store().timeAt(0));
  // FillRich gave the expected chart three marks, but this file holds none, so the loaded list is
  // checked for being empty and not against that chart.
  EXPECT_TRUE(other.store().marks().empty());
}

TEST_F(ChartFileTest, EmptyChartRoundTrips) {
  const ChartFileResult saved =
      ExportChartFile(chart.store(), chart.view().snapshot(), (dir / "empty.tee").string());
  ASSERT_TRUE(saved.ok) << saved.message;
  // Points are added after the save, so the load has something to remove: both the series and the
  // counter must go back to 0.
  Fill(10);
  const ChartFileResult loaded = ImportChartFile(chart, saved.path);
  ASSERT_TRUE(loaded.ok) << loaded.message;
  EXPECT_EQ(chart.store().series(PosSeries16).count(), 0u);
  EXPECT_EQ(state.GlobalDataLen, 0);
}

TEST_F(ChartFileTest, NameWithoutExtensionGetsTeeOnSaveAndLoad) {
  // An extension is added just when the last part of the path has none. The dot in nights.2024
  // belongs to a directory and does not count.
  EXPECT_EQ(ChartFilePath("run1"), "run1.tee");
  EXPECT_EQ(ChartFilePath("run1.dat"), "run1.dat");
  EXPECT_EQ(ChartFilePath("nights.2024/run1"), "nights.2024/run1.tee");
  Fill(5);
  ASSERT_TRUE(ExportChartFile(chart.store(), chart.view().snapshot(), (dir / "run1").string()).ok);
  ASSERT_TRUE(
      ExportChartFile(chart.store(), chart.view().snapshot(), (dir / "run1.dat").string()).ok);
  EXPECT_TRUE(fs::exists(dir / "run1.tee"));
  EXPECT_TRUE(fs::exists(dir / "run1.dat"));
  EXPECT_FALSE(fs::exists(dir / "run1"));
  EXPECT_FALSE(fs::exists(dir / "run1.dat.tee"));
  const ChartFileResult loaded = ImportChartFile(chart, (dir / "run1").string());
  EXPECT_TRUE(loaded.ok) << loaded.message;
  EXPECT_EQ(loaded.path, (dir / "run1.tee").string());
  // Nothing but the target is left in the directory (the file beside was renamed).
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(ChartFileTest, ImportRunsTheImportSteps) {
  Fill(1001);
  chart.view().setBottom({900.0, 1500.0});  // saved while live: the window reaches past the points
  const std::string path = (dir / "a.tee").string();
  ASSERT_TRUE(ExportChartFile(chart.store(), chart.view().snapshot(), path).ok);

  SampleCount otherState;
  // A counter that differs from the file's length shows that the import sets it to 1001 and does
  // not add to the old 77.
  otherState.GlobalDataLen = 77;
  Chart other(otherState);
  // A zoom step and a selected series are left behind on purpose; both refer to the old content
  // and have to be gone after the import.
  other.view().pushZoom({});
  other.view().setSelected(3);
  ASSERT_TRUE(ImportChartFile(other, path).ok);
  // Live data continues right behind the loaded points.
  EXPECT_EQ(otherState.GlobalDataLen, 1001);
  EXPECT_EQ(other.view().windowChoice(), kTimeWindowAll);
  // 750 and 250 are three quarters and one quarter of the 1001 points, fractions dropped.
  EXPECT_EQ(other.view().keepLeft(), 750);
  EXPECT_EQ(other.view().freeRight(), 250);
  EXPECT_EQ(other.view().windowPoints(), 1001);
  EXPECT_EQ(other.view().bottom(), (AxisRange{0.0, 1001.0}));
  EXPECT_TRUE(other.view().zoomHistory().empty());
  EXPECT_FALSE(other.view().selected());

  SampleValues v{};
  // One more sample must land behind the loaded points, making 1002, and not overwrite one of
  // them.
  other.store().AppendSample(v, 0);
  EXPECT_EQ(other.store().series(PosSeries16).count(), 1002u);

  // With "Мах." already selected, the visible zones stay.
  other.view().setKeepLeft(5);
  other.view().setFreeRight(6);
  ASSERT_TRUE(ImportChartFile(other, path).ok);
  EXPECT_EQ(other.view().keepLeft(), 5);
  EXPECT_EQ(other.view().freeRight(), 6);
}

TEST_F(ChartFileTest, SequenceBreaksAreKeptInWords) {
  Fill(6);
  // The two middle numbers differ by 3, which is reported as 3 lost frames. At 125 ms each that is
  // 375 ms, or 0.375 s in the text.
  chart.store().NoteGap({4, 0x03, 0x06, 1000});
  ASSERT_EQ(chart.store().gaps().size(), 1u);
  EXPECT_EQ(chart.store().gaps()[0].sample, 4);
  EXPECT_EQ(chart.store().gaps()[0].text, "Gap: 3 frames lost (0.375 s)");
  EXPECT_EQ(chart.store().gaps()[0].lostMs, 375);
}

enum class Damage { Truncate, Flip, Replace };

// One way to spoil a good file. The function gets a fresh copy of the bytes and the block
// positions of the intact file, and the message is the part that identifies the fault.
struct DamageCase {
  const char* name;
  // Changes the good file's bytes.
  std::function<void(Bytes&, const std::vector<BlockAt>&)> spoil;
  const char* message;  // part of the expected message
};

// Blocks come in file order, so for values and labels this is the block of Series16. Without a
// match the result is all zeros, which would point at the file header, so ask for kinds the file
// has.
BlockAt FirstOfKind(const std::vector<BlockAt>& blocks, ChartBlockKind kind) {
  for (const BlockAt& b : blocks)
    if (b.kind == uint32_t(kind)) return b;
  return {};
}

// Spoils one good file in many ways and imports each result over a filled chart. Each case expects
// a message for its own fault, which also pins the order of the reader's checks, and the chart is
// compared with its earlier state after each one.
TEST_F(ChartFileTest, DamagedFilesAreRefusedAndTheChartStaysAsItWas) {
  SampleCount goodState;
  Chart good(goodState);
  FillRich(good, 300);
  const fs::path goodPath = dir / "good.tee";
  ASSERT_TRUE(ExportChartFile(good.store(), good.view().snapshot(), goodPath.string()).ok);
  const Bytes file = ReadBytes(goodPath);
  const std::vector<BlockAt> blocks = Blocks(file);
  // One metadata block, one block of values per series, and label blocks for Series16 and Series1,
  // the two series with labels.
  ASSERT_EQ(blocks.size(), 1u + kSeriesCount + 2u);
  const BlockAt meta = FirstOfKind(blocks, ChartBlockKind::Metadata);
  const BlockAt values = FirstOfKind(blocks, ChartBlockKind::Values);
  const BlockAt labels = FirstOfKind(blocks, ChartBlockKind::Labels);

  const auto truncateAt = [](size_t n) {
    // n is captured by value because the returned function outlives this call.
    return [n](Bytes& b, const std::vector<BlockAt>&) { b.resize(n); };
  };
  // A well-formed file whose metadata has `from` replaced by `to`, every checksum right.
  const auto rewriteMetadata = [](std::string from, std::string to) {
    return [from, to](Bytes& b, const std::vector<BlockAt>& blocks) {
      // Relies on the metadata being the first block in the file.
      const BlockAt m = blocks[0];
      std::string text(b.begin() + long(m.payload), b.begin() + long(m.payload + m.length));
      const size_t at = text.find(from);
      // A failed search ends this function with the bytes unchanged; the good file then imports,
      // and the refusal check in the loop fails as well.
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
      // Keeps the file header and the first 8 bytes of the block header. The new length, payload
      // checksum and header checksum are appended in that order, since a replacement may change
      // the size of the text.
      Bytes out(b.begin(), b.begin() + long(m.header + 8));
      for (int k = 0; k < 8; ++k) out.push_back(uint8_t(uint64_t(text.size()) >> (8 * k)));
      const uint32_t payloadCrc =
          Crc32({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
      for (int k = 0; k < 4; ++k) out.push_back(uint8_t(payloadCrc >> (8 * k)));
      // Covers the first 20 bytes of the block header: the 8 kept, the length of 8 and the payload
      // checksum of 4. It can therefore be computed only after those have been appended.
      const uint32_t headerCrc = Crc32({out.data() + m.header, 20});
      for (int k = 0; k < 4; ++k) out.push_back(uint8_t(headerCrc >> (8 * k)));
      out.insert(out.end(), text.begin(), text.end());
      out.insert(out.end(), b.begin() + long(m.payload + m.length), b.end());
      b = out;
    };
  };
  const auto flipAt = [](size_t at) {
    // Changes a single bit, which CRC-32 always detects, and leaves the stored checksum alone.
    return [at](Bytes& b, const std::vector<BlockAt>&) { b[at] ^= 0x20; };
  };
  // Cuts and flips must be caught by lengths and checksums, while rewritten metadata has valid
  // checksums and so reaches the checks of its content. The version shows the difference: a flip
  // in byte 9 fails the header checksum, but version 2 with a new checksum is reported as a newer
  // format. A damaged magic is reported as a foreign file, ahead of that checksum. The file has
  // samples 0 to 299, so a mark at 300 is one too far. Marks are numbered from 1, so an inserted
  // first mark is number 1.
  const std::vector<DamageCase> cases = {
      {"truncated in header", truncateAt(10), "обрезан внутри своего заголовка"},
      {"truncated after header", truncateAt(kChartFileHeaderSize), "нет блока метаданных"},
      {"truncated in block header", truncateAt(meta.header + 5),
       "внутри заголовка блока метаданных"},
      {"truncated in metadata", truncateAt(meta.payload + 40), "обрезан в блоке метаданных ("},
      {"truncated in values", truncateAt(values.payload + values.length / 2),
       "обрезан в блоке значений Series16"},
      {"truncated at a block edge", truncateAt(blocks.back().header),
       "нет блока значений Series14"},
      {"one byte short", truncateAt(file.size() - 1), "обрезан"},
      {"flipped version", flipAt(9), "контрольная сумма его заголовка не совпадает"},
      {"flipped block header", flipAt(values.header + 9),
       "контрольная сумма заголовка блока значений Series16"},
      {"flipped metadata", flipAt(meta.payload + 30),
       "контрольная сумма блока метаданных не совпадает"},
      {"flipped values", flipAt(values.payload + values.length / 2),
       "контрольная сумма блока значений Series16 не совпадает"},
      {"flipped labels", flipAt(labels.payload + labels.length - 1),
       "контрольная сумма блока меток Series16 не совпадает"},
      {"wrong magic", flipAt(1), "не файл графика KALVEN6"},
      {"foreign text",
       [](Bytes& b, auto&) {
         b.assign({'h', 'e', 'l', 'l', 'o', '\n'});
       },
       "не файл графика KALVEN6"},
      {"newer version",
       [](Bytes& b, auto&) {
         b[8] = 2;
         const uint32_t crc = Crc32({b.data(), 12});
         for (int k = 0; k < 4; ++k) b[12 + k] = uint8_t(crc >> (8 * k));
       },
       "записан более новой станцией (формат файла графика 2"},
      {"more points than a series may hold",
       rewriteMetadata("\"points\":300", "\"points\":33554433"),
       "\"points\" вне допустимых пределов"},
      {"unknown format", rewriteMetadata("\"KALVEN6 chart\"", "\"KALVEN7 chart\""),
       "метаданные: неизвестное значение format \"KALVEN7 chart\""},
      {"unknown compression", rewriteMetadata("\"zstd\"", "\"zlib\""),
       "метаданные: неизвестное значение compression \"zlib\""},
      {"unknown version", rewriteMetadata("\"version\":1", "\"version\":7"),
       "метаданные: неизвестная версия 7"},
      {"missing format", rewriteMetadata("\"format\"", "\"fromat\""),
       "метаданные: \"format\" отсутствует"},
      {"invalid UTF-8", rewriteMetadata("Проксимити", "Пр\xC3\x28ксимити"),
       "метаданные: \"title\" не в кодировке UTF-8"},
      {"NUL in a title", rewriteMetadata("Проксимити", "Про\\u0000ксимити"),
       "метаданные: Series5: \"title\" содержит символ NUL"},
      {"metadata no JSON", rewriteMetadata("\"series\":[", "\"series\":[["),
       "файл повреждён: метаданные — не JSON"},
      {"mark past the recording", rewriteMetadata("{\"sample\":299,", "{\"sample\":300,"),
       "метаданные: отметка 3: \"sample\" 300 — за концом записи из 300 отсчётов"},
      {"mark without a sample", rewriteMetadata("\"marks\":[", "\"marks\":[{\"text\":\"\"},"),
       "метаданные: отметка 1: \"sample\" отсутствует"},
      {"mark text no text", rewriteMetadata("\"text\":\"x\"", "\"text\":7"),
       "метаданные: отметка 3: \"text\" не текст"},
      {"NUL in a mark", rewriteMetadata("\"text\":\"x\"", "\"text\":\"x\\u0000\""),
       "метаданные: отметка 3: \"text\" содержит символ NUL"},
      {"line break in a mark", rewriteMetadata("\"text\":\"x\"", "\"text\":\"x\\ny\""),
       "метаданные: отметка 3: \"text\" содержит перевод строки"},
      {"marks no list", rewriteMetadata("\"marks\":[", "\"marks\":\"none\",\"x\":["),
       "метаданные: \"marks\" не список"},
      {"trailing bytes", [](Bytes& b, auto&) { b.push_back(0); }, "лишние байты (1)"},
      {"empty", truncateAt(0), "файл пуст"},
  };

  // The target differs from the spoilt file in length, axes, marks and the style of Series5, so
  // anything taken over from a refused file would show in the checks below.
  Fill(50);
  chart.view().setBottom({3.0, 44.0});
  chart.store().addMark({7, "на экране"});
  const int32_t lengthBefore = state.GlobalDataLen;
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the intact bytes, for which the offsets in blocks are valid.
    Bytes spoilt = file;
    c.spoil(spoilt, blocks);
    const fs::path path = dir / "bad.tee";
    WriteBytes(path, spoilt);
    const ChartFileResult r = ImportChartFile(chart, path.string());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.text().find(c.message), std::string::npos) << r.message;
    // A search backwards from position 0 can match only at the start, so this checks that the
    // message begins with the path.
    EXPECT_EQ(r.message.text().rfind(path.string() + ": ", 0), 0u) << r.message;
    EXPECT_EQ(chart.store().series(PosSeries16).count(), 50u);
    EXPECT_EQ(chart.store().series(PosSeries14).y(49), KnownValue(PosSeries14, 49));
    EXPECT_EQ(state.GlobalDataLen, lengthBefore);
    EXPECT_EQ(chart.view().bottom(), (AxisRange{3.0, 44.0}));
    EXPECT_EQ(chart.store().style(PosSeries5), DefaultSeriesStyle(PosSeries5));
    EXPECT_EQ(chart.store().marks(), (std::vector<ChartMark>{{7, "на экране"}}));
  }

  const ChartFileResult missing = ImportChartFile(chart, (dir / "nothing.tee").string());
  EXPECT_NE(missing.message.text().find("не открывается: No such file or directory"),
            std::string::npos);
  fs::create_directory(dir / "folder.tee");
  // The name without an extension becomes folder.tee, which is a directory here.
  const ChartFileResult directory = ImportChartFile(chart, (dir / "folder").string());
  EXPECT_NE(directory.message.text().find("это папка, а не файл графика"), std::string::npos)
      << directory.message;
  EXPECT_EQ(state.GlobalDataLen, 50);
  EXPECT_EQ(chart.store().series(PosSeries16).count(), 50u);
}

// The description reads the header and the metadata alone: it gives what the metadata says, is
// refused for a fault there, and never reads (so never notices) a spoilt data block.
TEST_F(ChartFileTest, InfoReadsTheHeaderAndMetadataOnly) {
  FillRich(chart, 300);
  const fs::path path = dir / "info.tee";
  ASSERT_TRUE(ExportChartFile(chart.store(), chart.view().snapshot(), path.string()).ok);
  Bytes file = ReadBytes(path);
  const std::vector<BlockAt> blocks = Blocks(file);
  const BlockAt values = FirstOfKind(blocks, ChartBlockKind::Values);
  // Flips a bit in the middle of the values of Series16. The full read just below has to fail,
  // which shows that the damage is real before the description is asked for.
  file[values.payload + values.length / 2] ^= 0x20;
  WriteBytes(path, file);
  ASSERT_FALSE(ReadChartFile(path.string()).chart);

  const ChartFileRead info = ReadChartFileInfo(path.string());
  ASSERT_TRUE(info.chart) << info.error;
  EXPECT_EQ(info.bytes, file.size());
  EXPECT_EQ(info.station, kStationVersionText);
  EXPECT_EQ(info.chart->bottom, chart.view().bottom());
  EXPECT_EQ(info.chart->gaps, chart.store().gaps());
  EXPECT_EQ(info.chart->marks, chart.store().marks());
  for (int p = 0; p < kSeriesCount; ++p) {
    SCOPED_TRACE(kSeriesTable[p].name);
    // The number of points comes from the metadata, so it is known although the values themselves
    // stay empty.
    EXPECT_EQ(info.points[p], chart.store().series(p).count());
    EXPECT_EQ(info.chart->series[p].labelKind, chart.store().series(p).labelKind());
    EXPECT_EQ(info.chart->series[p].style, chart.store().style(p));
    EXPECT_TRUE(info.chart->series[p].y.empty());
  }

  const BlockAt meta = FirstOfKind(blocks, ChartBlockKind::Metadata);
  // The flip in the values is still there; the error now has to name the metadata block, the one
  // this call reads.
  file[meta.payload + 30] ^= 0x20;
  WriteBytes(path, file);
  const ChartFileRead bad = ReadChartFileInfo(path.string());
  EXPECT_FALSE(bad.chart);
  EXPECT_NE(bad.error.text().find("контрольная сумма блока метаданных не совпадает"),
            std::string::npos)
      << bad.error;
}

// A time label is a millisecond of one day; one before midnight or past the day (written by a
// faulty station, or crafted) is refused rather than shown as a garbled time.
TEST_F(ChartFileTest, ATimeLabelOutsideADayIsRefused) {
  // A day has 86400000 ms, so its last valid label is 86399999 and 86400000 is the first beyond
  // it. -125 is one label step before midnight.
  for (const int32_t label : {-125, 86400000}) {
    SampleCount badState;
    Chart bad(badState);
    for (int k = 0; k < 4; ++k) bad.store().AppendSample(SampleValues{}, k == 2 ? label : k * 125);
    const fs::path path = dir / "outside.tee";
    // Saving accepts such a label; the refusal is expected from the import, which names the point
    // by its index from 0.
    ASSERT_TRUE(ExportChartFile(bad.store(), bad.view().snapshot(), path.string()).ok);
    const ChartFileResult r = ImportChartFile(chart, path.string());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.text().find("блок меток Series16: время точки 2 (" + std::to_string(label) +
                                    " мс) не в пределах суток"),
              std::string::npos)
        << r.message;
  }
}

// A recording whose time line a reader would refuse (here a replay dated before the live data it
// follows) is not written: the station never saves a chart file it cannot load again.
TEST_F(ChartFileTest, ARecordingReadersWouldRefuseIsNotSaved) {
  const LocalInstant night{1'797'456'600'000, 3600};
  chart.store().BeginSegment(night);
  for (int k = 0; k < 4; ++k) chart.store().AppendSample(SampleValues{}, k * 125);
  // The second segment starts 3600000 ms, one hour, before the first. Segments are numbered from 1
  // in the message, so the later one is segment 2.
  chart.store().BeginSegment(LocalInstant{night.utcMs - 3'600'000, 3600});
  for (int k = 0; k < 4; ++k) chart.store().AppendSample(SampleValues{}, k * 125);
  const fs::path path = dir / "backwards.tee";
  const ChartFileResult r = ExportChartFile(chart.store(), chart.view().snapshot(), path.string());
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.text().find("сегмент 2: он начинается раньше сегмента перед ним"),
            std::string::npos)
      << r.message;
  // The refusal must leave no file under the target name, not even a partial one.
  EXPECT_FALSE(fs::exists(path));
}

// Two saves fail for different reasons, a target that is a directory and a parent directory that
// does not exist. The file saved earlier beside them must still match byte for byte.
TEST_F(ChartFileTest, FailedSaveLeavesTheOldFile) {
  Fill(20);
  const fs::path path = dir / "keep.tee";
  ASSERT_TRUE(ExportChartFile(chart.store(), chart.view().snapshot(), path.string()).ok);
  const Bytes before = ReadBytes(path);
  fs::create_directory(dir / "folder.tee");
  const ChartFileResult toDir =
      ExportChartFile(chart.store(), chart.view().snapshot(), (dir / "folder").string());
  EXPECT_FALSE(toDir.ok);
  // The message must carry the system's own reason, so that the user can tell this failure from
  // the missing directory below.
  EXPECT_NE(toDir.message.text().find("Is a directory"), std::string::npos) << toDir.message;
  const ChartFileResult noDir =
      ExportChartFile(chart.store(), chart.view().snapshot(), (dir / "no" / "x.tee").string());
  EXPECT_FALSE(noDir.ok);
  EXPECT_NE(noDir.message.text().find("No such file or directory"), std::string::npos)
      << noDir.message;
  EXPECT_EQ(ReadBytes(path), before);
}

}  // namespace
}  // namespace kalven6::testing
