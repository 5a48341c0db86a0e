#include "chartfile/epoch_csv.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "chart/store_epochs.h"
#include "chartfile/csv_rows.h"
#include "chartfile/slept_night.h"

namespace kalven6 {
namespace {

// A whole epoch, one within a gap and one whose only sample was settling: numbers in their
// shortest exact form, the measures an epoch cannot tell left empty (never 0); the scoring's
// sleep period and state last, the state empty for an epoch without samples.
TEST(EpochCsvTest, RowsWriteEveryMeasureAndLeaveUnknownOnesEmpty) {
  NightEpochs night;
  for (int64_t slot = 0; slot < 480; ++slot) {
    EpochInput in;
    in.slot = slot;
    in.sample = slot;
    in.moving = slot < 48;
    in.rem = slot < 3 ? 0.5 : 0.25;
    in.z = -900.0;
    night.Add(in);
  }
  EpochInput late;
  late.slot = 1440;
  late.sample = 480;
  late.moving = true;
  late.rem = 5000.0;
  late.z = 900.0;
  late.settling = true;
  night.Add(late);

  NightScore score;
  score.period = EpochRange{0, 1};
  score.states = {EpochState::Rem, EpochState::None, EpochState::None, EpochState::Wake};

  std::string text;
  AppendEpochCsvHeader(text);
  const std::vector<Epoch>& e = night.epochs();
  ASSERT_EQ(e.size(), 4u);
  AppendEpochCsvRow(text, e[0], LocalInstant{1797465580000, 3600}, score);
  AppendEpochCsvRow(text, e[2], std::nullopt, score);
  AppendEpochCsvRow(text, e[3], std::nullopt, score);
  PositionNames names;
  names[size_t(BodyPosition::MinusZ)] = "лицом вниз, \"ничком\"";
  AppendEpochCsvRow(text, e[0], std::nullopt, score, names);
  EXPECT_EQ(text,
            "start,samples,coverage,movement,rem_mean,rem_max,position,inactive,epoch,"
            "moving_bouts,position_name,period,state\n"
            "2026-12-17T00:59:40.000+01:00,480,1,0.1,0.2515625,0.5,'-Z,0,0,1,\"'-Z\",1,rem\n"
            ",0,0,,,,,0,2,0,,0,\n"
            ",1,0.0020833333333333333,,,,,0,3,0,,0,wake\n"
            ",480,1,0.1,0.2515625,0.5,'-Z,0,0,1,\"лицом вниз, \"\"ничком\"\"\",1,rem\n");
}

// A position begins with "+" or "-", a text a spreadsheet would take for a formula: it is written
// behind an apostrophe.
TEST(EpochCsvTest, APositionIsWrittenAsText) {
  const struct {
    double x, z;
    const char* cell;
  } cases[] = {{900.0, 0.0, ",'+X,"}, {0.0, -900.0, ",'-Z,"}};
  for (const auto& c : cases) {
    NightEpochs night;
    EpochInput in;
    in.x = c.x;
    in.z = c.z;
    night.Add(in);
    std::string row;
    AppendEpochCsvRow(row, night.epochs().front(), std::nullopt, ScoreNight(night));
    EXPECT_NE(row.find(c.cell), std::string::npos) << row;
  }
}

// A chart's table written whole: the epochs of the sleep period say so, and each its state as the
// night's scoring found it.
TEST(EpochCsvTest, TheTableTellsTheSleepPeriodAndTheStates) {
  SampleCount count;
  SeriesStore store(count);
  testing::FillSleptNight(store, std::nullopt);
  const NightEpochs epochs = EpochsOf(store);
  const std::string path = ::testing::TempDir() + "epoch_csv_states.csv";
  const ChartFileResult written = ExportEpochCsv(store, epochs, ScoreNight(epochs), path);
  ASSERT_TRUE(written.ok) << written.message;
  const std::vector<std::vector<std::string>> rows = testing::CsvRows(path);
  std::remove(path.c_str());
  ASSERT_EQ(rows.size(), 121u);
  EXPECT_EQ(rows[0][11], "period");
  EXPECT_EQ(rows[0][12], "state");
  for (int64_t e = 0; e < 120; ++e) {
    const std::vector<std::string>& row = rows[size_t(e) + 1];
    ASSERT_EQ(row.size(), 13u);
    const bool inPeriod = e >= 21 && e < 100;
    const char* state = !inPeriod || e == 60 || e == 61 ? "wake"
                        : e >= 80 && e < 88             ? "rem"
                                                        : "sleep";
    EXPECT_EQ(row[11], inPeriod ? "1" : "0") << e;
    EXPECT_EQ(row[12], state) << e;
  }
}

}  // namespace
}  // namespace kalven6
