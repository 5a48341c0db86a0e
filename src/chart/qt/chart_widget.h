// `Chart1`: paints the chart core and turns mouse and wheel events into its operations. The series
// are rendered into a cached image that is redrawn only when the data or the view changed (checked
// at display pace by refresh()); the cross cursor and the zoom rectangle are drawn over it.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <optional>

#include "chart/chart.h"
#include "chart/cursor_readout.h"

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

  // Schedules a repaint when the chart changed since the last one; call at display pace.
  void refresh();
  // How many times the series were rendered (each at most once per refresh).
  int renderCount() const { return renderCount_; }

 signals:
  void readoutChanged(const kalven6::CursorReadout& readout);
  // The operator changed the window or the axes (wheel, zoom, pan, range commands).
  void viewChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // What the cached image shows; a different key means it must be rendered again.
  struct ViewKey {
    uint64_t dataRevision = ~uint64_t{0};
    AxisRange bottom, left;
    std::array<bool, kSeriesCount> visible{};
    QSize size;
    bool operator==(const ViewKey&) const = default;
  };
  ViewKey currentKey() const;
  void moveCursorTo(const QPointF& pos);
  void buildPopupMenu();
  void applyRange(int command);

  Chart& chart_;
  QImage cache_;
  ViewKey cachedKey_;
  int renderCount_ = 0;
  std::optional<QPointF> zoomFrom_;
  QPointF zoomTo_;
  std::optional<double> panFromX_;
  QPointF rightPressAt_;
};

}  // namespace kalven6
