#include "chart/measurement.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"

namespace kalven6 {
namespace {

using testing::KnownValue;

class MeasurementTest : public testing::ChartFixture {
 protected:
  void Place(int64_t a, int64_t b) {
    chart.view().setMeasureCursor(MeasureCursor::A, a);
    chart.view().setMeasureCursor(MeasureCursor::B, b);
  }
};

// Sample k of series p holds p * 1000 + k: every difference is B − A samples; a hidden series is
// left out, a series without a point there has empty cells.
TEST_F(MeasurementTest, ValuesAtTheCursorsAndTheirDifference) {
  Fill(100);
  Place(10, 40);
  chart.view().moveCursor(25.7, 0);
  chart.view().setVisible(PosSeries3, false);
  chart.store().editSeries(PosSeries5).clear();
  for (int k = 0; k < 20; ++k)
    chart.store().editSeries(PosSeries5).append(KnownValue(PosSeries5, k));

  const Measurement m = Measure(chart);
  EXPECT_EQ(m.cursor, 25);
  ASSERT_EQ(m.series.size(), size_t(kSeriesCount - 1));
  for (const MeasuredSeries& s : m.series) {
    SCOPED_TRACE(s.position);
    EXPECT_NE(s.position, PosSeries3);
    if (s.position == PosSeries5) {
      EXPECT_EQ(s, (MeasuredSeries{PosSeries5, std::nullopt, KnownValue(PosSeries5, 10),
                                   std::nullopt, std::nullopt}));
      continue;
    }
    EXPECT_EQ(s, (MeasuredSeries{s.position, KnownValue(s.position, 25), KnownValue(s.position, 10),
                                 KnownValue(s.position, 40), 30.0}));
  }
  EXPECT_EQ(m.series[0].position, 0) << "list order";
  // Without a date each cursor is its sample number; Δt goes at the stream's rate.
  EXPECT_EQ(SampleTimeText(chart.store(), 10), "отсчёт 10");
  EXPECT_EQ(m.deltaMs, 30 * 62.5);

  Place(200, 40);
  const Measurement beyond = Measure(chart);
  EXPECT_EQ(beyond.series[0].atA, std::nullopt);
  EXPECT_EQ(beyond.series[0].difference, std::nullopt);
  EXPECT_EQ(beyond.deltaMs, -160 * 62.5);
  chart.view().setMeasureCursor(MeasureCursor::B, std::nullopt);
  EXPECT_EQ(Measure(chart).deltaMs, std::nullopt);
}

// The time lost in a gap between A and B counts, one outside does not; from dated samples Δt is
// the difference of their instants.
TEST_F(MeasurementTest, DeltaTCountsTheGapsBetween) {
  Fill(100);
  chart.store().addGap({5, "before", 1000});
  chart.store().addGap({20, "between", 375});
  chart.store().addGap({41, "after", 2000});
  const struct {
    int64_t a, b;
    double ms;
  } cases[] = {{10, 40, 30 * 62.5 + 375},
               {40, 10, -(30 * 62.5 + 375)},
               {20, 40, 20 * 62.5},
               {19, 20, 62.5 + 375},
               {10, 10, 0}};
  for (const auto& c : cases) {
    Place(c.a, c.b);
    EXPECT_EQ(Measure(chart).deltaMs, c.ms) << c.a << " " << c.b;
  }

  SampleCount datedCount;
  Chart dated(datedCount);
  testing::RecordLive(dated, {testing::kDec16At235940Utc, 50, [](int64_t) { return 3600; }, 20});
  dated.view().setMeasureCursor(MeasureCursor::A, 4);
  dated.view().setMeasureCursor(MeasureCursor::B, 60);
  EXPECT_EQ(Measure(dated).deltaMs, 56 * 62.5 + 375);
  EXPECT_EQ(SampleTimeText(dated.store(), 60), testing::TimeText(dated, 60));
  EXPECT_EQ(testing::TimeText(dated, 0), "2026-12-17T00:59:40.000+01:00");
}

TEST(DurationText, HoursMinutesSecondsAndFractions) {
  const struct {
    double ms;
    const char* text;
  } cases[] = {{0, "0:00:00.000"},
               {62.5, "0:00:00.0625"},
               {-1250, "-0:00:01.250"},
               {3'723'500, "1:02:03.500"},
               {90'000'000, "25:00:00.000"}};
  for (const auto& c : cases) EXPECT_EQ(DurationText(c.ms), c.text) << c.ms;
}

}  // namespace
}  // namespace kalven6
