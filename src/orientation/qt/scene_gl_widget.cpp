/*
 * Draws the arrow scene in an OpenGL widget, with fixed-function calls where the context offers
 * them and with QPainter otherwise. Qt runs initializeGL before the first paintGL, and the pointer
 * it leaves in gl_ decides the path. The mesh is rebuilt from the current pose at every paint.
 */
#include "orientation/qt/scene_gl_widget.h"

#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>

#include "orientation/camera_view.h"
#include "orientation/flat_scene.h"
#include "orientation/qt/scene_painter.h"
#include "orientation/scene_mesh.h"

namespace kalven6 {

// Keeps a reference to the caller's pose, which must outlive the widget. A changed pose shows at
// the next paint, but nothing here requests one.
SceneGlWidget::SceneGlWidget(const ArrowPose& arrow, QWidget* parent)
    : QOpenGLWidget(parent), arrow_(arrow) {}

void SceneGlWidget::initializeGL() {
  // Null when the context cannot supply the 2.1 functions, which sends paintGL to the QPainter
  // branch.
  gl_ = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context());
}

void SceneGlWidget::paintGL() {
  if (gl_) {
    drawWithGl();
  } else {
    QPainter painter(this);
    PaintFlatScene(painter, arrow_, size(), palette().color(QPalette::Window));
  }
}

void SceneGlWidget::drawWithGl() {
  const QColor bg = palette().color(QPalette::Window);
  gl_->glClearColor(bg.redF(), bg.greenF(), bg.blueF(), 1.0f);
  gl_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl_->glEnable(GL_DEPTH_TEST);

  const CameraView camera = SceneCamera(width(), height());
  gl_->glMatrixMode(GL_PROJECTION);
  gl_->glLoadMatrixf(camera.projection.data());
  gl_->glMatrixMode(GL_MODELVIEW);
  gl_->glLoadMatrixf(camera.view.data());

  // The light is placed after the camera so that its position is taken in scene coordinates.
  const Vec3 light = FirstSceneObject(SceneObjectKind::Light).position;
  const GLfloat lightPosition[4] = {light.x, light.y, light.z, 1.0f};
  const GLfloat ambient[4] = {kAmbientLight, kAmbientLight, kAmbientLight, 1.0f};
  gl_->glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  gl_->glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  gl_->glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, kLightSetup.spotCutOffDeg);
  gl_->glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, kLightSetup.constantAttenuation);
  // Needed at every paint, because the line pass at the end of the previous one switched lighting
  // off.
  gl_->glEnable(GL_LIGHTING);
  gl_->glEnable(GL_LIGHT0);
  gl_->glEnable(GL_COLOR_MATERIAL);
  // With lighting on, glColor would otherwise be ignored; this makes it set the ambient and
  // diffuse material.
  gl_->glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  gl_->glShadeModel(GL_SMOOTH);

  const SceneMesh mesh = BuildSceneMesh(arrow_);
  gl_->glBegin(GL_TRIANGLES);
  for (const MeshTriangle& t : mesh.triangles) {
    gl_->glColor3ub(t.colour.r, t.colour.g, t.colour.b);
    for (int i = 0; i < 3; ++i) {
      gl_->glNormal3f(t.normal[i].x, t.normal[i].y, t.normal[i].z);
      gl_->glVertex3f(t.vertex[i].x, t.vertex[i].y, t.vertex[i].z);
    }
  }
  gl_->glEnd();

  // Segments carry no normals; lit, they would be shaded by the last triangle's normal instead of
  // showing their own colour.
  gl_->glDisable(GL_LIGHTING);
  gl_->glBegin(GL_LINES);
  for (const MeshSegment& s : mesh.segments) {
    gl_->glColor3ub(s.colour.r, s.colour.g, s.colour.b);
    gl_->glVertex3f(s.a.x, s.a.y, s.a.z);
    gl_->glVertex3f(s.b.x, s.b.y, s.b.z);
  }
  gl_->glEnd();
}

}  // namespace kalven6
