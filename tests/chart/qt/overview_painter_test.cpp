// What each strip shows in a pixel column that holds several epochs: movement if any epoch of it
// moves, a gap mark if any has missing samples, the most common position's colour, the REM scale,
// and a mark's tick across the strips.
#include "chart/qt/overview_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

// 90 epochs painted 30 pixels wide: three epochs a column, in three groups of ten columns.
// Group A (columns 0-9): the middle epoch of each column moves; positions +Z, +Z, -X.
// Group B (10-19): the middle epoch of each column misses its last 100 samples; -X, -X, +Z.
// Group C (20-29): still, +Y, the REM indicator ten times as high.
constexpr int kEpochs = 90;
constexpr int kWidth = 30;
constexpr int kStrip = 10;  // five strips of 10 pixel rows

NightEpochs Table() {
  NightEpochs epochs;
  int64_t sample = 0;
  for (int64_t k = 0; k < kEpochs; ++k) {
    const int64_t group = k / 30, third = k % 3;
    BodyPosition p = BodyPosition::PlusY;
    if (group == 0) p = third == 2 ? BodyPosition::MinusX : BodyPosition::PlusZ;
    if (group == 1) p = third == 2 ? BodyPosition::PlusZ : BodyPosition::MinusX;
    const double x = p == BodyPosition::MinusX ? -8000 : 0;
    const double y = p == BodyPosition::PlusY ? 8000 : 0;
    const double z = p == BodyPosition::PlusZ ? 8000 : 0;
    const int64_t present = group == 1 && third == 1 ? kEpochSlots - 100 : kEpochSlots;
    for (int64_t s = 0; s < present; ++s)
      epochs.Add({kEpochSlots * k + s, sample++, group == 0 && third == 1,
                  group == 2 ? 100.0 : 10.0, x, y, z});
  }
  return epochs;
}

class OverviewPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    picture_.epochs = &table_;
    picture_.endEpoch = kEpochs;
    picture_.stripNames = false;
    picture_.markEpochs = {75};  // column 25
    image_.fill(Qt::magenta);
    QPainter painter(&image_);
    PaintOverview(painter, QRectF(image_.rect()), picture_);
  }
  QRgb At(int column, OverviewStrip strip) const {
    return image_.pixel(column, kStrip * int(strip) + kStrip / 2);
  }

  NightEpochs table_ = Table();
  OverviewPicture picture_;
  QImage image_{kWidth, kOverviewStripCount* kStrip, QImage::Format_RGB32};
};

TEST_F(OverviewPainterTest, ColumnsSumUpTheirEpochs) {
  const QRgb background = LightChartColours().background.rgb();
  struct Row {
    int column;
    bool moving, gap;
    BodyPosition position;
  };
  for (const Row& row :
       {Row{5, true, false, BodyPosition::PlusZ}, Row{15, false, true, BodyPosition::MinusX},
        Row{22, false, false, BodyPosition::PlusY}}) {
    SCOPED_TRACE(row.column);
    EXPECT_EQ(At(row.column, OverviewStrip::Movement) != background, row.moving);
    EXPECT_EQ(At(row.column, OverviewStrip::Gaps) != background, row.gap);
    EXPECT_EQ(At(row.column, OverviewStrip::Position), OverviewPositionColour(row.position).rgb());
  }
  // A moving column is full height: every epoch's share is taken at its most.
  EXPECT_NE(image_.pixel(5, 1), background);
  // The REM scale rises with the mean.
  const QColor low(At(5, OverviewStrip::Rem)), high(At(22, OverviewStrip::Rem));
  EXPECT_NE(low.rgb(), background);
  EXPECT_LT(high.lightness(), low.lightness());
}

TEST_F(OverviewPainterTest, MarkIsATickAcrossEveryStrip) {
  const QRgb text = LightChartColours().text.rgb();
  for (int s = 0; s < kOverviewStripCount; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(At(25, OverviewStrip(s)), text);
    EXPECT_NE(At(24, OverviewStrip(s)), text);
  }
}

TEST_F(OverviewPainterTest, StripNamesTakeTheirRoomAtTheLeft) {
  picture_.stripNames = true;
  QImage wide(400, 100, QImage::Format_RGB32);
  QPainter painter(&wide);
  const QRectF epochs = OverviewEpochsArea(QRectF(wide.rect()), picture_,
                                           QFontMetricsF(painter.font(), painter.device()));
  EXPECT_GT(epochs.left(), 0.0);
  EXPECT_EQ(epochs.right(), wide.rect().right() + 1);
  PaintOverview(painter, QRectF(wide.rect()), picture_);
  const int y = int(OverviewStripArea(QRectF(wide.rect()), OverviewStrip::Position).center().y());
  EXPECT_EQ(wide.pixel(int(epochs.left()) - 1, y), LightChartColours().background.rgb());
  EXPECT_EQ(wide.pixel(int(epochs.left()) + 3, y),
            OverviewPositionColour(BodyPosition::PlusZ).rgb());
}

}  // namespace
}  // namespace kalven6
