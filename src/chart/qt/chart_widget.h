// `Chart1`: paints the chart core and turns mouse and wheel events into its operations. The chart
// is drawn into a kept image that follows the core at display pace (refresh()), redrawing and
// repainting only the part that changed; the cross cursor and the zoom rectangle are drawn over
// it.
#pragma once

#include <QWidget>
#include <optional>
#include <span>
#include <utility>

#include "chart/chart.h"
#include "chart/chart_keys.h"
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
  QAction* FitToView1 = nullptr;  // also the key F while the chart has the focus
  QAction* FullScreen1 = nullptr;
  // A mark at the cursor's sample, with the text the operator gives (key M while the chart has
  // the focus, and in `PopupMenu1`).
  QAction* AddMark1 = nullptr;
  // The measuring cursors at the cross cursor (also the keys A and B while the chart has the
  // focus), and both taken away.
  QAction* PlaceA1 = nullptr;
  QAction* PlaceB1 = nullptr;
  QAction* ClearAB1 = nullptr;

  // The keys the chart handles itself while it has the focus (besides its menu items' shortcuts),
  // each with what it does (untranslated, context "kalven6::ChartWidget").
  struct Key {
    int key;
    ChartCommand command;
    const char* description;
  };
  static std::span<const Key> keys();

  // Makes this widget pane `pane` of the stacked view (kPaneTable): its left axis fits the
  // pane's visible series in the window, its title shows in the corner, and it has no popup menu
  // (its axis is never set by hand). Zoom and pan act on the shared time window.
  void setPane(int pane);
  // Whether the bottom axis carries the time texts (a pane above others has none).
  void setTimeTexts(bool on) { timeTexts_ = on; }
  // What the widget draws now: the whole chart, or its pane (nothing shown when the pane folded).
  PaneView shown() const;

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
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void moveCursorTo(const QPointF& pos);
  void buildPopupMenu();
  void buildMarkActions();
  void addMarkAtCursor();
  void applyRange(int command);
  ChartGeometry plotGeometry() const;
  void fitToView();
  void buildMeasureItems();
  void run(ChartCommand command);
  void paintMeasureCursors(QPainter& p, const ChartGeometry& g);

  Chart& chart_;
  ChartCanvas canvas_;
  std::optional<QPointF> zoomFrom_;
  QPointF zoomTo_;
  std::optional<double> panFromX_;
  QPointF rightPressAt_;
  // Where the pointer last was over the chart (none once it left): a measuring cursor placed by
  // key or menu goes to the sample there, even when the window or the chart's size changed since.
  std::optional<QPointF> pointer_;
  std::optional<int> pane_;
  bool timeTexts_ = true;
  // The measuring cursors as the last refresh saw them.
  std::pair<std::optional<int64_t>, std::optional<int64_t>> measureShown_;
};

}  // namespace kalven6
