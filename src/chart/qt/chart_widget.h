// `Chart1`: paints the chart core and turns mouse and wheel events into its operations. The chart
// is drawn into a kept image that follows the core at display pace (refresh()), redrawing and
// repainting only the part that changed; the cross cursor and the zoom rectangle are drawn over
// it.
#pragma once

#include <QWidget>
#include <optional>

#include "chart/chart.h"
#include "chart/cursor_readout.h"
#include "chart/qt/chart_canvas.h"

class QMenu;
class QAction;

namespace kalven6 {

class ChartWidget : public QWidget {
  Q_OBJECT
 public:
  ChartWidget(Chart& chart, QWidget* parent = nullptr);

  Chart& chart() { return chart_; }

  // `PopupMenu1` and its items.
  QMenu* PopupMenu1 = nullptr;
  QAction* N2 = nullptr;
  QAction* N3 = nullptr;
  QAction* Y1 = nullptr;
  QAction* Y2 = nullptr;
  QAction* Y3 = nullptr;
  QAction* FullScreen1 = nullptr;

  // Brings the kept image up to date and repaints what changed; call at display pace.
  void refresh();
  // How many times the chart was drawn (at most once per refresh), wholly or in part.
  int renderCount() const { return canvas_.renderCount(); }
  int fullRenderCount() const { return canvas_.fullRenderCount(); }

 signals:
  void readoutChanged(const kalven6::CursorReadout& readout);
  // The operator changed the window or the axes (wheel, zoom, pan, range commands).
  void viewChanged();
  // The operator's command was refused; `reason` says why.
  void refusedCommand(const QString& reason);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void moveCursorTo(const QPointF& pos);
  void buildPopupMenu();
  void applyRange(int command);

  Chart& chart_;
  ChartCanvas canvas_;
  std::optional<QPointF> zoomFrom_;
  QPointF zoomTo_;
  std::optional<double> panFromX_;
  QPointF rightPressAt_;
};

}  // namespace kalven6
