// The orientation scene drawn by fixed-function OpenGL: the mesh of the scene table with the point
// light and the perspective camera. Falls back to the QPainter drawing when the context offers no
// fixed-function pipeline.
#pragma once

#include <QOpenGLWidget>

#include "orientation/arrow_direction.h"

class QOpenGLFunctions_2_1;

namespace kalven6 {

class SceneGlWidget : public QOpenGLWidget {
  Q_OBJECT
 public:
  // Draws the arrow in the pose the owner keeps.
  SceneGlWidget(const ArrowPose& arrow, QWidget* parent);

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  void drawWithGl();

  const ArrowPose& arrow_;
  QOpenGLFunctions_2_1* gl_ = nullptr;
};

}  // namespace kalven6
