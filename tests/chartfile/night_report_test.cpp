#include "chartfile/night_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chart/chart_fixture.h"
#include "chart/store_epochs.h"
#include "chartfile/slept_night.h"
#include "signal/settling.h"

namespace kalven6 {
namespace {

using testing::kDec16At235940Utc;

// A short night by hand: 3 epochs lying on the back (+Z), a gap of 30 s (one epoch lost), then
// 2 epochs and 100 samples on the side (-X). Movement in samples 100-139 and 2000-2009; the REM
// indicator 10, 20, 30 in the epochs before the gap and 40, 50, 60 after it. Started at local
// 00:59:40 (+01:00), so its first epoch lies in the hour 00:00 and the rest in 01:00. The first
// 367 samples after the start and after the gap (a reconnection's) are settling.
constexpr int64_t kBeforeGap = 1440;
constexpr int64_t kAfterGap = 1060;
constexpr int64_t kSettling = kSettlingSamples;

void FillNight(SeriesStore& store, bool dated) {
  store.BeginSegment(dated ? std::optional(LocalInstant{kDec16At235940Utc, 3600}) : std::nullopt);
  for (int64_t k = 0; k < kBeforeGap + kAfterGap; ++k) {
    if (k == kBeforeGap) store.addGap({k, "gap", 30'000});
    const bool after = k >= kBeforeGap;
    const int64_t epoch = after ? 4 + (k - kBeforeGap) / kEpochSlots : k / kEpochSlots;
    SampleValues v{};
    v.fill(SeriesOffset);
    v[PosSeries15] = (k >= 100 && k < 140) || (k >= 2000 && k < 2010) ? 1.0 : 0.0;
    v[PosSeries12] = 10.0 * double(epoch < 3 ? epoch + 1 : epoch);
    v[after ? PosSeries6 : PosSeries8] += after ? -10000.0 : 10000.0;
    const int64_t slot = after ? k + kEpochSlots : k;
    store.AppendSample(v, LocalMsOfDay({kDec16At235940Utc + slot * 125 / 2, 3600}));
  }
  store.addMark({0, "лёг"});
  store.addMark({kBeforeGap, "проснулся в 01:01"});
}

NightReport ReportOf(bool dated, std::optional<double> threshold) {
  SampleCount count;
  SeriesStore store(count);
  FillNight(store, dated);
  NightReportOptions options;
  options.remThreshold = threshold;
  options.positionNames[size_t(BodyPosition::PlusZ)] = "на спине";
  return MakeNightReport(store, EpochsOf(store, {5.0, 60}), options);
}

TEST(NightReportTest, FiguresOfAHandMadeNight) {
  const NightReport r = ReportOf(true, std::nullopt);
  ASSERT_TRUE(r.start && r.end);
  EXPECT_EQ(ReportDateTime(*r.start), "2026-12-17 00:59:40 +01:00");
  // The last sample is 2980 - 1 slots after the first: 186.1875 s.
  EXPECT_EQ(ReportDateTime(*r.end), "2026-12-17 01:02:46 +01:00");
  EXPECT_EQ(r.samples, 2500);
  EXPECT_EQ(r.spannedSlots, 2980);
  EXPECT_EQ(r.durationMs, 186'250);
  EXPECT_DOUBLE_EQ(r.coverage, 2500.0 / 2980.0);
  EXPECT_EQ(r.gaps, 1);
  EXPECT_EQ(r.gapLostMs, 30'000);
  EXPECT_EQ(r.longestGapMs, 30'000);
  // The movement in samples 100-139 was settling.
  EXPECT_EQ(r.movingMs, 10 * 125 / 2);
  EXPECT_EQ(r.movementBouts, 1);
  EXPECT_EQ(r.positionMs[size_t(BodyPosition::PlusZ)], (kBeforeGap - kSettling) * 125 / 2);
  EXPECT_EQ(r.positionMs[size_t(BodyPosition::MinusX)], (kAfterGap - kSettling) * 125 / 2);
  EXPECT_EQ(r.unknownPositionMs, 0);
  EXPECT_EQ(r.settlingMs, 2 * kSettling * 125 / 2);
  EXPECT_EQ(r.positionNames[size_t(BodyPosition::PlusZ)], "на спине");
  EXPECT_EQ(r.positionNames[size_t(BodyPosition::MinusX)], "-X");

  // Lying still before the gap from the first block with settled samples (block 4, 14 blocks of
  // 5 s) and after it (9 judged blocks after the settling, too short): one bout, 20 s in.
  EXPECT_EQ(r.inactivityBouts, 1);
  EXPECT_EQ(r.longestInactiveMs, 70'000);
  EXPECT_EQ(r.inactiveMs, 70'000);
  ASSERT_TRUE(r.longestInactiveStart);
  EXPECT_EQ(r.longestInactiveStart->utcMs, r.start->utcMs + 20'000);

  ASSERT_EQ(r.remHours.size(), 2u);
  EXPECT_EQ(ReportDateTime(*r.remHours[0].start), "2026-12-17 00:00:00 +01:00");
  EXPECT_EQ(r.remHours[0].epochs, 1);
  EXPECT_DOUBLE_EQ(r.remHours[0].mean, 10.0);
  EXPECT_EQ(ReportDateTime(*r.remHours[1].start), "2026-12-17 01:00:00 +01:00");
  EXPECT_EQ(r.remHours[1].elapsedMs, 20'000);
  EXPECT_EQ(r.remHours[1].epochs, 5);  // 20, 30, 40 (after settling), 50 and the partial 60
  const double settledAfterGap = double(kEpochSlots - kSettling);
  EXPECT_DOUBLE_EQ(r.remHours[1].mean,
                   (480.0 * (20 + 30 + 50) + settledAfterGap * 40 + 100.0 * 60) /
                       (3 * 480.0 + settledAfterGap + 100.0));
  EXPECT_DOUBLE_EQ(r.remHours[1].p50, 40.0);
  EXPECT_DOUBLE_EQ(r.remHours[1].p90, 60.0);
  EXPECT_FALSE(r.remHours[1].shareAbove);

  ASSERT_EQ(r.marks.size(), 2u);
  EXPECT_EQ(r.marks[1].text, "проснулся в 01:01");
  EXPECT_EQ(r.marks[1].epoch, 4);  // after the epoch lost in the gap
  EXPECT_EQ(r.marks[1].elapsedMs, 120'000);
  EXPECT_EQ(ReportDateTime(*r.marks[1].at), "2026-12-17 01:01:40 +01:00");
}

TEST(NightReportTest, AThresholdGivesEachHoursShareAbove) {
  const NightReport r = ReportOf(true, 35.0);
  ASSERT_EQ(r.remHours.size(), 2u);
  EXPECT_EQ(r.remHours[0].shareAbove, 0.0);
  EXPECT_EQ(r.remHours[1].shareAbove, 3.0 / 5.0);
  const std::vector<std::string> lines = NightReportLines(r);
  const auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("Порог REM-индикатора | 35.0")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(has("Самый долгий пропуск | 00:00:30.000"));
  EXPECT_TRUE(has("Час | Эпох | Среднее | Эпох выше порога"));
  EXPECT_TRUE(has("2026-12-17 01:00:00 +01:00 | 5 | 35.4 | 60.0 %"));
  EXPECT_TRUE(has("фильтры устанавливаются | 00:00:45 | 29.4 %"));
}

TEST(NightReportTest, WithoutADateTimesCountFromTheStart) {
  const NightReport r = ReportOf(false, std::nullopt);
  EXPECT_FALSE(r.start || r.end || r.longestInactiveStart);
  EXPECT_EQ(r.durationMs, 186'250);
  ASSERT_EQ(r.remHours.size(), 1u);
  EXPECT_FALSE(r.remHours[0].start);
  EXPECT_EQ(r.remHours[0].epochs, 6);
  ASSERT_EQ(r.marks.size(), 2u);
  EXPECT_FALSE(r.marks[1].at);
  EXPECT_EQ(r.marks[1].elapsedMs, 120'000);

  const std::vector<std::string> lines = NightReportLines(r);
  const std::vector<std::string> expected = {"Итоги", "Начало | дата неизвестна",
                                             "Конец | дата неизвестна", "Длительность | 00:03:06"};
  const auto summary = std::find(lines.begin(), lines.end(), "Итоги");
  ASSERT_GE(lines.end() - summary, 4);
  EXPECT_EQ(std::vector(summary, summary + 4), expected);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "+00:02:00 | проснулся в 01:01"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "на спине | 00:01:07 | 42.9 %"), lines.end());
}

// The report opens with the night scored: its figures, the threshold and the method. A night
// without a sleep period says so and leaves every figure it lacks empty, never 0.
TEST(NightReportTest, TheNightsFiguresComeFirst) {
  const struct {
    bool sleeps;
    std::optional<double> threshold;
    std::vector<std::string> lines;
  } cases[] = {
      {true,
       std::nullopt,
       {"Сон", "Засыпание | 2026-12-16 23:10:30 +01:00",
        "Окончательное пробуждение | 2026-12-16 23:50:00 +01:00", "Период сна | 00:39:30",
        "Общее время сна | 00:38:30", "Эффективность сна | 97.5 %",
        "Бодрствование после засыпания (WASO) | 00:01:00", "Пробуждения | 1",
        "Латентность сна | 00:10:30", "Латентность REM | 00:29:30", "Время REM | 00:04:00",
        "Доля REM в общем времени сна | 10.4 %", "Эпизоды REM | 1",
        "Сон на спине (на спине) | 00:38:30 (100.0 %)",
        "Порог REM при оценке | 160.0, автоматический", "Метод | van Hees et al. 2018", ""}},
      // Above every REM mean: no rem epoch, so no REM latency, but 0 of REM.
      {true,
       5000.0,
       {"Латентность REM | ", "Время REM | 00:00:00", "Доля REM в общем времени сна | 0.0 %",
        "Эпизоды REM | 0", "Порог REM при оценке | 5000.0, задан"}},
      {false,
       std::nullopt,
       {"Сон", "Засыпание | ", "Окончательное пробуждение | ", "Период сна | период сна не найден",
        "Общее время сна | ", "Эффективность сна | ", "Бодрствование после засыпания (WASO) | ",
        "Пробуждения | ", "Латентность сна | ", "Латентность REM | ", "Время REM | ",
        "Доля REM в общем времени сна | ", "Эпизоды REM | ", "Сон на спине (на спине) | ",
        "Порог REM при оценке | автоматический: не определён", "Метод | van Hees et al. 2018", ""}},
  };
  for (const auto& c : cases) {
    SampleCount count;
    SeriesStore store(count);
    testing::FillSleptNight(store, LocalInstant{testing::kDec16At2300Cet, 3600}, c.sleeps);
    NightReportOptions options;
    options.remThreshold = c.threshold;
    options.positionNames[size_t(BodyPosition::PlusZ)] = "на спине";
    const std::vector<std::string> lines =
        NightReportLines(MakeNightReport(store, EpochsOf(store), options));
    if (c.lines.front() == "Сон") {
      ASSERT_GE(lines.size(), c.lines.size());
      EXPECT_EQ(std::vector(lines.begin(), lines.begin() + ptrdiff_t(c.lines.size())), c.lines);
    } else {
      for (const std::string& line : c.lines)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
  }
}

TEST(NightReportTest, AnEmptyChartReportsNothingKnown) {
  SampleCount count;
  SeriesStore store(count);
  const NightReport r = MakeNightReport(store, EpochsOf(store));
  EXPECT_EQ(r.samples, 0);
  EXPECT_EQ(r.durationMs, 0);
  EXPECT_EQ(r.coverage, 0.0);
  EXPECT_TRUE(r.remHours.empty());
  EXPECT_FALSE(NightReportLines(r).empty());
}

}  // namespace
}  // namespace kalven6
