/*
 * Draws a scored night as a small image with one row per state, stretched over the area, and then
 * brackets the sleep period above it. kBandOrder sets both a state's row in that image and the
 * rectangle HypnogramBand() reports, and Bands() takes the bracket's strip off the top for both,
 * so a label placed by one fits the picture drawn by the other. DominantState() picks what each
 * column shows.
 */
#include "chart/qt/hypnogram_painter.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace kalven6 {

namespace {

// Okabe-Ito orange, reddish purple and blue: relative luminance about 0.43, 0.29 and 0.15, so
// lightness alone tells them apart, and each keeps a contrast of at least 2 on white and 3 on
// the dark chart background.
constexpr QRgb kWake = qRgb(230, 159, 0);
constexpr QRgb kRem = qRgb(204, 121, 167);
constexpr QRgb kSleep = qRgb(0, 114, 178);

// Top to bottom: the bracket's strip, then one band per state.
constexpr std::array<EpochState, 3> kBandOrder = {EpochState::Wake, EpochState::Rem,
                                                  EpochState::Sleep};

// An area 70 high gives a strip of 10 and three bands of 20. Below a height of 14 the strip stays
// at 2, so the bracket keeps some room.
double BracketHeight(const QRectF& area) {
  return std::max(2.0, area.height() / 7.0);
}

QRectF Bands(const QRectF& area) {
  return area.adjusted(0, BracketHeight(area), 0, 0);
}

}  // namespace

QString HypnogramCaption() {
  return QCoreApplication::translate("HypnogramPainter", "Сон");
}

QColor HypnogramColour(EpochState state) {
  switch (state) {
    case EpochState::Wake:
      return QColor(kWake);
    case EpochState::Rem:
      return QColor(kRem);
    case EpochState::Sleep:
      return QColor(kSleep);
    case EpochState::None:
      break;
  }
  return QColor(Qt::transparent);
}

QRectF HypnogramBand(const QRectF& area, EpochState state) {
  const auto at = std::find(kBandOrder.begin(), kBandOrder.end(), state);
  // None has no place in kBandOrder, so it ends here with an empty rectangle.
  if (at == kBandOrder.end()) return {};
  const QRectF bands = Bands(area);
  const double h = bands.height() / double(kBandOrder.size());
  return QRectF(bands.left(), bands.top() + h * double(at - kBandOrder.begin()), bands.width(), h);
}

EpochState DominantState(const NightScore& score, int64_t firstEpoch, int64_t endEpoch) {
  // The states serve as indices, so their values must stay within 0 to 3.
  std::array<int64_t, 4> counts{};  // by EpochState
  const int64_t stored = int64_t(score.states.size());
  // Epochs before the night or past its stored end are skipped, so a caller may ask for a range
  // wider than the score.
  for (int64_t e = std::max<int64_t>(firstEpoch, 0); e < std::min(endEpoch, stored); ++e)
    ++counts[size_t(score.states[size_t(e)])];
  EpochState best = EpochState::None;
  // The order settles ties, since a later state must have strictly more. The second condition lets
  // a state win over None however many blanks there are: 5 blank, 1 REM and 1 sleep give REM.
  for (EpochState state : {EpochState::Rem, EpochState::Wake, EpochState::Sleep})
    if (counts[size_t(state)] > counts[size_t(best)] ||
        (best == EpochState::None && counts[size_t(state)] > 0))
      best = state;
  return best;
}

void PaintHypnogram(QPainter& painter, const QRectF& area, const NightScore& score,
                    int64_t firstEpoch, int64_t endEpoch) {
  const int64_t count = endEpoch - firstEpoch;
  if (count <= 0 || area.isEmpty()) return;
  painter.save();
  // Smoothing would blend neighbouring states into colours that stand for none.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRectF bands = Bands(area);
  const double devicePixels = painter.deviceTransform().mapRect(bands).width();
  // Counted in device pixels, so a dense screen or a printer gets finer columns, but never more
  // than there are epochs: 2880 epochs on 800 pixels make 800 columns, 100 epochs make 100.
  const int columns = int(std::clamp<double>(std::floor(devicePixels), 0.0, double(count)));
  if (columns > 0) {
    // One image row per band, one pixel per column, stretched over the bands.
    QImage rows(columns, int(kBandOrder.size()), QImage::Format_ARGB32_Premultiplied);
    rows.fill(Qt::transparent);
    for (int c = 0; c < columns; ++c) {
      // The integer bounds meet without gap or overlap: 10 epochs in 4 columns split into 0-2,
      // 2-5, 5-7 and 7-10, ends excluded.
      const EpochState state = DominantState(score, firstEpoch + c * count / columns,
                                             firstEpoch + (c + 1) * count / columns);
      const auto row = std::find(kBandOrder.begin(), kBandOrder.end(), state);
      if (row != kBandOrder.end())
        rows.setPixel(c, int(row - kBandOrder.begin()), HypnogramColour(state).rgb());
    }
    painter.drawImage(bands, rows);
  }

  if (score.period) {
    const double perEpoch = area.width() / double(count);
    const auto x = [&](int64_t epoch) {
      return area.left() + double(std::clamp(epoch, firstEpoch, endEpoch) - firstEpoch) * perEpoch;
    };
    // Half the pen's width, so that strokes at the edges stay inside the area.
    const double inset = 0.5 * std::max(painter.pen().widthF(), 1.0);
    const double left = std::max(x(score.period->firstEpoch), area.left() + inset);
    const double right = std::min(x(score.period->endEpoch), area.right() - inset);
    if (left <= right && score.period->endEpoch > firstEpoch &&
        score.period->firstEpoch < endEpoch) {
      painter.setBrush(Qt::NoBrush);
      const double top = area.top() + inset;
      painter.drawLine(QPointF(left, top), QPointF(right, top));
      // A bound outside the painted epochs was pulled to the edge for the line, but gets no tick,
      // which shows that the period runs on.
      for (const auto& [epoch, at] :
           {std::pair{score.period->firstEpoch, left}, std::pair{score.period->endEpoch, right}})
        if (epoch >= firstEpoch && epoch <= endEpoch)
          painter.drawLine(QPointF(at, top), QPointF(at, area.bottom()));
    }
  }
  painter.restore();
}

}  // namespace kalven6
