/*
 * Turns mouse, wheel, key and menu input into operations on the shared Chart and paints the
 * result. Input handlers change the chart first, then emit viewChanged() where the window or an
 * axis may have moved, and call update(). Painting syncs the image kept by canvas_, copies it out
 * and draws the cursors, pane title and zoom rectangle on top, so moving those never dirties the
 * image. A drag lives between press and release in zoomFrom_ or panFromX_, whose being set is also
 * the sign that it is under way. With pane_ set the same code serves one pane of the stacked view.
 */
#include "chart/qt/chart_widget.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "base/qt/caption.h"
#include "base/qt/named_control.h"
#include "chart/chart_marks.h"
#include "chart/interaction.h"
#include "chart/qt/chart_painter.h"
#include "chart/qt/marks_window.h"
#include "chart/stacked_panes.h"
#include "chart/time_window.h"

namespace kalven6 {

namespace {

// A right click that moved less than this opens the popup menu instead of panning.
constexpr int kClickSlopPixels = 3;

// keyPressEvent() searches this table and keys() hands it out, so a row added here both works and
// gets listed. Key_Equal needs no row, as it is turned into Key_Plus before the search.
constexpr ChartWidget::Key kChartKeys[] = {
    {Qt::Key_Left, ChartCommand::EpochBack,
     QT_TRANSLATE_NOOP("kalven6::ChartWidget", "На эпоху (30 с) назад")},
    {Qt::Key_Right, ChartCommand::EpochForward,
     QT_TRANSLATE_NOOP("kalven6::ChartWidget", "На эпоху (30 с) вперёд")},
    {Qt::Key_PageUp, ChartCommand::WindowBack,
     QT_TRANSLATE_NOOP("kalven6::ChartWidget", "На окно (страницу) назад")},
    {Qt::Key_PageDown, ChartCommand::WindowForward,
     QT_TRANSLATE_NOOP("kalven6::ChartWidget", "На окно (страницу) вперёд")},
    {Qt::Key_Home, ChartCommand::ToStart,
     QT_TRANSLATE_NOOP("kalven6::ChartWidget", "К началу данных")},
    {Qt::Key_End, ChartCommand::ToEnd, QT_TRANSLATE_NOOP("kalven6::ChartWidget", "К концу данных")},
    {Qt::Key_Plus, ChartCommand::ZoomIn,
     QT_TRANSLATE_NOOP("kalven6::ChartWidget", "Приблизить вдвое около курсора")},
    {Qt::Key_Minus, ChartCommand::ZoomOut,
     QT_TRANSLATE_NOOP("kalven6::ChartWidget", "Отдалить вдвое около курсора")},
    {Qt::Key_Escape, ChartCommand::LeaveZoom,
     QT_TRANSLATE_NOOP("kalven6::ChartWidget", "Выйти из увеличения")},
    {Qt::Key_Space, ChartCommand::PauseFollowing,
     QT_TRANSLATE_NOOP("kalven6::ChartWidget",
                       "Остановить или продолжить следование за новыми данными")},
};

// A zoom covers only what its rectangle shows, and that is drawn clipped to the plot area.
QPointF ClampToPlot(QPointF p, const QRect& plot) {
  // The far edges are left + width and top + height because QRect::right() and bottom() fall one
  // pixel short. With left 50 and width 400, an x of 470 becomes 450, where right() would give
  // 449.
  return {std::clamp(p.x(), double(plot.left()), double(plot.left() + plot.width())),
          std::clamp(p.y(), double(plot.top()), double(plot.top() + plot.height()))};
}

}  // namespace

ChartWidget::ChartWidget(Chart& chart, QWidget* parent) : QWidget(parent), chart_(chart) {
  setObjectName(QStringLiteral("Chart1"));
  // Without tracking, Qt reports moves only while a button is held, and the cross cursor would
  // stand still between clicks.
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  setMinimumSize(200, 120);
  // The kept image covers every pixel: nothing needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Keeps Qt from raising a context menu by itself: mouseReleaseEvent() opens PopupMenu1, once it
  // knows that the right button clicked and did not drag.
  setContextMenuPolicy(Qt::PreventContextMenu);
  // A click on the chart (or Tab) gives it the keyboard, for its keys.
  setFocusPolicy(Qt::StrongFocus);
  // Has to come first: it creates PopupMenu1, to which the next two calls append their items.
  buildPopupMenu();
  buildMarkActions();
  buildMeasureItems();
}

std::span<const ChartWidget::Key> ChartWidget::keys() {
  return kChartKeys;
}

void ChartWidget::buildMeasureItems() {
  PopupMenu1->addSeparator();
  const struct {
    QAction** action;
    const char* name;
    QString caption;
    int key;
    ChartCommand command;
  } items[] = {
      {&PlaceA1, "PlaceA1", tr("Курсор A здесь"), Qt::Key_A, ChartCommand::PlaceA},
      {&PlaceB1, "PlaceB1", tr("Курсор B здесь"), Qt::Key_B, ChartCommand::PlaceB},
      {&ClearAB1, "ClearAB1", tr("Убрать курсоры A и B"), 0, ChartCommand::ClearAB},
  };
  for (const auto& item : items) {
    QAction* a = PopupMenu1->addAction(item.caption);
    a->setObjectName(QString::fromLatin1(item.name));
    if (item.key != 0) {
      // A widget shortcut works only while a widget that owns the action has the focus. Sitting in
      // the menu is not enough, so the action is added to the chart as well.
      a->setShortcut(QKeySequence(item.key));
      a->setShortcutContext(Qt::WidgetShortcut);
      addAction(a);
    }
    // The command is copied into the lambda because the items table is gone by the time the action
    // fires. Placing A or B first brings the cross cursor to the pointer; with no pointer over the
    // chart the command runs with the cursor where it stands.
    connect(a, &QAction::triggered, this, [this, command = item.command] {
      if (pointer_ && command != ChartCommand::ClearAB) moveCursorTo(*pointer_);
      run(command);
    });
    *item.action = a;
  }
}

// Common end of the chart keys and the measuring items. viewChanged() goes out whatever the
// command did, so a listener must cope with a view that is the same as before.
void ChartWidget::run(ChartCommand command) {
  RunChartCommand(chart_, command);
  emit viewChanged();
  update();
}

void ChartWidget::keyPressEvent(QKeyEvent* event) {
  // "+" and "=" share a key: the zoom needs no Shift.
  const int key = event->key() == Qt::Key_Equal ? int(Qt::Key_Plus) : event->key();
  // The keypad flag is dropped so that the keypad's plus and minus match too. Shift is let through
  // because many layouts need it for "+", while combinations with Ctrl or Alt go on to the base
  // class.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  for (const Key& k : kChartKeys) {
    if (k.key == key && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
      run(k.command);
      event->accept();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void ChartWidget::changeEvent(QEvent* event) {
  // The application's theme changed: the next drawing takes the colours that suit it.
  if (event->type() == QEvent::PaletteChange) update();
  QWidget::changeEvent(event);
}

void ChartWidget::buildPopupMenu() {
  PopupMenu1 = NewNamed<QMenu>("PopupMenu1", this);
  // Pointers to the members let the loop fill the public fields. The index also picks the caption
  // and becomes the YRangeCommand in applyRange(), so this order, the names, kYRangeCaptions and
  // that enumeration must all agree.
  QAction** items[] = {&N2, &N3, &Y1, &Y2, &Y3};
  const char* names[] = {"N2", "N3", "Y1", "Y2", "Y3"};
  for (int i = 0; i < 5; ++i) {
    *items[i] = PopupMenu1->addAction(Caption(kYRangeCaptions[i]));
    (*items[i])->setObjectName(QString::fromLatin1(names[i]));
    connect(*items[i], &QAction::triggered, this, [this, i] { applyRange(i); });
  }
  FitToView1 = PopupMenu1->addAction(tr("Вписать в окно"));
  FitToView1->setObjectName(QStringLiteral("FitToView1"));
  FitToView1->setShortcut(QKeySequence(Qt::Key_F));
  FitToView1->setShortcutContext(Qt::WidgetShortcut);
  addAction(FitToView1);
  connect(FitToView1, &QAction::triggered, this, &ChartWidget::fitToView);
  FullScreen1 = PopupMenu1->addAction(tr("Full Screen"));
  FullScreen1->setObjectName(QStringLiteral("FullScreen1"));
  FullScreen1->setCheckable(true);
  FullScreen1->setShortcut(QKeySequence(Qt::Key_F11));
  FullScreen1->setShortcutContext(Qt::WidgetShortcut);
  addAction(FullScreen1);
}

void ChartWidget::buildMarkActions() {
  PopupMenu1->addSeparator();
  AddMark1 = PopupMenu1->addAction(tr("Поставить метку…"));
  AddMark1->setObjectName(QStringLiteral("AddMark1"));
  AddMark1->setShortcut(QKeySequence(Qt::Key_M));
  AddMark1->setShortcutContext(Qt::WidgetShortcut);
  addAction(AddMark1);
  connect(AddMark1, &QAction::triggered, this, &ChartWidget::addMarkAtCursor);
}

void ChartWidget::addMarkAtCursor() {
  // The sample is fixed before the question opens. The dialog runs its own event loop, in which
  // the cursor or the data may move on, and the mark still belongs where it was asked for.
  const std::optional<int64_t> sample = MarkSampleAtCursor(chart_);
  if (!sample) {
    emit refusedCommand(tr("Метку некуда поставить: на графике нет данных"));
    return;
  }
  // Only a cancelled dialog gives no value; an empty text is an answer and adds a mark without
  // words.
  if (const std::optional<QString> text = MarksWindow::AskText(this, QString())) {
    chart_.store().addMark({*sample, text->toStdString()});
    update();
  }
}

// The pane number counts from zero and indexes kPaneTable unchecked, while the object name counts
// from one: pane 0 is "Pane1". The accessible name is also the title that paintEvent() draws in
// the corner.
void ChartWidget::setPane(int pane) {
  pane_ = pane;
  setObjectName(QStringLiteral("Pane%1").arg(pane + 1));
  setAccessibleName(Caption(kPaneTable[pane].title));
}

PaneView ChartWidget::shown() const {
  if (!pane_) return WholeChart(chart_);
  // When there is no such pane to show, the chart's own left axis stands in, so that
  // plotGeometry() still has an axis to convert with.
  PaneView pane = StackedPane(chart_, *pane_).value_or(PaneView{chart_.view().left(), {}});
  pane.timeTexts = timeTexts_;
  return pane;
}

// Worked out afresh from the current size and view on each call. A geometry kept across a pan,
// zoom or resize would convert pixels by the old window.
ChartGeometry ChartWidget::plotGeometry() const {
  return ChartGeometry::For(rect(), chart_, shown());
}

void ChartWidget::applyRange(int command) {
  // A value here is the reason for refusing: it is passed on, and viewChanged() is not emitted.
  if (const std::optional<std::string> refused = ApplyYRange(chart_, YRangeCommand(command))) {
    emit refusedCommand(QString::fromStdString(*refused));
    return;
  }
  emit viewChanged();
  update();
}

void ChartWidget::fitToView() {
  if (const std::optional<std::string> refused = FitLeftToView(chart_)) {
    emit refusedCommand(QString::fromStdString(*refused));
    return;
  }
  emit viewChanged();
  update();
}

void ChartWidget::refresh() {
  // The colours go in before sync(), so whatever it redraws already suits the current palette.
  canvas_.setColours(ChartColoursFor(palette()));
  const QRegion changed = canvas_.sync(chart_, size(), shown());
  if (!changed.isEmpty()) update(changed);
  const ChartView& view = chart_.view();
  const auto measure =
      std::pair(view.measureCursor(MeasureCursor::A), view.measureCursor(MeasureCursor::B));
  // The measuring cursors moved (a key on another pane, a load): the whole plot shows them anew.
  if (measure != measureShown_) {
    measureShown_ = measure;
    update();
  }
}

// Relies on the clip to the plot that paintEvent() has set: a cursor outside the time window gets
// an x beyond the plot and is simply cut off.
void ChartWidget::paintMeasureCursors(QPainter& p, const ChartGeometry& g) {
  const ChartView& view = chart_.view();
  const std::pair<std::optional<int64_t>, QString> cursors[] = {
      {view.measureCursor(MeasureCursor::A), QStringLiteral("A")},
      {view.measureCursor(MeasureCursor::B), QStringLiteral("B")}};
  p.setPen(QPen(canvas_.colours().cursor, 1, Qt::SolidLine));
  for (const auto& [sample, name] : cursors) {
    if (!sample) continue;
    const double x = g.xToPixel(double(*sample));
    p.drawLine(QPointF(x, g.plot.top()), QPointF(x, g.plot.bottom()));
    // drawText() takes the baseline, so the font's ascent is added to hang the letter below the
    // plot's top edge.
    p.drawText(QPointF(x + 3, g.plot.top() + p.fontMetrics().ascent() + 2), name);
  }
}

void ChartWidget::paintEvent(QPaintEvent* event) {
  // A change the last refresh did not see yet (a resize, an operator's command) is drawn now;
  // what of it lies outside this repaint gets one of its own.
  canvas_.setColours(ChartColoursFor(palette()));
  const QRegion late = canvas_.sync(chart_, size(), shown()).subtracted(event->region());
  if (!late.isEmpty()) update(late);
  QPainter p(this);
  p.drawImage(0, 0, canvas_.image());
  const ChartGeometry g = plotGeometry();
  // From here on everything is cut to the plot, which keeps the cursor lines off the axes and
  // their texts.
  p.setClipRect(g.plot);
  p.setPen(QPen(canvas_.colours().cursor, 1, Qt::DotLine));
  const double cx = g.xToPixel(chart_.view().cursor().XValue);
  const double cy = g.yToPixel(chart_.view().cursor().YValue);
  p.drawLine(QPointF(cx, g.plot.top()), QPointF(cx, g.plot.bottom()));
  // The cursor's height is in the units of the pane the mouse is in.
  if (!pane_ || underMouse()) p.drawLine(QPointF(g.plot.left(), cy), QPointF(g.plot.right(), cy));
  paintMeasureCursors(p, g);
  if (pane_) {
    // The title on a veil of the background, so a line passing under it does not hide it.
    const QRect title = p.fontMetrics()
                            .boundingRect(g.plot.adjusted(6, 2, -6, -2),
                                          Qt::AlignLeft | Qt::AlignTop, accessibleName())
                            .adjusted(-3, 0, 3, 0);
    QColor veil = canvas_.colours().background;
    veil.setAlpha(200);
    p.fillRect(title, veil);
    p.setPen(canvas_.colours().text);
    p.drawText(title, Qt::AlignCenter, accessibleName());
  }
  if (zoomFrom_) {
    p.setPen(QPen(canvas_.colours().zoom, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The width or height is negative after a drag to the left or upwards; normalized() sorts the
    // corners before drawing. Where only time is zoomed, the rectangle spans the plot's full
    // height to show that the vertical range does not count.
    QRectF r(*zoomFrom_, zoomTo_);
    if (!DragZoomsY(chart_.view().mode()) || pane_)
      r = QRectF(r.left(), g.plot.top(), r.width(), g.plot.height());
    p.drawRect(r.normalized());
  }
}

void ChartWidget::moveCursorTo(const QPointF& pos) {
  pointer_ = pos;
  // pointer_ is recorded above even when the cursor does not follow the mouse; only the cursor and
  // the readout stay as they are.
  if (!chart_.view().cursor().followsMouse) return;
  const ChartGeometry g = plotGeometry();
  chart_.view().moveCursor(g.pixelToX(pos.x()), g.pixelToY(pos.y()));
  if (const std::optional<CursorReadout> r = ReadCursor(chart_)) emit readoutChanged(*r);
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
  // Comes before MousePress(), which is given the chart but no position and so can learn the place
  // only from the chart's cursor.
  moveCursorTo(event->position());
  MousePress(chart_);
  if (event->button() == Qt::LeftButton && DragZoomAllowed(chart_.view().mode())) {
    zoomFrom_ = event->position();
    zoomTo_ = event->position();
  } else if (event->button() == Qt::RightButton) {
    // panFromX_ moves along with the drag, while rightPressAt_ keeps the starting point for
    // telling a click from a drag on release.
    panFromX_ = event->position().x();
    rightPressAt_ = event->position();
  }
  update();
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
  moveCursorTo(event->position());
  if (zoomFrom_) zoomTo_ = event->position();
  if (panFromX_) {
    const ChartGeometry g = plotGeometry();
    // Pans by the step since the last event. Dragging from x 300 to 280 at 5 samples per pixel
    // gives 20 * 5 = 100 samples forward, so the curve follows the hand.
    Pan(chart_, (*panFromX_ - event->position().x()) * g.samplesPerPixel());
    // The next step is measured from here; otherwise the distance already panned would be counted
    // again.
    panFromX_ = event->position().x();
    emit viewChanged();
  }
  update();
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
  moveCursorTo(event->position());
  // Taken before any zoom below, so both corners are converted by the window the rectangle was
  // drawn in, and MouseRelease() gets that same left axis.
  const ChartGeometry g = plotGeometry();
  if (event->button() == Qt::LeftButton && zoomFrom_) {
    const QPointF from = ClampToPlot(*zoomFrom_, g.plot);
    const QPointF to = ClampToPlot(event->position(), g.plot);
    // Cleared before the zoom is tried, so the rectangle disappears even when DragZoom() changes
    // nothing.
    zoomFrom_.reset();
    // A pane zooms the shared time window only: the chart's own left axis stays.
    const double y0 = pane_ ? chart_.view().left().max : g.pixelToY(from.y());
    const double y1 = pane_ ? chart_.view().left().min : g.pixelToY(to.y());
    // The pixel width keeps its sign: a drag from x 400 to 250 passes -150.
    if (DragZoom(chart_, g.pixelToX(from.x()), y0, g.pixelToX(to.x()), y1, int(to.x() - from.x())))
      emit viewChanged();
  }
  // Both directions add up: 1 pixel across and 1 down make 2, still a click, while 2 and 1 make 3
  // and count as a drag.
  const bool rightClick = event->button() == Qt::RightButton &&
                          (event->position() - rightPressAt_).manhattanLength() < kClickSlopPixels;
  if (event->button() == Qt::RightButton) panFromX_.reset();
  // "Move" and "Scale" are steps of the undo history; other modes change no points.
  chart_.history().record(kCursorModeCaptions[size_t(chart_.view().mode())],
                          [this, &g] { MouseRelease(chart_, g.left); });
  update();
  if (rightClick && !pane_) PopupMenu1->popup(event->globalPosition().toPoint());
}

void ChartWidget::leaveEvent(QEvent* event) {
  // With the pointer gone, the keys A and B use the cross cursor where it was left and not a stale
  // mouse position.
  pointer_.reset();
  QWidget::leaveEvent(event);
}

void ChartWidget::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // A purely sideways scroll has no vertical part and must not be taken for a step in the negative
  // direction.
  if (delta == 0) return;
  // Only the sign counts: an event of 120 and one of 15 each scroll by one call.
  WheelScroll(chart_, delta > 0);
  emit viewChanged();
  update();
  event->accept();
}

}  // namespace kalven6
