/*
 * Clicks the button on a chart of its own and reads back the sample count, the series and the
 * bottom axis; a second click must append to the first run.
 */
#include "simulator/qt/simulator_button.h"

#include <gtest/gtest.h>

#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

TEST(SimulatorButtonTest, AClickFillsFifteenSeriesWithoutTheDevice) {
  testing::TestApplication();
  SampleCount count;
  Chart chart(count);
  SimulatorButton button(chart);
  EXPECT_EQ(button.objectName(), QStringLiteral("Button23"));
  EXPECT_EQ(button.text(), QStringLiteral("Симуляция"));
  button.click();
  EXPECT_EQ(count.GlobalDataLen, 450);
  for (int p = 0; p < kSeriesCount; ++p)
    EXPECT_EQ(chart.store().series(p).count(), p == PosSeries13 ? 0u : 450u)
        << kSeriesTable[p].name;
  EXPECT_EQ(chart.store().series(PosSeries16).y(449), 50000.0);
  EXPECT_LT(chart.store().series(PosSeries1).y(0), 1000.0);
  // The last point, 449, lies inside the starting window, so the axis has not moved.
  EXPECT_EQ(chart.view().bottom(), (AxisRange{0, 480}));
  button.click();
  EXPECT_EQ(count.GlobalDataLen, 900);
}

}  // namespace
}  // namespace kalven6
