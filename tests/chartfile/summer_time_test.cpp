// A night recorded across a daylight-saving change shows the local clock as it read at each
// instant, from the zone kept with the recording: the report's end, its REM hours (the hour that
// repeats twice, in order; the hour that is skipped never), the epochs' starts and the axis. The
// zone goes through the chart file, so another machine shows the same times.
#include <string>

#include "chart/chart_fixture.h"
#include "chart/store_epochs.h"
#include "chart/tick_labels.h"
#include "chartfile/chart_file.h"
#include "chartfile/epoch_csv.h"
#include "chartfile/night_report.h"

namespace kalven6::testing {
namespace {

constexpr int64_t kOct24At2130Utc = 1792877400000;  // 23:30+02:00, summer time ends at 01:00Z
constexpr int64_t kMar29At0030Utc = 1774744200000;  // 01:30+01:00, summer time begins at 01:00Z

struct ChangeCase {
  const char* name;
  int64_t startUtcMs;
  int32_t startOffsetS;
  int64_t seconds;
  const char* end;
  std::vector<std::string> hours;  // the REM hours' starts
  const char* lastEpoch;
};

const ChangeCase kCases[] = {
    {"summer time ends",
     kOct24At2130Utc,
     7200,
     4 * 3600 + 1800,
     "2026-10-25 02:59:59 +01:00",
     {"2026-10-24T23:00:00.000+02:00", "2026-10-25T00:00:00.000+02:00",
      "2026-10-25T01:00:00.000+02:00", "2026-10-25T02:00:00.000+02:00",
      "2026-10-25T02:00:00.000+01:00"},
     "2026-10-25T02:59:30.000+01:00"},
    {"summer time begins",
     kMar29At0030Utc,
     3600,
     5400,
     "2026-03-29 03:59:59 +02:00",
     {"2026-03-29T01:00:00.000+01:00", "2026-03-29T03:00:00.000+02:00"},
     "2026-03-29T03:59:30.000+02:00"},
};

// A replayed night: its labels, as a replay gives them, keep the start's offset throughout.
void ReplayNight(Chart& chart, const ChangeCase& c) {
  chart.store().BeginSegment(LocalInstant{c.startUtcMs, c.startOffsetS}, "Europe/Berlin");
  for (int64_t i = 0; i < c.seconds * 16; ++i) {
    SampleValues v{};
    v[PosSeries12] = double(100 + i % 7);
    chart.store().AppendSample(v, LocalMsOfDay({c.startUtcMs + i / 2 * 125, c.startOffsetS}));
  }
  chart.store().setSampleCount(int32_t(c.seconds * 16));
}

class SummerTimeTest : public ChartFilesFixture {};

TEST_F(SummerTimeTest, LocalTimesFollowTheZoneAcrossTheChange) {
  for (const ChangeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    SampleCount count;
    Chart chart(count);
    ReplayNight(chart, c);
    const int64_t last = chart.store().sampleCount() - 1;

    const NightEpochs epochs = EpochsOf(chart.store());
    const NightReport report = MakeNightReport(chart.store(), epochs);
    ASSERT_TRUE(report.end);
    EXPECT_EQ(ReportDateTime(*report.end), c.end);
    std::vector<std::string> hours;
    for (const RemHour& h : report.remHours) hours.push_back(FormatLocalInstant(*h.start));
    EXPECT_EQ(hours, c.hours);

    std::string row;
    AppendEpochCsvRow(row, epochs.epochs().back(),
                      EpochStartTime(chart.store(), epochs.epochs().back()), ScoreNight(epochs));
    EXPECT_EQ(row.substr(0, row.find(',')), c.lastEpoch);
    EXPECT_EQ(BottomTickText(chart, last), std::string(c.end).substr(11, 8) + ".937");

    // The zone travels with the chart file: read back, the times are the same.
    const std::string tee = (dir / "night.tee").string();
    ASSERT_TRUE(ExportChartFile(chart.store(), chart.view().snapshot(), tee).ok);
    SampleCount otherCount;
    Chart other(otherCount);
    ASSERT_TRUE(ImportChartFile(other, tee).ok);
    EXPECT_EQ(other.store().segments(), chart.store().segments());
    EXPECT_EQ(TimeText(other, last), TimeText(chart, last));
  }
}

}  // namespace
}  // namespace kalven6::testing
