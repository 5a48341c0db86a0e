/*
 * Holds the light and dark colour sets, picks one by the palette's base colour and lightens series
 * colours that stand out too little. The contrast is computed from relative luminance, as in the
 * WCAG formula.
 */
#include "chart/qt/chart_colours.h"

#include <algorithm>
#include <cmath>

namespace kalven6 {

namespace {

// Undoes the sRGB transfer curve, which is linear near black and a power above; luminance must be
// summed from linear channels.
double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
  return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

// Lightness (HSL, 0-255) added per step while a series colour is too dark for the background.
constexpr int kLightenStep = 8;

}  // namespace

const ChartColours& LightChartColours() {
  // A function-local static gives the same address at each call, which ChartCanvas relies on to
  // tell whether the set changed.
  static const ChartColours colours{
      QColor(255, 255, 255), QColor(128, 128, 128), QColor(225, 225, 225), QColor(0, 0, 0),
      QColor(0, 0, 0),       QColor(0, 0, 128),     QColor(160, 160, 160), 0.0,
      QColor(200, 0, 160),   QColor(255, 243, 214)};
  return colours;
}

const ChartColours& DarkChartColours() {
  static const ChartColours colours{
      QColor(30, 30, 30),    QColor(150, 150, 150), QColor(72, 72, 72),    QColor(230, 230, 230),
      QColor(240, 240, 240), QColor(130, 180, 255), QColor(110, 110, 110), 3.0,
      QColor(255, 120, 220), QColor(58, 50, 32)};
  return colours;
}

const ChartColours& ChartColoursFor(const QPalette& palette) {
  return palette.color(QPalette::Base).lightness() < 128 ? DarkChartColours() : LightChartColours();
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& colour, const ChartColours& colours) {
  QColor c = colour;
  // A ratio is at least 1, so the light set's limit of 0 leaves the colour as it is. Otherwise
  // lightness goes up by 8 a turn, from 100 to 108 and so on, with hue and saturation carried
  // over. White ends the loop even if the limit was not reached.
  while (ContrastRatio(c, colours.background) < colours.seriesContrast && c.lightness() < 255) {
    const QColor lighter = QColor::fromHsl(c.hslHue(), c.hslSaturation(),
                                           std::min(c.lightness() + kLightenStep, 255), c.alpha());
    c = lighter.toRgb();
  }
  return c;
}

}  // namespace kalven6
