#include "chart/series_store.h"

#include <gtest/gtest.h>

#include <functional>

#include "chart/chart_fixture.h"

namespace kalven6 {
namespace {

using testing::CentralEurope;
using testing::kDec16At235940Utc;
using testing::kOct25At005940Utc;
using testing::LiveNight;
using testing::RecordLive;
using testing::TimeText;

// Each operation and which of the two revisions it must move: the incremental drawing draws
// just the new points when only dataRevision moved, and everything again when editRevision did.
struct RevisionCase {
  const char* name;
  std::function<void(SeriesStore&)> change;
  bool data;
  bool edit;
};

TEST(SeriesStoreTest, EveryChangeMovesTheRevisionsTheDrawingNeeds) {
  const std::vector<RevisionCase> cases = {
      {"append a sample", [](SeriesStore& s) { s.AppendSample(SampleValues{}, 0); }, true, false},
      {"edit a series", [](SeriesStore& s) { s.editSeries(PosSeries5).append(1.0); }, true, true},
      {"restyle a series",
       [](SeriesStore& s) {
         s.setStyle(PosSeries5, {"t", 1, 2, 3, 4});
       },
       true, true},
      {"clear all", [](SeriesStore& s) { s.ClearAllSeries(); }, true, true},
      {"count a sample", [](SeriesStore& s) { s.setSampleCount(7); }, false, false},
      {"note a gap",
       [](SeriesStore& s) {
         s.addGap({3, "SyncError 01 03"});
       },
       false, false},
  };
  for (const RevisionCase& c : cases) {
    SCOPED_TRACE(c.name);
    SampleCount count;
    SeriesStore store(count);
    const uint64_t data = store.dataRevision();
    const uint64_t edit = store.editRevision();
    c.change(store);
    EXPECT_EQ(store.dataRevision() != data, c.data);
    EXPECT_EQ(store.editRevision() != edit, c.edit);
  }
}

TEST(SeriesStoreTest, SharesTheSampleCountAndClearingForgetsTheGaps) {
  SampleCount count;
  SeriesStore store(count);
  count.GlobalDataLen = 5;  // the pipeline counts
  EXPECT_EQ(store.sampleCount(), 5);
  store.setSampleCount(9);
  EXPECT_EQ(count.GlobalDataLen, 9);
  store.addGap({2, "SyncError 01 03"});
  store.addGap({4, "SyncError 05 07"});
  EXPECT_EQ(store.gaps(), (std::vector<ChartGap>{{2, "SyncError 01 03"}, {4, "SyncError 05 07"}}));
  store.ClearAllSeries();
  EXPECT_TRUE(store.gaps().empty());
}

TEST(SeriesStoreTest, FollowNewestReachesTheFollowerOnly) {
  SampleCount count;
  SeriesStore store(count);
  store.FollowNewest(3);  // no follower: nothing happens
  std::vector<int32_t> followed;
  store.setFollower([&](int32_t n) { followed.push_back(n); });
  store.FollowNewest(4);
  EXPECT_EQ(followed, std::vector<int32_t>{4});
}

// A live frame as the sample pipeline hands it over: a gap when frames were lost before it, its
// two samples (values `value`), the keep-in-view call, then the count moves on.
void LiveFrame(SeriesStore& store, SampleCount& count, const ManualClock& clock, double value,
               bool lostBefore) {
  const int32_t n0 = count.GlobalDataLen;
  if (lostBefore) store.NoteGap({n0, 1, 3, clock.timeOfDayMs()});
  for (int k = 0; k < 2; ++k) {
    SampleValues v;
    v.fill(value + k);
    store.AppendSample(v, clock.timeOfDayMs());
    store.FollowNewest(n0);
  }
  count.GlobalDataLen = n0 + 2;
}

// While held, the store stays as it was for whoever reads it; the last release appends what came
// meanwhile, in its order, gaps and keep-in-view calls included.
TEST(SeriesStoreTest, HeldSamplesWaitUntilTheLastReleaseAndKeepTheirOrder) {
  SampleCount count;
  SeriesStore store(count);
  ManualClock clock;
  clock.setWall(kDec16At235940Utc, 0);
  store.setLiveClock(&clock);
  std::vector<int32_t> followed;
  store.setFollower([&](int32_t n) { followed.push_back(n); });
  LiveFrame(store, count, clock, 10, false);
  followed.clear();

  store.HoldAppends();
  store.HoldAppends();
  const uint64_t revision = store.dataRevision();
  LiveFrame(store, count, clock, 20, true);
  LiveFrame(store, count, clock, 30, false);
  store.ReleaseAppends();
  EXPECT_TRUE(store.appendsHeld()) << "one hold is left";
  EXPECT_EQ(store.series(PosSeries5).count(), 2u);
  EXPECT_TRUE(store.gaps().empty());
  EXPECT_TRUE(followed.empty());
  EXPECT_EQ(store.dataRevision(), revision);
  EXPECT_EQ(count.GlobalDataLen, 6) << "the pipeline's count goes on";

  store.ReleaseAppends();
  store.ReleaseAppends();  // a release without a hold does nothing
  EXPECT_FALSE(store.appendsHeld());
  std::vector<double> points;
  for (size_t i = 0; i < store.series(PosSeries5).count(); ++i)
    points.push_back(store.series(PosSeries5).y(i));
  EXPECT_EQ(points, (std::vector<double>{10, 11, 20, 21, 30, 31}));
  ASSERT_EQ(store.gaps().size(), 1u);
  EXPECT_EQ(store.gaps()[0].sample, 2);
  EXPECT_EQ(followed, (std::vector<int32_t>{2, 2, 4, 4}));
  EXPECT_EQ(count.GlobalDataLen, 6);
}

// A chart loaded while samples are held takes the store's place; the held samples follow it, a
// segment of their own that starts when the first of them came, not when they were let through.
TEST(SeriesStoreTest, SamplesHeldOverALoadFollowItWithTheTimeTheyCame) {
  SampleCount count;
  Chart chart(count);
  SeriesStore& store = chart.store();
  ManualClock clock;
  clock.setWall(kDec16At235940Utc, 0);
  store.setLiveClock(&clock);
  for (int f = 0; f < 5; ++f) LiveFrame(store, count, clock, 1, false);

  store.HoldAppends();
  LiveFrame(store, count, clock, 20, false);  // came before the load
  for (int p = 0; p < kSeriesCount; ++p)
    store.editSeries(p).assign(std::vector<double>(3, 7.0), LabelKind::None, {});
  store.setSegments({{0, std::nullopt}});
  store.setSampleCount(3);
  EXPECT_EQ(count.GlobalDataLen, 5) << "the loaded points and the two held";
  clock.advance(125);
  LiveFrame(store, count, clock, 30, true);  // came after it
  clock.advance(60'000);
  store.ReleaseAppends();

  std::vector<double> points;
  for (size_t i = 0; i < store.series(PosSeries5).count(); ++i)
    points.push_back(store.series(PosSeries5).y(i));
  EXPECT_EQ(points, (std::vector<double>{7, 7, 7, 20, 21, 30, 31}));
  EXPECT_EQ(count.GlobalDataLen, 7);
  ASSERT_EQ(store.gaps().size(), 1u);
  EXPECT_EQ(store.gaps()[0].sample, 5);
  ASSERT_EQ(store.segments().size(), 2u);
  EXPECT_EQ(store.segments()[1].firstSample, 3);
  EXPECT_EQ(TimeText(chart, 3), "2026-12-16T23:59:40.000+00:00");
}

// A night recorded live on an injected clock: every sample's date and time, across midnight and
// across the end of summer time (02:00 to 02:59 local comes twice; the samples stay in order).
struct NightCase {
  const char* name;
  LiveNight night;
  std::vector<std::pair<int64_t, std::string>> times;  // sample, date and time
};

TEST(SeriesStoreTest, EverySampleHasItsDateAndTimeAcrossMidnightAndDaylightSaving) {
  const std::vector<NightCase> cases = {
      {"midnight",
       {kDec16At235940Utc, 400},
       {{0, "2026-12-16T23:59:40.000+00:00"},
        {1, "2026-12-16T23:59:40.062+00:00"},
        {2, "2026-12-16T23:59:40.125+00:00"},
        {319, "2026-12-16T23:59:59.937+00:00"},
        {320, "2026-12-17T00:00:00.000+00:00"},
        {799, "2026-12-17T00:00:29.937+00:00"}}},
      {"summer time ends",
       {kOct25At005940Utc, 400, CentralEurope},
       {{0, "2026-10-25T02:59:40.000+02:00"},
        {319, "2026-10-25T02:59:59.937+02:00"},
        {320, "2026-10-25T02:00:00.000+01:00"}}},
      {"three frames lost",
       {kDec16At235940Utc, 400, [](int64_t) { return 0; }, 100},
       {{199, "2026-12-16T23:59:52.437+00:00"}, {200, "2026-12-16T23:59:52.875+00:00"}}},
  };
  for (const NightCase& c : cases) {
    SCOPED_TRACE(c.name);
    SampleCount count;
    Chart chart(count);
    RecordLive(chart, c.night);
    for (const auto& [sample, text] : c.times) EXPECT_EQ(TimeText(chart, sample), text) << sample;
    for (int64_t i = 1; i < chart.store().sampleCount(); ++i)
      ASSERT_LT(chart.store().timeAt(i - 1)->utcMs, chart.store().timeAt(i)->utcMs) << i;
  }
}

// A replay, an imported chart and live data behind them are segments of their own; a sample of a
// segment whose start is unknown has no date.
TEST(SeriesStoreTest, EachSegmentKeepsItsOwnStart) {
  SampleCount count;
  Chart chart(count);
  SampleValues v{};
  chart.store().AppendSample(v, 0);  // no live clock: date unknown
  const LocalInstant replayed{kDec16At235940Utc, 3600};
  chart.store().BeginSegment(replayed);
  chart.store().AppendSample(v, LocalMsOfDay(replayed));
  chart.store().EndSegment();
  count.GlobalDataLen = 2;
  RecordLive(chart, {kDec16At235940Utc + 3'600'000, 1});
  ASSERT_EQ(chart.store().segments().size(), 3u);
  EXPECT_EQ(TimeText(chart, 0), "unknown");
  EXPECT_EQ(TimeText(chart, 1), "2026-12-17T00:59:40.000+01:00");
  EXPECT_EQ(TimeText(chart, 2), "2026-12-17T00:59:40.000+00:00");
  EXPECT_EQ(chart.store().sampleAtOrAfter(kDec16At235940Utc + 1), 2);
}

}  // namespace
}  // namespace kalven6
