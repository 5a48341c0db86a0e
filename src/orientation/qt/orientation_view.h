// GLSceneViewer1: the small 3D view whose arrow follows the acceleration vector. The scene is
// drawn by QPainter: an OpenGL surface anywhere in the window would make Qt compose the whole
// window through OpenGL, which on machines without a GPU is a software renderer repainting the
// chart and the logs too. It takes directions as an OrientationSink and repaints on the next frame
// (several directions between two frames cost one drawing). Its design size is the default; it
// grows with its pane and draws the same scene at any size. A turn that moves no point of the arrow
// by a visible fraction of a pixel (a resting wearer's tremor) costs no repaint.
#pragma once

#include <QWidget>

#include "base/orientation_sink.h"
#include "orientation/arrow_direction.h"

namespace kalven6 {

// The viewer's hint: the chart colours of the three acceleration series and the axis mapping.
inline constexpr char kOrientationHint[] = QT_TRANSLATE_NOOP(
    "kalven6::OrientationView", "OpenGL: X-синяя, Y-зеленая, Z-красная; ACC(X,-Z,Y) ");

class OrientationView : public QWidget, public OrientationSink {
  Q_OBJECT
 public:
  explicit OrientationView(QWidget* parent = nullptr);

  void SetArrowDirection(float x, float y, float z) override;

  // The pose for the newest direction, drawn at the next painting if it turned visibly.
  ArrowPose arrowPose() const { return PointArrow(wanted_); }

  QSize sizeHint() const override { return {123, 130}; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Vec3 wanted_ = kInitialArrowPose.direction;  // the newest direction taken
  ArrowPose arrow_ = kInitialArrowPose;        // the pose for wanted_ unless a repaint is due
  ArrowPose drawn_ = kInitialArrowPose;        // the pose of the last painting
  bool repaintDue_ = false;
};

}  // namespace kalven6
