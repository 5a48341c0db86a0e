// GLSceneViewer1: the small 3D view whose arrow follows the acceleration vector. It takes
// directions as an OrientationSink and repaints on the next frame (several directions between two
// frames cost one drawing). OpenGL draws the scene where the platform offers it; otherwise the same
// scene is painted by QPainter.
#pragma once

#include <QWidget>

#include "base/orientation_sink.h"
#include "orientation/arrow_direction.h"

namespace kalven6 {

class SceneGlWidget;

// The viewer's hint: the chart colours of the three acceleration series and the axis mapping.
inline constexpr char kOrientationHint[] = "OpenGL: X-синяя, Y-зеленая, Z-красная; ACC(X,-Z,Y) ";

class OrientationView : public QWidget, public OrientationSink {
  Q_OBJECT
 public:
  explicit OrientationView(QWidget* parent = nullptr);

  void SetArrowDirection(float x, float y, float z) override;

  const ArrowPose& arrowPose() const { return arrow_; }
  // Whether the scene is drawn by OpenGL (false: by QPainter).
  bool usesOpenGl() const { return gl_ != nullptr; }

  QSize sizeHint() const override { return {123, 130}; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  ArrowPose arrow_ = kInitialArrowPose;
  SceneGlWidget* gl_ = nullptr;
};

}  // namespace kalven6
