#include "chart/store_epochs.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"
#include "chart/recording_span.h"

namespace kalven6 {
namespace {

using testing::kDec16At235940Utc;

// Sample k: movement in bursts, a rising REM indicator and an acceleration that lies still for
// minutes at a time and then turns.
SampleValues NightValues(int64_t k) {
  SampleValues v{};
  v[PosSeries15] = (k / 40) % 9 == 0 ? 1.0 : 0.0;
  v[PosSeries12] = double(k % 1000);
  const int64_t turn = k / 6000;
  v[PosSeries6] = SeriesOffset + (turn % 3 == 0 ? 12000.0 : 500.0 * double(turn % 5));
  v[PosSeries7] = SeriesOffset - 800.0 * double(turn % 2);
  v[PosSeries8] = SeriesOffset + (turn % 3 == 1 ? -15000.0 : 9000.0);
  return v;
}

// Appends n samples, each labelled with the local time of day `at` its slot (62.5 ms per slot
// from `start`).
void Append(SeriesStore& store, int64_t n, LocalInstant start = {}, int64_t slotOfFirst = 0) {
  for (int64_t i = 0; i < n; ++i) {
    const int64_t k = int64_t(store.series(PosSeries16).count());
    LocalInstant at = start;
    at.utcMs += (slotOfFirst + i) * 125 / 2;
    store.AppendSample(NightValues(k), LocalMsOfDay(at));
  }
}

void ExpectSame(const NightEpochs& a, const NightEpochs& b) {
  EXPECT_TRUE(a.epochs() == b.epochs());
  EXPECT_TRUE(a.inactivityBouts() == b.inactivityBouts());
  EXPECT_EQ(a.lastSlot(), b.lastSlot());
}

// Segment 0 dated, 1000 samples, a gap of one second (16 slots), 500 samples; a second dated
// segment 200 s after the first sample; then one with its date unknown after 0.5 s lost.
TEST(StoreEpochsTest, SlotsFollowGapsAndSegmentsAsTheSamplesTimesDo) {
  SampleCount count;
  SeriesStore store(count);
  const LocalInstant t0{kDec16At235940Utc, 3600};
  store.BeginSegment(t0);
  Append(store, 1000, t0);
  store.addGap({1000, "gap", 1000});
  Append(store, 500, t0, 1016);
  store.BeginSegment(LocalInstant{t0.utcMs + 200'000, 3600});
  Append(store, 100, t0, 3200);
  store.BeginSegment(std::nullopt);
  store.addGap({1600, "gap", 500});
  Append(store, 10);

  const StoreEpochs epochs(store);
  struct Case {
    int64_t sample, slot;
  };
  for (const Case c : {Case{0, 0},
                       {999, 999},
                       {1000, 1016},
                       {1499, 1515},
                       {1500, 3200},
                       {1599, 3299},
                       {1600, 3308},
                       {1609, 3317}}) {
    SCOPED_TRACE(c.sample);
    EXPECT_EQ(epochs.slotOf(c.sample), c.slot);
  }
  for (int64_t i = 0; i < 1600; ++i)
    ASSERT_EQ(store.timeAt(i)->utcMs - t0.utcMs, epochs.slotOf(i) * 125 / 2) << i;
  for (const Case c :
       {Case{0, 0}, {1000, 1005}, {1000, 1016}, {1001, 1017}, {1500, 2000}, {1610, 5000}}) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(epochs.sampleAtSlot(c.slot), c.sample);
  }

  const std::vector<Epoch>& e = epochs.epochs().epochs();
  ASSERT_EQ(e.size(), 7u);  // slots 0 .. 3317
  EXPECT_EQ(e[3].samples, 1515 - 1440 + 1);
  EXPECT_EQ(e[4].samples, 0);
  EXPECT_EQ(e[5].samples, 0);
  EXPECT_EQ(e[6].samples, 110);
  EXPECT_EQ(e[6].firstSample, 1500);
  EXPECT_EQ(FormatLocalInstant(*EpochStartTime(store, e[6])), "2026-12-17T01:02:40.000+01:00");
  ExpectSame(epochs.epochs(), EpochsOf(store));

  // A segment dated years ahead is taken for a wrong date: it follows on.
  SeriesStore farAhead(count);
  farAhead.BeginSegment(t0);
  Append(farAhead, 10, t0);
  farAhead.BeginSegment(LocalInstant{t0.utcMs + 10LL * 365 * 86'400'000, 3600});
  Append(farAhead, 10);
  const StoreEpochs ahead(farAhead);
  EXPECT_EQ(ahead.slotOf(19), 19);
  EXPECT_EQ(ahead.epochs().epochs().size(), 1u);

  SeriesStore undated(count);
  Append(undated, 10);
  EXPECT_FALSE(EpochStartTime(undated, EpochsOf(undated).epochs()[0]));
}

// A store filled live is not checked as a file is: whatever its gaps say, the table holds at most
// a whole recording's span of time without samples (and its slots still increase).
TEST(StoreEpochsTest, TimeWithoutSamplesCostsAtMostARecordingsSpan) {
  SampleCount count;
  SeriesStore store(count);
  store.BeginSegment(LocalInstant{kDec16At235940Utc, 3600});
  Append(store, 400);
  for (int64_t k = 0; k < 3; ++k) store.addGap({100 * (k + 1), "gap", kMaxRecordingSpanMs});
  const StoreEpochs epochs(store);
  const int64_t spanEpochs = kMaxRecordingSpanMs * 16 / 1000 / kEpochSlots;
  EXPECT_LE(int64_t(epochs.epochs().epochs().size()), spanEpochs + 2);
  EXPECT_GT(epochs.slotOf(399), epochs.slotOf(300));
  EXPECT_EQ(epochs.slotOf(399) - epochs.slotOf(300), 99);
}

TEST(StoreEpochsTest, UpdateAddsAppendsAndBuildsAgainAfterAnEdit) {
  SampleCount count;
  SeriesStore store(count);
  ManualClock clock;
  clock.setWall(kDec16At235940Utc, 0);
  store.setLiveClock(&clock);
  StoreEpochs live(store);
  EXPECT_TRUE(live.epochs().epochs().empty());
  EXPECT_FALSE(live.Update());

  // Live data arrives in frames and bursts, with a gap noted before the samples after it.
  for (int round = 0; round < 40; ++round) {
    if (round == 17) store.NoteGap({int64_t(store.series(PosSeries16).count()), 3, 9, 0});
    Append(store, round % 2 ? 2 : 1377);
    ASSERT_TRUE(live.Update());
  }
  EXPECT_FALSE(live.Update());
  ASSERT_FALSE(live.epochs().inactivityBouts().empty());
  ExpectSame(live.epochs(), EpochsOf(store));

  const int64_t before = live.epochs().lastSlot();
  store.editSeries(PosSeries15).setY(5, 1.0);
  EXPECT_TRUE(live.Update());
  ExpectSame(live.epochs(), EpochsOf(store));
  EXPECT_EQ(live.epochs().lastSlot(), before);

  // A gap whose time is learnt again moves every later slot.
  std::vector<ChartGap> gaps = store.gaps();
  ASSERT_EQ(gaps.size(), 1u);
  gaps[0].lostMs += 30'000;
  store.setGaps(gaps);
  EXPECT_TRUE(live.Update());
  EXPECT_EQ(live.epochs().lastSlot(), before + 480);
  ExpectSame(live.epochs(), EpochsOf(store));

  const InactivitySettings strict{1.0, 600};
  live.setSettings(strict);
  ExpectSame(live.epochs(), EpochsOf(store, strict));

  store.ClearAllSeries();
  EXPECT_TRUE(live.Update());
  EXPECT_TRUE(live.epochs().epochs().empty());
  store.setLiveClock(nullptr);
}

}  // namespace
}  // namespace kalven6
