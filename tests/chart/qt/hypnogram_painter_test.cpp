// The hypnogram paints each state in its band and shade, leaves empty epochs blank, brackets the
// sleep period, and sums a column of many epochs up to the state most of them hold.
#include "chart/qt/hypnogram_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "chart/qt/chart_colours.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

constexpr QRgb kBackground = qRgb(255, 0, 255);
constexpr QRgb kPen = qRgb(0, 0, 0);

// `perState` epochs each of: none, wake, sleep, rem, sleep, wake; the sleep period holds the
// middle four runs.
NightScore Score(int64_t perState) {
  NightScore score;
  for (EpochState state : {EpochState::None, EpochState::Wake, EpochState::Sleep, EpochState::Rem,
                           EpochState::Sleep, EpochState::Wake})
    score.states.insert(score.states.end(), size_t(perState), state);
  score.period = EpochRange{perState, 5 * perState};
  return score;
}

QImage Painted(const NightScore& score, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kBackground);
  QPainter painter(&image);
  painter.setPen(QPen(QColor(kPen), 0));
  PaintHypnogram(painter, QRectF(image.rect()), score, 0, int64_t(score.states.size()));
  return image;
}

// The colour in the middle of `state`'s band at column x.
QRgb InBand(const QImage& image, int x, EpochState state) {
  const QRectF band = HypnogramBand(QRectF(image.rect()), state);
  return image.pixel(x, int(band.center().y()));
}

TEST(HypnogramPainterTest, StatesInTheirBandsAndTheSleepPeriodBracketed) {
  testing::TestApplication();
  const QImage image = Painted(Score(10), 60, 42);  // one epoch a column
  struct Row {
    int column;
    EpochState state;
  };
  for (const Row& row : {Row{15, EpochState::Wake}, Row{25, EpochState::Sleep},
                         Row{35, EpochState::Rem}, Row{45, EpochState::Sleep}}) {
    SCOPED_TRACE(row.column);
    for (EpochState band : {EpochState::Wake, EpochState::Rem, EpochState::Sleep})
      EXPECT_EQ(InBand(image, row.column, band),
                band == row.state ? HypnogramColour(row.state).rgb() : kBackground);
  }
  // Three shades apart in lightness too, and each readable on the light and the dark background.
  using S = EpochState;
  for (const auto& [a, b] : {std::pair{S::Wake, S::Rem}, {S::Rem, S::Sleep}, {S::Wake, S::Sleep}})
    EXPECT_GT(ContrastRatio(HypnogramColour(a), HypnogramColour(b)), 1.3);
  for (S state : {S::Wake, S::Rem, S::Sleep})
    for (const ChartColours* colours : {&LightChartColours(), &DarkChartColours()})
      EXPECT_GE(ContrastRatio(HypnogramColour(state), colours->background), 2.0);
  // Empty epochs stay blank.
  for (EpochState band : {EpochState::Wake, EpochState::Rem, EpochState::Sleep})
    EXPECT_EQ(InBand(image, 5, band), kBackground);
  // The bracket: along the top over the sleep period only, ticks down at epochs 10 and 50.
  EXPECT_EQ(image.pixel(30, 0), kPen);
  EXPECT_EQ(image.pixel(5, 0), kBackground);
  EXPECT_EQ(image.pixel(55, 0), kBackground);
  EXPECT_EQ(InBand(image, 10, EpochState::Sleep), kPen);
  EXPECT_EQ(InBand(image, 50, EpochState::Sleep), kPen);
}

TEST(HypnogramPainterTest, AColumnOfManyEpochsShowsTheStateMostHold) {
  testing::TestApplication();
  const NightScore score = Score(10'000);  // a week's worth of epochs and more in 60 columns
  const QImage image = Painted(score, 60, 42);
  EXPECT_EQ(InBand(image, 35, EpochState::Rem), HypnogramColour(EpochState::Rem).rgb());
  EXPECT_EQ(InBand(image, 25, EpochState::Sleep), HypnogramColour(EpochState::Sleep).rgb());

  struct Case {
    std::vector<EpochState> states;
    EpochState dominant;
  };
  using S = EpochState;
  for (const Case& c :
       {Case{{S::None, S::None, S::Sleep}, S::Sleep}, Case{{S::Sleep, S::Sleep, S::Rem}, S::Sleep},
        Case{{S::Sleep, S::Rem}, S::Rem}, Case{{S::Wake, S::Sleep}, S::Wake},
        Case{{S::None, S::None}, S::None}}) {
    NightScore column;
    column.states = c.states;
    EXPECT_EQ(DominantState(column, 0, int64_t(c.states.size())), c.dominant);
  }
}

}  // namespace
}  // namespace kalven6
