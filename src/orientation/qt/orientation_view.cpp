#include "orientation/qt/orientation_view.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "orientation/flat_scene.h"
#include "orientation/qt/scene_painter.h"

namespace kalven6 {

namespace {

// The hint stays up for a minute while the mouse rests on the view.
constexpr int kHintShowMs = 60000;
// A turn that moves the arrow's outline less than this is not worth a repaint.
constexpr float kVisibleShiftPixels = 0.25f;

}  // namespace

OrientationView::OrientationView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GLSceneViewer1"));
  setToolTip(tr(kOrientationHint));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(64, 64);
  // Every paint covers the whole view.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void OrientationView::SetArrowDirection(float x, float y, float z) {
  wanted_ = {x, y, z};
  // A repaint already asked for draws the newest direction: the thousands of frames a replay
  // passes between two paintings cost a store each, not a pose and a projection each.
  if (repaintDue_) return;
  arrow_ = PointArrow(wanted_);
  if (ArrowShiftPixels(drawn_, arrow_, width(), height()) < kVisibleShiftPixels) return;
  repaintDue_ = true;
  update();
}

bool OrientationView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), toolTip(), this, rect(), kHintShowMs);
    return true;
  }
  return QWidget::event(event);
}

void OrientationView::paintEvent(QPaintEvent*) {
  if (repaintDue_) arrow_ = PointArrow(wanted_);
  repaintDue_ = false;
  QPainter painter(this);
  PaintFlatScene(painter, arrow_, size(), palette().color(QPalette::Window));
  drawn_ = arrow_;
}

}  // namespace kalven6
