/*
 * Exports charts to BDF+ and reads them back through EDFlib, so that a separate reader judges the
 * result. The first test fills a chart with awkward series, writes it, then compares header,
 * samples and annotations with what the chart holds. The other two tests hand over charts that
 * cannot be stored, an empty one and one with a non-finite value, and expect a refusal that says
 * why.
 */
#include "chartfile/chart_bdf.h"

#include <edflib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "chart/chart_fixture.h"
#include "chartfile/bdf_signals.h"

namespace kalven6::testing {
namespace {

namespace fs = std::filesystem;

TEST(ChartBdfTest, ReadsBackWithinOneDigitalStepWithStartTimeAndAnnotations) {
  SampleCount state;
  Chart chart(state);
  constexpr int kPoints = 16 * 10 + 5;  // ten seconds and a part
  // 14:03:27.500 as milliseconds of the day, 50607500. The half second has to come back in the
  // header's subsecond field.
  const int32_t start = ((14 * 60 + 3) * 60 + 27) * 1000 + 500;
  for (int k = 0; k < kPoints; ++k) {
    SampleValues v;
    for (int p = 0; p < kSeriesCount; ++p)
      v[p] = 32768.0 + std::sin(k * 0.3 + p) * (p == 6 ? 5e6 : 30000.0) + 0.37 * p;
    // A constant series has no span, yet a BDF+ signal needs two different physical limits, so
    // they cannot simply be its minimum and maximum.
    v[PosSeries15] = 0.0;  // constant
    // Integer division gives neighbouring points one label: k = 0 and 1 get start, 2 and 3 get
    // start + 125. Sixteen points thus span 1000 ms.
    chart.store().AppendSample(v, start + k / 2 * 125);
  }
  chart.store().editSeries(PosSeries14).clear();
  for (int k = 0; k < 20; ++k) chart.store().editSeries(PosSeries14).append(-5.5 * k);
  // A mark's text longer than a BDF+ annotation keeps (40 bytes) is cut between characters.
  chart.store().setMarks({{40, "проснулся"}, {40, "xy встал и долго ходил по комнате"}, {100, ""}});

  const fs::path path =
      fs::temp_directory_path() / ("chart_bdf_" + std::to_string(::getpid()) + ".bdf");
  // The chart does not know its date: the one given stands in.
  BdfOptions options;
  options.undatedDay = {2024, 3, 9};
  const ChartFileResult r = ExportChartBdf(chart.store(), path.string(), options);
  ASSERT_TRUE(r.ok) << r.message;

  edf_hdr_struct hdr{};
  const int opened = edfopen_file_readonly(path.c_str(), &hdr, EDFLIB_READ_ALL_ANNOTATIONS);
  ASSERT_EQ(opened, 0) << hdr.filetype;
  const int handle = hdr.handle;
  EXPECT_EQ(hdr.filetype, EDFLIB_FILETYPE_BDFPLUS);
  EXPECT_EQ(hdr.edfsignals, kSeriesCount);
  // 165 points at 16 per record fill ten records and 5 samples of an eleventh, and BDF+ stores
  // whole records.
  EXPECT_EQ(hdr.datarecords_in_file, 11);
  EXPECT_EQ(hdr.startdate_year, 2024);
  EXPECT_EQ(hdr.startdate_month, 3);
  EXPECT_EQ(hdr.startdate_day, 9);
  EXPECT_EQ(hdr.starttime_hour, 14);
  EXPECT_EQ(hdr.starttime_minute, 3);
  EXPECT_EQ(hdr.starttime_second, 27);
  // EDFlib counts time in units of 100 ns, so 500 ms is 5000000.
  EXPECT_EQ(hdr.starttime_subsecond, 5000000);
  for (int p = 0; p < kSeriesCount; ++p) {
    SCOPED_TRACE(kSeriesTable[p].title);
    const edf_param_struct& sig = hdr.signalparam[p];
    std::string label(sig.label);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    EXPECT_EQ(label, BdfSignals()[p].label);
    EXPECT_EQ(std::string(sig.physdimension).substr(0, 5), "count");
    EXPECT_EQ(sig.smp_in_datarecord, 16);
    // The physical width of one digital value. A swing of 10 million over the roughly 16.8 million
    // values of 24 bits is about 0.6, so even the series with p == 6 can stay below 1.0.
    const double step = (sig.phys_max - sig.phys_min) / double(sig.dig_max - sig.dig_min);
    EXPECT_LT(step, 1.0);
    const ChartSeries& s = chart.store().series(p);
    std::vector<double> back(size_t(sig.smp_in_file));
    ASSERT_EQ(edfread_physical_samples(handle, p, int(back.size()), back.data()), int(back.size()));
    for (size_t i = 0; i < back.size(); ++i) {
      // Past its last point a series repeats that point: Series14 has 20 points and reads -104.5
      // from sample 19 to the end of the last record.
      const double expected = s.y(std::min(i, s.count() - 1));
      ASSERT_NEAR(back[i], expected, step) << i;
    }
  }
  std::vector<std::pair<long long, std::string>> notes;
  for (int i = 0; i < int(hdr.annotations_in_file); ++i) {
    edf_annotation_struct a{};
    ASSERT_EQ(edf_get_annotation(handle, i, &a), 0);
    notes.emplace_back(a.onset, a.annotation);
  }
  // An onset is sample / 16 seconds: sample 40 gives 2.5 s, or 25000000 units. The long text keeps
  // 36 bytes plus 3 for the ellipsis; one more Cyrillic letter would make 41.
  const std::vector<std::pair<long long, std::string>> expected = {
      {20 * EDFLIB_TIME_DIMENSION / 16, "S14 ends"},
      {40 * EDFLIB_TIME_DIMENSION / 16, "проснулся"},
      {40 * EDFLIB_TIME_DIMENSION / 16, "xy встал и долго ходи…"},
      {100 * EDFLIB_TIME_DIMENSION / 16, "Mark"}};
  // The equal size together with the lookups below compares the lists without relying on the order
  // in which annotations are stored.
  EXPECT_EQ(notes.size(), expected.size());
  for (const auto& e : expected)
    EXPECT_NE(std::find(notes.begin(), notes.end(), e), notes.end()) << e.second << " " << e.first;
  edfclose_file(handle);
  fs::remove(path);
}

TEST(ChartBdfTest, EmptyChartIsRefused) {
  SampleCount state;
  Chart chart(state);
  // The directory does not exist either, but the message has to be about the empty chart.
  const ChartFileResult r = ExportChartBdf(chart.store(), "/nonexistent/x.bdf");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.text().find("график пуст"), std::string::npos);
}

// BDF+ has no NaN or infinity: the export names the series and writes nothing (no header field
// made of a NaN turned into an integer).
TEST(ChartBdfTest, ANonFiniteValueIsRefusedNamingTheSeries) {
  const fs::path path = fs::temp_directory_path() / ("nan_" + std::to_string(::getpid()) + ".bdf");
  for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    SampleCount state;
    Chart chart(state);
    for (int k = 0; k < 40; ++k) {
      SampleValues v{};
      // One bad value among 40 points; the message must give its index, counted from 0.
      v[PosSeries7] = k == 17 ? bad : 1.0;
      chart.store().AppendSample(v, k * 125);
    }
    const ChartFileResult r = ExportChartBdf(chart.store(), path.string());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.text().find("в " + DefaultSeriesStyle(PosSeries7).title +
                                    " в точке 17 значение — не конечное число"),
              std::string::npos)
        << r.message;
    EXPECT_FALSE(fs::exists(path));
  }
}

}  // namespace
}  // namespace kalven6::testing
