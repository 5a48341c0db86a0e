// Every display and export gives a sample the one time the store maps it to: the read-out, the
// values panel, the axis, the CSV's "time" and "datetime" columns and the epochs' slots agree,
// sample for sample, across short and long gaps and a later segment, dated or not.
#include <fstream>
#include <sstream>

#include "base/frame_gap.h"
#include "base/time_text.h"
#include "chart/chart_fixture.h"
#include "chart/cursor_readout.h"
#include "chart/measurement.h"
#include "chart/store_epochs.h"
#include "chart/tick_labels.h"
#include "chartfile/chart_csv.h"
#include "chartfile/csv_rows.h"

namespace kalven6::testing {
namespace {

// 2026-12-16T23:20:30.000+01:00
constexpr int64_t kStartUtcMs = 1797459630000;
constexpr int32_t kOffsetS = 3600;

// A replayed night as the sample pipeline labels it: 125 ms per frame received, so the labels
// know nothing of the frames lost. Four frames are lost after 24 frames, ten minutes after 100;
// then a second recording an hour later.
void ReplayNight(Chart& chart, bool dated) {
  SeriesStore& store = chart.store();
  const auto record = [&](LocalInstant start, int frames,
                          std::vector<std::pair<int, int64_t>> gaps) {
    store.BeginSegment(dated ? std::optional<LocalInstant>(start) : std::nullopt);
    for (int f = 0; f < frames; ++f) {
      const int32_t label = LocalMsOfDay({start.utcMs + f * 125, kOffsetS});
      for (const auto& [at, lostMs] : gaps)
        if (f == at) store.addGap({store.sampleCount(), GapWords(lostMs), lostMs});
      for (int k = 0; k < 2; ++k) {
        SampleValues v;
        for (int p = 0; p < kSeriesCount; ++p) v[p] = KnownValue(p, store.sampleCount());
        store.AppendSample(v, label);
        store.setSampleCount(store.sampleCount() + 1);
      }
    }
    store.EndSegment();
  };
  record({kStartUtcMs, kOffsetS}, 200, {{24, 500}, {100, 600'000}});
  record({kStartUtcMs + 3'600'000, kOffsetS}, 40, {});
}

class OneTimePerSampleTest : public ChartFilesFixture,
                             public ::testing::WithParamInterface<bool> {};

TEST_P(OneTimePerSampleTest, DisplaysAndExportsAgreeAcrossGapsAndSegments) {
  const bool dated = GetParam();
  SampleCount count;
  Chart chart(count);
  ReplayNight(chart, dated);
  const SeriesStore& store = chart.store();
  const std::string csv = (dir / "night.csv").string();
  ASSERT_TRUE(ExportChartCsv(store, csv).ok);
  const std::vector<std::vector<std::string>> rows = testing::CsvRows(csv);
  ASSERT_EQ(rows.size(), size_t(store.sampleCount()) + 1);
  const StoreEpochs epochs(store);
  const SampleTime first = store.sampleTime(0);

  // Dated, the sample after the four lost frames is 0.5 s later than its label says; undated,
  // the labels are all there is to show.
  EXPECT_EQ(store.clockText(48), dated ? "23:20:33.500" : "23:20:33.000");
  for (int64_t i = 1; i < store.sampleCount(); ++i) {
    SCOPED_TRACE(i);
    const SampleTime t = store.sampleTime(i);
    const std::string clock =
        dated ? FormatTimeOfDay(t.msOfDay()) : store.series(PosSeries16).labelText(size_t(i));
    chart.view().moveCursor(double(i), 0);
    const std::optional<CursorReadout> readout = ReadCursor(chart);
    ASSERT_TRUE(readout && readout->time);
    ASSERT_EQ(*readout->time, clock);
    ASSERT_EQ(BottomTickText(chart, i), clock);
    ASSERT_EQ(rows[size_t(i) + 1][1], clock);
    if (dated) {
      const std::string iso = FormatLocalInstant(t.instant());
      ASSERT_EQ(rows[size_t(i) + 1][18], iso);
      ASSERT_EQ(iso.substr(11, 12), clock);
      const CaptionText panel = SampleTimeText(store, i);
      ASSERT_EQ(panel.args.at(0), iso);
      ASSERT_EQ(t.utcUs - first.utcUs, epochs.slotOf(i) * 62'500);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DatedAndNot, OneTimePerSampleTest, ::testing::Bool());

}  // namespace
}  // namespace kalven6::testing
