// A replayed emulator night with a reconnection in it: the filters' start-up transient, after the
// start and again after the reconnection, shows in the series but stays out of the epochs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/settling_ranges.h"
#include "chart/store_epochs.h"
#include "chartfile/chart_file.h"
#include "e2e/programs.h"
#include "signal/settling.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;
using testing::RunProcess;

constexpr int64_t kBeforeS = 600;  // 20 epochs, then the reconnection
constexpr int64_t kAfterS = 300;

// Ten minutes of one device, then five of a device that came back after a reset, in the capture
// of the port's next opening eight seconds later: its frames are numbered from 1 again and its
// wearer lies otherwise.
std::vector<std::string> WriteNight(const std::filesystem::path& dir) {
  const std::string before = dir / "before.bin", after = dir / "after.bin";
  const auto first =
      RunProcess(kEmulator, {"--write-capture", before, "--duration", std::to_string(kBeforeS),
                             "--start", "2026-12-16T22:30:00+01:00"});
  EXPECT_EQ(first.exitCode, 0) << first.errors;
  // The port opened again eight seconds after the first stream ended.
  const auto second =
      RunProcess(kEmulator, {"--write-capture", after, "--duration", std::to_string(kAfterS),
                             "--seed", "7", "--start", "2026-12-16T22:40:08+01:00"});
  EXPECT_EQ(second.exitCode, 0) << second.errors;
  return {before, after};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

TEST(SettlingReplayTest, TheEpochsAfterTheStartAndAReconnectionCarryNoTransient) {
  const std::filesystem::path dir = testing::FreshDirectory("settling_replay");
  std::vector<std::string> args = WriteNight(dir);
  const std::string tee = dir / "night.tee";
  args.insert(args.end(), {"--tee", tee});
  const auto replay = RunProcess(kReplay, args);
  ASSERT_EQ(replay.exitCode, 0) << replay.errors;
  SampleCount count;
  Chart chart(count);
  ASSERT_TRUE(ImportChartFile(chart, tee).ok);
  const SeriesStore& store = chart.store();

  // The reconnection: the one break in the frame sequence, frames lost for seconds.
  ASSERT_EQ(store.gaps().size(), 1u);
  const int64_t back = store.gaps()[0].sample;
  ASSERT_EQ(back, kBeforeS * 16);
  ASSERT_TRUE(RestartsStream(store.gaps()[0]));

  // The series carry the transient: a false movement after either start, and after the first a
  // REM indicator well above the night's.
  const ChartSeries& rem = store.series(PosSeries12);
  const ChartSeries& movement = store.series(PosSeries15);
  const auto remPeak = [&](int64_t from) {
    double most = 0.0;
    for (int64_t i = from; i < from + kSettlingSamples; ++i)
      most = std::max(most, rem.y(size_t(i)));
    return most;
  };
  const auto moving = [&](int64_t from) {
    int n = 0;
    for (int64_t i = from; i < from + kSettlingSamples; ++i) n += movement.y(size_t(i)) != 0.0;
    return n;
  };
  const NightEpochs epochs = EpochsOf(store);
  const std::vector<Epoch>& all = epochs.epochs();
  std::vector<double> settledMeans;
  for (const Epoch& e : all)
    if (e.settling == 0) settledMeans.push_back(e.remMean());
  const double typical = Median(settledMeans);
  EXPECT_GT(moving(0), 0);
  EXPECT_GT(moving(back), 0);
  EXPECT_GT(remPeak(0), 5 * typical);

  // Epoch 0 tells only its settled samples; the reconnection's epoch, all settling, tells
  // nothing; the next only its settled samples. What they tell is the wearer's.
  const Epoch& first = all[0];
  EXPECT_EQ(first.settling, kSettlingSamples);
  EXPECT_EQ(first.remSamples, kEpochSlots - kSettlingSamples);
  const int64_t restart = StoreEpochs(store).slotOf(back) / kEpochSlots;
  const Epoch& restarted = all[size_t(restart)];
  EXPECT_EQ(restarted.settling, restarted.samples);
  EXPECT_EQ(restarted.movementSamples, 0);
  EXPECT_EQ(restarted.remSamples, 0);
  EXPECT_EQ(restarted.position(), BodyPosition::Unknown);
  const Epoch& next = all[size_t(restart + 1)];
  EXPECT_GT(next.settling, 0);
  for (const Epoch* e : {&first, &next}) {
    EXPECT_EQ(e->moving, 0) << "epoch " << e->index;
    EXPECT_LT(e->remMean(), 2 * typical) << "epoch " << e->index;
  }
}

}  // namespace
}  // namespace kalven6
