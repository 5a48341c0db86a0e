// A night recorded live keeps its dates and times through every export: the chart file, the CSV's
// "datetime" column and the BDF+ start (read back with EDFlib), across midnight and across the end
// of summer time, with its gap in words everywhere.
#include <edflib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "chart/chart_fixture.h"
#include "chartfile/chart_bdf.h"
#include "chartfile/chart_csv.h"
#include "chartfile/chart_file.h"
#include "chartfile/csv_rows.h"

namespace kalven6::testing {
namespace {

constexpr char kGapWords[] = "Gap: 3 frames lost (0.375 s)";

struct ExportCase {
  const char* name;
  LiveNight night;
  int bdfDate[3];
  int bdfTime[3];  // hours, minutes, seconds of the first sample
};

const ExportCase kCases[] = {
    {"midnight",
     {kDec16At235940Utc, 400, [](int64_t) { return 0; }, 100},
     {2026, 12, 16},
     {23, 59, 40}},
    {"summer time ends", {kOct25At005940Utc, 400, CentralEurope, 100}, {2026, 10, 25}, {2, 59, 40}},
};

class RecordingTimeTest : public ChartFilesFixture {};

TEST_F(RecordingTimeTest, ANightKeepsItsTimesInTheChartFileCsvAndBdf) {
  for (const ExportCase& c : kCases) {
    SCOPED_TRACE(c.name);
    SampleCount count;
    Chart night(count);
    RecordLive(night, c.night);
    const int64_t gapSample = 200;

    // Chart file: segments and gaps come back, and with them every sample's time.
    const std::string tee = (dir / "night.tee").string();
    ASSERT_TRUE(ExportChartFile(night.store(), night.view().snapshot(), tee).ok);
    SampleCount otherCount;
    Chart other(otherCount);
    ASSERT_TRUE(ImportChartFile(other, tee).ok);
    EXPECT_EQ(other.store().segments(), night.store().segments());
    EXPECT_EQ(other.store().gaps(), night.store().gaps());
    for (const int64_t i : {int64_t(0), gapSample, int64_t(799)})
      EXPECT_EQ(TimeText(other, i), TimeText(night, i));

    // CSV: the columns stay, "datetime" follows the recording sample by sample, 62.5 ms apart
    // within a frame, strictly increasing in UTC, and the gap's row says so.
    const std::string csv = (dir / "night.csv").string();
    ASSERT_TRUE(ExportChartCsv(night.store(), csv).ok);
    const std::vector<std::vector<std::string>> rows = testing::CsvRows(csv);
    ASSERT_EQ(rows.size(), 801u);
    ASSERT_EQ(rows[0].size(), 21u);
    EXPECT_EQ(rows[0][0], "sample");
    EXPECT_EQ(rows[0][18], "datetime");
    EXPECT_EQ(rows[0][19], "gap");
    EXPECT_EQ(rows[0][20], "mark");
    int64_t before = INT64_MIN;
    for (size_t r = 1; r < rows.size(); ++r) {
      const std::optional<LocalInstant> at = ParseLocalInstant(rows[r][18]);
      ASSERT_TRUE(at) << r << " " << rows[r][18];
      ASSERT_GT(at->utcMs, before) << r;
      before = at->utcMs;
      EXPECT_EQ(rows[r][19], int64_t(r - 1) == gapSample ? kGapWords : "") << r;
    }
    EXPECT_EQ(rows[1][18], TimeText(night, 0));
    EXPECT_EQ(ParseLocalInstant(rows[2][18])->utcMs - ParseLocalInstant(rows[1][18])->utcMs, 62);
    Chart fromCsv(otherCount);
    ASSERT_TRUE(ImportChartCsv(fromCsv, csv).ok);
    EXPECT_EQ(TimeText(fromCsv, 0), TimeText(night, 0));

    // BDF+: the recording's own start, never the export's day; the gap as an annotation in words
    // over the time lost (filled, so that EDFlib, a reader of continuous data, reads it).
    const std::string bdf = (dir / "night.bdf").string();
    BdfOptions filled;
    filled.gaps = BdfGaps::Filled;
    ASSERT_TRUE(ExportChartBdf(night.store(), bdf, filled).ok);
    edf_hdr_struct hdr{};
    ASSERT_EQ(edfopen_file_readonly(bdf.c_str(), &hdr, EDFLIB_READ_ALL_ANNOTATIONS), 0);
    EXPECT_EQ(hdr.startdate_year, c.bdfDate[0]);
    EXPECT_EQ(hdr.startdate_month, c.bdfDate[1]);
    EXPECT_EQ(hdr.startdate_day, c.bdfDate[2]);
    EXPECT_EQ(hdr.starttime_hour, c.bdfTime[0]);
    EXPECT_EQ(hdr.starttime_minute, c.bdfTime[1]);
    EXPECT_EQ(hdr.starttime_second, c.bdfTime[2]);
    EXPECT_NE(std::string(hdr.recording_additional).find("KALVEN6"), std::string::npos);
    EXPECT_EQ(std::string(hdr.signalparam[PosSeries5].transducer).substr(0, 18),
              "VCNL4010 proximity");
    EXPECT_EQ(std::string(hdr.signalparam[PosSeries5].prefilter).substr(0, 15), "LP FIR 200 taps");
    bool gapNoted = false;
    for (long long i = 0; i < hdr.annotations_in_file; ++i) {
      edf_annotation_struct a{};
      ASSERT_EQ(edf_get_annotation(hdr.handle, int(i), &a), 0);
      gapNoted = gapNoted || (std::string(a.annotation) == kGapWords &&
                              a.onset == gapSample * EDFLIB_TIME_DIMENSION / 16);
    }
    EXPECT_TRUE(gapNoted);
    edfclose_file(hdr.handle);
  }
}

}  // namespace
}  // namespace kalven6::testing
