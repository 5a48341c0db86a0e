/*
 * Draws a miniature of a series for the legend and describes the same series in words.
 * LegendIcon() only prepares a pixmap and leaves the drawing to PaintLegendPicture(), so the list
 * and any other painter show the same picture.
 */
#include "chart/qt/legend_icon.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include "chart/qt/chart_painter.h"

namespace kalven6 {

QIcon LegendIcon(const SeriesDef& def, const ChartColours& colours) {
  QPixmap pixmap(kLegendIconWidth, kLegendIconHeight);
  pixmap.fill(colours.background);
  QPainter p(&pixmap);
  // A one-pixel frame covers one pixel more than its rectangle's size, so the 24 by 12 pixmap
  // takes a box of 23 by 11.
  PaintLegendPicture(p, pixmap.rect().adjusted(0, 0, -1, -1), def, colours);
  p.end();
  return QIcon(pixmap);
}

void PaintLegendPicture(QPainter& p, const QRect& box, const SeriesDef& def,
                        const ChartColours& colours) {
  const QColor colour = ReadableOn(SeriesColor(def), colours);
  p.save();
  p.setPen(colours.legendFrame);
  p.setBrush(Qt::NoBrush);
  p.drawRect(box);
  // Leaves one clear pixel inside the frame: a 23 by 11 box gives 20 by 8.
  const QRect inside = box.adjusted(2, 2, -1, -1);
  switch (def.kind) {
    case SeriesKind::Line:
      p.fillRect(QRect(inside.left(), inside.center().y() - (def.lineWidth - 1) / 2, inside.width(),
                       def.lineWidth),
                 colour);
      break;
    case SeriesKind::Area:
      p.fillRect(inside.adjusted(0, inside.height() / 3, 0, 0), colour);
      break;
    case SeriesKind::AreaStairs: {
      const int mid = inside.left() + inside.width() / 2;
      p.fillRect(QRect(QPoint(inside.left(), inside.center().y()), QPoint(mid, inside.bottom())),
                 colour);
      // Starts one pixel past the lower step, as overlapping translucent fills would show a darker
      // seam.
      p.fillRect(QRect(QPoint(mid + 1, inside.top()), inside.bottomRight()), colour);
      break;
    }
  }
  p.restore();
}

QString LegendDescription(const SeriesDef& def) {
  // The series' own colour, not the one ReadableOn() adapts to a background.
  const QString colour = QColor(def.r, def.g, def.b).name();
  switch (def.kind) {
    case SeriesKind::Line:
      return QCoreApplication::translate("LegendIcon", "линия, %1, %2 пикс.")
          .arg(colour)
          .arg(def.lineWidth);
    case SeriesKind::Area:
      return QCoreApplication::translate("LegendIcon", "область, %1").arg(colour);
    case SeriesKind::AreaStairs:
      return QCoreApplication::translate("LegendIcon", "ступенчатая область, %1").arg(colour);
  }
  return colour;
}

}  // namespace kalven6
