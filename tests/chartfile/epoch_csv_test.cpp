#include "chartfile/epoch_csv.h"

#include <gtest/gtest.h>

namespace kalven6 {
namespace {

// A whole epoch, one within a gap and one whose only sample was settling: numbers in their
// shortest exact form, the measures an epoch cannot tell left empty (never 0).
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

  std::string text;
  AppendEpochCsvHeader(text);
  const std::vector<Epoch>& e = night.epochs();
  ASSERT_EQ(e.size(), 4u);
  AppendEpochCsvRow(text, e[0], LocalInstant{1797465580000, 3600});
  AppendEpochCsvRow(text, e[2], std::nullopt);
  AppendEpochCsvRow(text, e[3], std::nullopt);
  PositionNames names;
  names[size_t(BodyPosition::MinusZ)] = "лицом вниз, \"ничком\"";
  AppendEpochCsvRow(text, e[0], std::nullopt, names);
  EXPECT_EQ(text,
            "start,samples,coverage,movement,rem_mean,rem_max,position,inactive,epoch,"
            "moving_bouts,position_name\n"
            "2026-12-17T00:59:40.000+01:00,480,1,0.1,0.2515625,0.5,'-Z,0,0,1,\"'-Z\"\n"
            ",0,0,,,,,0,2,0,\n"
            ",1,0.0020833333333333333,,,,,0,3,0,\n"
            ",480,1,0.1,0.2515625,0.5,'-Z,0,0,1,\"лицом вниз, \"\"ничком\"\"\"\n");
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
    AppendEpochCsvRow(row, night.epochs().front(), std::nullopt);
    EXPECT_NE(row.find(c.cell), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace kalven6
