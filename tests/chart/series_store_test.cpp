#include "chart/series_store.h"

#include <gtest/gtest.h>

#include <functional>

namespace kalven6 {
namespace {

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

}  // namespace
}  // namespace kalven6
