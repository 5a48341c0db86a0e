/*
 * Drives the orientation view both inside the main window and on its own, and judges it by its
 * pose and its pixels. Directions come in through SetArrowDirection or through a sample frame
 * handed to the station's pipeline; the tests then read arrowPose() or grab an image and project
 * scene points into it with the scene camera. A TestApplication is set up before any widget is
 * built. Pixel checks compare against the window palette colour, so they tell whether something is
 * drawn at a point, not what.
 */
#include "orientation/qt/orientation_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>

#include "orientation/camera_view.h"
#include "shell/qt/main_form.h"
#include "signal/sample_frame.h"
#include "support/qt/named_child.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // False passes the event on, so the widget still paints while being counted.
    return false;
  }
};

// Whether the pixel where a scene point lands differs from the background.
bool DrawnAt(const QImage& image, const QColor& background, Vec3 point) {
  // The camera is built from the image's own size, so the image has to be a grab of the whole view
  // for the point to land on its pixel.
  const auto at = ProjectToViewer(SceneCamera(image.width(), image.height()), point, image.width(),
                                  image.height());
  // A point that has no projection counts as not drawn.
  return at && image.pixelColor(int(at->at.x), int(at->at.y)) != background;
}

TEST(OrientationView, SitsOnTheMainWindowWithItsHint) {
  testing::TestApplication();
  TForm1 form{LaunchOptions{}};
  form.setClosePauseMs(0);
  OrientationView* view = testing::Named<OrientationView>(form, "GLSceneViewer1");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(form.isAncestorOf(view));
  EXPECT_EQ(view->objectName(), QStringLiteral("GLSceneViewer1"));
  EXPECT_EQ(view->toolTip(), QStringLiteral("OpenGL: X-синяя, Y-зеленая, Z-красная; ACC(X,-Z,Y) "));
  EXPECT_EQ(view->sizeHint(), QSize(123, 130));
}

TEST(OrientationView, ArrowFollowsDirectionsInTheDrawing) {
  testing::TestApplication();
  TForm1 form{LaunchOptions{}};
  form.setClosePauseMs(0);
  form.show();
  OrientationView& view = *testing::Named<OrientationView>(form, "GLSceneViewer1");
  OrientationSink& sink = view;
  const QColor background = view.palette().color(QPalette::Window);

  const QImage start = view.grab().toImage();
  ASSERT_FALSE(start.isNull());
  EXPECT_TRUE(DrawnAt(start, background, {0, 0, 0.9f}));   // the head, along +z
  EXPECT_TRUE(DrawnAt(start, background, {0, 0, 1.2f}));   // the +z sphere
  EXPECT_TRUE(DrawnAt(start, background, {0, -1.2f, 0}));  // the -y box

  sink.SetArrowDirection(1000, 0, 0);
  // Only the direction of the input matters: 1000 along x becomes the unit vector {1, 0, 0}.
  EXPECT_EQ(view.arrowPose().direction, (Vec3{1, 0, 0}));
  const QImage alongX = view.grab().toImage();
  EXPECT_NE(alongX, start);
  EXPECT_TRUE(DrawnAt(alongX, background, {0.9f, 0, 0}));

  // A zero vector has no direction; the arrow goes back to +z, and the picture must match the
  // starting one exactly.
  sink.SetArrowDirection(0, 0, 0);
  EXPECT_EQ(view.arrowPose().direction, (Vec3{0, 0, 1}));
  EXPECT_EQ(view.grab().toImage(), start);
  form.close();
}

// The live frame handler turns the window's arrow toward the second sample's acceleration.
TEST(OrientationView, LiveFramesTurnTheArrow) {
  testing::TestApplication();
  TForm1 form{LaunchOptions{}};
  form.setClosePauseMs(0);
  const struct {
    std::array<int16_t, 3> accB;  // X, Y, Z
    // The arrow takes (X, -Z, Y) scaled to unit length: {-3, 0, 4} gives (-3, -4, 0) / 5 = (-0.6,
    // -0.8, 0).
    Vec3 direction;
  } cases[] = {
      {{1000, 0, 0}, {1, 0, 0}},       {{0, 0, 1000}, {0, -1, 0}}, {{0, 1000, 0}, {0, 0, 1}},
      {{-3, 0, 4}, {-0.6f, -0.8f, 0}}, {{0, 0, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.accB[0] << ", " << c.accB[1] << ", " << c.accB[2]);
    // A slanted start that matches no expected result, so a frame that failed to move the arrow
    // would be noticed, even in the all-zero case.
    testing::Named<OrientationView>(form, "GLSceneViewer1")->SetArrowDirection(0.3f, 0.3f, 0.3f);
    SampleFrame frame;
    frame.samples[0].acc = {-500, 700, 900};  // the first sample does not count
    frame.samples[1].acc = c.accB;
    // The frame sits behind kSampleFrameOffset bytes, the last of which holds its length in one
    // byte.
    std::vector<uint8_t> parameters(kSampleFrameOffset, 0);
    parameters.back() = uint8_t(kSampleFrameSize);
    const auto value = EncodeSampleFrame(frame);
    parameters.insert(parameters.end(), value.begin(), value.end());
    form.station().pipeline().ProcessSampleFrame(parameters, 0);
    const Vec3 d = testing::Named<OrientationView>(form, "GLSceneViewer1")->arrowPose().direction;
    EXPECT_NEAR(d.x, c.direction.x, 1e-6f);
    EXPECT_NEAR(d.y, c.direction.y, 1e-6f);
    EXPECT_NEAR(d.z, c.direction.z, 1e-6f);
  }
}

TEST(OrientationView, ManyDirectionsBetweenFramesCostOnePaint) {
  testing::TestApplication();
  OrientationView view;
  view.resize(view.sizeHint());
  view.show();
  // Lets the paint caused by show() happen before counting starts.
  QApplication::processEvents();
  PaintCounter counter;
  view.installEventFilter(&counter);
  for (int i = 0; i < 100; ++i) view.SetArrowDirection(float(i), -1.0f, float(100 - i));
  // Setting a direction may only schedule a repaint; painting within the call would already show
  // here.
  EXPECT_EQ(counter.paints, 0);
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);
  // The single paint must not cost the latest value: the last turn, i = 99, passed (99, -1, 1).
  EXPECT_EQ(view.arrowPose().direction, PointArrow({99, -1, 1}).direction);
}

}  // namespace
}  // namespace kalven6
