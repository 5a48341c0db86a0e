// BDF+ keeps every sample at its true time: across a gap the records are placed at their onsets
// ("BDF+D"), or, for readers of continuous data, the gap is filled and said so ("BDF+C", read
// back with EDFlib); marks land on their sample. A start outside the years BDF+ holds is refused
// in words, and a day given places the recording there.
#include <edflib.h>

#include <fstream>
#include <iterator>

#include "chart/chart_fixture.h"
#include "chartfile/chart_bdf.h"

namespace kalven6::testing {
namespace {

constexpr int64_t kUnitsPerSample = EDFLIB_TIME_DIMENSION / 16;  // 62.5 ms
constexpr int64_t kSmallGapSample = 162;                         // 4 frames lost, 0.5 s
constexpr int64_t kLongGapSample = 320;                          // 10 minutes lost
constexpr int64_t kSamples = 480;
// 2026-12-16T22:30:00.250+01:00: the start's fraction of a second goes into the onsets.
constexpr int64_t kStartUtcMs = 1797456600250;

// Where sample i truly lies, in 100 ns from the start's whole second.
int64_t TrueUnits(int64_t i) {
  return 2'500'000 + i * kUnitsPerSample + (i >= kSmallGapSample ? 5'000'000 : 0) +
         (i >= kLongGapSample ? 600 * EDFLIB_TIME_DIMENSION : 0);
}

void RecordNightWithGaps(Chart& chart, int64_t startUtcMs = kStartUtcMs) {
  chart.store().BeginSegment(LocalInstant{startUtcMs, 3600});
  for (int64_t i = 0; i < kSamples; ++i) {
    if (i == kSmallGapSample) chart.store().addGap({i, "Gap: 4 frames lost (0.500 s)", 500});
    if (i == kLongGapSample) chart.store().addGap({i, "Gap: 4800 frames lost", 600'000});
    SampleValues v;
    for (int p = 0; p < kSeriesCount; ++p) v[p] = KnownValue(p, i);
    const int64_t utcMs = startUtcMs + (TrueUnits(i) - 2'500'000) / 10'000;
    chart.store().AppendSample(v, LocalMsOfDay({utcMs, 3600}));
  }
  chart.store().setMarks({{200, "after the small gap"}, {330, "after the long gap"}});
}

// The onset of every data record, read from its time-keeping annotation, and the header's
// version field ("BDF+C" or "BDF+D") and record duration.
struct RecordTimes {
  std::string kind;
  std::string duration;
  std::vector<int64_t> onsets;
};

int64_t Units(const std::string& text) {  // "+12.0625"
  const size_t dot = text.find('.');
  int64_t units = std::stoll(text.substr(1, dot - 1)) * EDFLIB_TIME_DIMENSION;
  if (dot != std::string::npos) {
    std::string fraction = text.substr(dot + 1);
    fraction.resize(7, '0');
    units += std::stoll(fraction);
  }
  return units;
}

std::string Field(const std::string& bytes, size_t at, size_t width) {
  std::string f = bytes.substr(at, width);
  while (!f.empty() && f.back() == ' ') f.pop_back();
  return f;
}

RecordTimes ReadRecordTimes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  RecordTimes t;
  t.kind = Field(bytes, 192, 5);
  t.duration = Field(bytes, 244, 8);
  const size_t signals = size_t(std::stoi(Field(bytes, 252, 4)));
  const size_t records = size_t(std::stoll(Field(bytes, 236, 8)));
  size_t recordBytes = 0, annotationsAt = 0;
  for (size_t k = 0; k < signals; ++k) {
    if (k + 1 == signals) annotationsAt = recordBytes;
    recordBytes += 3 * size_t(std::stoi(Field(bytes, 256 + signals * 216 + k * 8, 8)));
  }
  const size_t headerBytes = 256 * (signals + 1);
  for (size_t r = 0; r < records; ++r) {
    const size_t at = headerBytes + r * recordBytes + annotationsAt;
    t.onsets.push_back(Units(bytes.substr(at, bytes.find('\x14', at) - at)));
  }
  return t;
}

class BdfTimesTest : public ChartFilesFixture {};

TEST_F(BdfTimesTest, RecordsLieAtTheirTimesAcrossGaps) {
  SampleCount count;
  Chart chart(count);
  RecordNightWithGaps(chart);
  const std::string path = (dir / "night.bdf").string();
  const ChartFileResult r = ExportChartBdf(chart.store(), path);
  ASSERT_TRUE(r.ok) << r.message;

  const RecordTimes t = ReadRecordTimes(path);
  EXPECT_EQ(t.kind, "BDF+D");
  // The small gap falls after a frame, not a second: records of one frame start exactly there.
  EXPECT_EQ(t.duration, "0.125");
  ASSERT_EQ(t.onsets.size(), size_t(kSamples / 2));
  for (size_t k = 0; k < t.onsets.size(); ++k)
    ASSERT_EQ(t.onsets[k], TrueUnits(int64_t(2 * k))) << "record " << k;
}

TEST_F(BdfTimesTest, FilledGapsReadBackWithEdflibAtTheSample) {
  SampleCount count;
  Chart chart(count);
  RecordNightWithGaps(chart);
  const std::string path = (dir / "night.bdf").string();
  BdfOptions options;
  options.gaps = BdfGaps::Filled;
  const ChartFileResult r = ExportChartBdf(chart.store(), path, options);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(ReadRecordTimes(path).kind, "BDF+C");

  edf_hdr_struct hdr{};
  ASSERT_EQ(edfopen_file_readonly(path.c_str(), &hdr, EDFLIB_READ_ALL_ANNOTATIONS), 0)
      << hdr.filetype;
  EXPECT_EQ(hdr.starttime_hour, 22);
  EXPECT_EQ(hdr.starttime_minute, 30);
  EXPECT_EQ(hdr.starttime_second, 0);
  EXPECT_EQ(hdr.starttime_subsecond, 2'500'000);
  // A sample's place in the continuous file is its true time at 16 per second.
  const edf_param_struct& sig = hdr.signalparam[PosSeries2];
  const double step = (sig.phys_max - sig.phys_min) / double(sig.dig_max - sig.dig_min);
  std::vector<double> back(size_t(sig.smp_in_file));
  ASSERT_EQ(edfread_physical_samples(hdr.handle, PosSeries2, int(back.size()), back.data()),
            int(back.size()));
  for (const int64_t i : {int64_t(0), kSmallGapSample, kLongGapSample, kSamples - 1}) {
    const size_t place = size_t((TrueUnits(i) - 2'500'000) / kUnitsPerSample);
    ASSERT_LT(place, back.size());
    EXPECT_NEAR(back[place], KnownValue(PosSeries2, i), step) << i;
  }
  for (const int64_t i : {kSmallGapSample, kLongGapSample}) {
    const size_t place = size_t((TrueUnits(i) - 2'500'000) / kUnitsPerSample);
    EXPECT_NEAR(back[place - 1], sig.phys_min, step) << "the place before " << i << " is filled";
  }
  std::vector<std::tuple<long long, long long, std::string>> notes;
  for (long long k = 0; k < hdr.annotations_in_file; ++k) {
    edf_annotation_struct a{};
    ASSERT_EQ(edf_get_annotation(hdr.handle, int(k), &a), 0);
    notes.emplace_back(a.onset, a.duration_l, a.annotation);
  }
  const auto at = [](int64_t i) { return TrueUnits(i) - 2'500'000; };
  const std::vector<std::tuple<long long, long long, std::string>> expected = {
      {at(kSmallGapSample) - 5'000'000, 5'000'000, "Gap: 4 frames lost (0.500 s)"},
      {at(kSmallGapSample) - 5'000'000, 5'000'000, "No data: filled with lowest value"},
      {at(200), -10'000'000, "after the small gap"},
      {at(kLongGapSample) - 600 * EDFLIB_TIME_DIMENSION, 600 * EDFLIB_TIME_DIMENSION,
       "Gap: 4800 frames lost"},
      {at(kLongGapSample) - 600 * EDFLIB_TIME_DIMENSION, 600 * EDFLIB_TIME_DIMENSION,
       "No data: filled with lowest value"},
      {at(330), -10'000'000, "after the long gap"}};
  EXPECT_EQ(notes, expected);
  edfclose_file(hdr.handle);
}

// A recording dated where BDF+ cannot go is refused saying why; a day given places it there at
// its own time of day, records and marks unmoved.
TEST_F(BdfTimesTest, ADateOutsideTheFormatIsRefusedInWordsAndADayGivenOverridesIt) {
  SampleCount count;
  Chart chart(count);
  constexpr int64_t kYear2100 = 4102444800000;  // 2100-01-01T00:00:00Z
  RecordNightWithGaps(chart, kYear2100 + 250);
  const std::string path = (dir / "night.bdf").string();
  const ChartFileResult refused = ExportChartBdf(chart.store(), path);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.text().find(
                "запись начинается 2100-01-01, а BDF+ хранит даты только с 1985 по 2084 год"),
            std::string::npos)
      << refused.message;
  EXPECT_FALSE(std::filesystem::exists(path));

  BdfOptions options;
  options.date = CivilDate{2024, 3, 9};
  options.gaps = BdfGaps::Filled;
  const ChartFileResult r = ExportChartBdf(chart.store(), path, options);
  ASSERT_TRUE(r.ok) << r.message;
  edf_hdr_struct hdr{};
  ASSERT_EQ(edfopen_file_readonly(path.c_str(), &hdr, EDFLIB_READ_ALL_ANNOTATIONS), 0);
  EXPECT_EQ(hdr.startdate_year, 2024);
  EXPECT_EQ(hdr.startdate_month, 3);
  EXPECT_EQ(hdr.startdate_day, 9);
  EXPECT_EQ(hdr.starttime_hour, 1);  // 00:00 UTC is 01:00 at +01:00
  EXPECT_EQ(hdr.starttime_subsecond, 2'500'000);
  edfclose_file(hdr.handle);
}

}  // namespace
}  // namespace kalven6::testing
