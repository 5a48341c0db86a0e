#include "orientation/qt/orientation_view.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include "orientation/qt/scene_gl_widget.h"
#include "orientation/qt/scene_painter.h"

namespace kalven6 {

namespace {

// The hint stays up for a minute while the mouse rests on the view.
constexpr int kHintShowMs = 60000;

// OpenGL is used only on a real display where a context can be made; the offscreen platform
// (tests, headless runs) paints with QPainter.
bool OpenGlUsable() {
  if (QGuiApplication::platformName() == QStringLiteral("offscreen")) return false;
  QOpenGLContext probe;
  return probe.create();
}

}  // namespace

OrientationView::OrientationView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GLSceneViewer1"));
  setToolTip(QString::fromUtf8(kOrientationHint));
  // Keeps its design size in the window's layouts; any other size draws the same scene.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setMinimumSize(64, 64);
  if (OpenGlUsable()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    gl_ = new SceneGlWidget(arrow_, this);
    gl_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(gl_);
  }
}

void OrientationView::SetArrowDirection(float x, float y, float z) {
  arrow_ = PointArrow({x, y, z});
  if (gl_) {
    gl_->update();
  } else {
    update();
  }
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
  if (gl_) return;
  QPainter painter(this);
  PaintFlatScene(painter, arrow_, size(), palette().color(QPalette::Window));
}

}  // namespace kalven6
