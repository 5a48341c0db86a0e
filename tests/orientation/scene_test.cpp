/*
 * Follows the orientation scene through its stages: the table of objects, the triangles and
 * segments built from it, the camera that projects points to viewer pixels, and the flat list of
 * shaded primitives ordered for painting. Expected values are mostly worked out from geometry
 * rather than stored, so a change to a size, colour or position in the table usually needs a
 * matching change here. The last test measures how many pixels the arrow moves between two poses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orientation/camera_view.h"
#include "orientation/flat_scene.h"
#include "orientation/scene_mesh.h"
#include "orientation/scene_table.h"

namespace kalven6 {
namespace {

// Each axis: a sphere at its + end and a flat box, thin along that axis, at its - end, both 1.2
// from the centre and of the axis's colour.
TEST(SceneTable, EachAxisHasSphereAtPlusEndAndThinBoxAtMinusEnd) {
  const struct {
    const char* sphere;
    const char* box;
    Vec3 unit;
    Rgb8 colour;
  } axes[] = {
      {"GLSphere2", "GLCube2", {1, 0, 0}, {255, 140, 140}},
      {"GLSphere3", "GLCube4", {0, 1, 0}, {158, 255, 158}},
      {"GLSphere1", "GLCube3", {0, 0, 1}, {135, 206, 250}},
  };
  for (const auto& a : axes) {
    SCOPED_TRACE(a.sphere);
    const SceneObjectDef* sphere = FindSceneObject(a.sphere);
    const SceneObjectDef* box = FindSceneObject(a.box);
    ASSERT_TRUE(sphere && box);
    EXPECT_EQ(sphere->kind, SceneObjectKind::Sphere);
    EXPECT_EQ(box->kind, SceneObjectKind::Box);
    EXPECT_EQ(sphere->position, a.unit * 1.2f);
    EXPECT_EQ(box->position, a.unit * -1.2f);
    EXPECT_EQ(sphere->size.x, 0.1f);
    // The dot product with a unit axis picks the box's thickness along that axis. With 0.1 there,
    // the sum of 0.9 below leaves 0.8 for the other two sides together.
    EXPECT_FLOAT_EQ(Dot(box->size, a.unit), 0.1f);
    EXPECT_FLOAT_EQ(box->size.x + box->size.y + box->size.z, 0.9f);
    EXPECT_EQ(sphere->colour, a.colour);
    EXPECT_EQ(box->colour, a.colour);
  }
}

TEST(SceneTable, OneCameraLightAndArrow) {
  for (SceneObjectKind kind :
       {SceneObjectKind::Camera, SceneObjectKind::Light, SceneObjectKind::Arrow}) {
    // Exactly one of each kind, so FirstSceneObject has no choice to make for these three.
    EXPECT_EQ(std::count_if(kSceneObjects.begin(), kSceneObjects.end(),
                            [kind](const SceneObjectDef& o) { return o.kind == kind; }),
              1);
  }
  EXPECT_EQ(FirstSceneObject(SceneObjectKind::Camera).position, (Vec3{4, 4, 4}));
  EXPECT_EQ(FirstSceneObject(SceneObjectKind::Light).position, (Vec3{2, 4, 6}));
  // The camera names its target by text, so renaming that object in the table without changing the
  // setup would leave the camera with nothing to look at.
  EXPECT_NE(FindSceneObject(kCameraSetup.target), nullptr);
  EXPECT_EQ(FindSceneObject("GLNothing"), nullptr);
}

// The arrow for several poses: tail at -0.5, neck at +0.5, tip at +1.0 along the direction, never
// wider than the head's base radius, and the shaft no wider than the shaft radius.
TEST(SceneMesh, ArrowSpansShaftAndOneHeadAlongDirection) {
  // The last direction is not of unit length; the spans below hold for it too because they are
  // measured along the normalised pose.direction.
  const Vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {1, -2, 3}};
  for (const Vec3& wanted : directions) {
    SCOPED_TRACE(testing::Message() << wanted.x << ", " << wanted.y << ", " << wanted.z);
    const ArrowPose pose = PointArrow(wanted);
    SceneMesh mesh;
    AppendArrow(mesh, pose, {0, 0, 0});
    // lo and hi start beyond any vertex, on the wrong sides, so the first vertex replaces both.
    float lo = 1e9f, hi = -1e9f, widest = 0, widestShaft = 0;
    for (const MeshTriangle& t : mesh.triangles) {
      for (const Vec3& v : t.vertex) {
        // Splits a vertex into its distance along the arrow and its distance from the arrow's
        // axis. For direction {1, 0, 0}, the vertex {0.5, 0.2, 0} is 0.5 along and 0.2 across, a
        // point on the rim of the head's base.
        const float along = Dot(v, pose.direction);
        const float across = float(Length(v - pose.direction * along));
        lo = std::min(lo, along);
        hi = std::max(hi, along);
        widest = std::max(widest, across);
        // The head's base lies at the neck, 0.5 along, and is wider than the shaft, so vertices
        // there are left out; the small margin absorbs rounding.
        if (along < 0.5f - 1e-5f) widestShaft = std::max(widestShaft, across);
      }
      for (const Vec3& n : t.normal) EXPECT_NEAR(Length(n), 1.0, 1e-5);
    }
    EXPECT_NEAR(lo, -0.5f, 1e-5f);
    EXPECT_NEAR(hi, 1.0f, 1e-5f);
    EXPECT_NEAR(widest, 0.2f, 1e-5f);
    EXPECT_NEAR(widestShaft, 0.1f, 1e-5f);
  }
}

// A sphere a few pixels across gets few facets; a large one all of them.
TEST(SceneMesh, SphereFacetsFollowTheViewersSize) {
  const struct {
    // The count is held between kFewestSphereSlices and kRoundSegments; 320x260 falls in between
    // and pins the scaling itself.
    int width, height, slices;
  } cases[] = {{123, 130, kFewestSphereSlices},
               {64, 64, kFewestSphereSlices},
               {320, 260, 14},
               {600, 600, kRoundSegments}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(SphereSlices(SceneCamera(c.width, c.height), c.width, c.height), c.slices);
  }
  const size_t fine = BuildSceneMesh(kInitialArrowPose).triangles.size();
  const size_t coarse = BuildSceneMesh(kInitialArrowPose, 8).triangles.size();
  // Triangles of a sphere with s slices and s / 2 stacks: the two end stacks have one triangle per
  // slice, the others two, which makes 2s(s / 2 - 1). For s = 8 that is 48.
  const auto sphere = [](size_t slices) { return 2 * slices * (slices / 2 - 1); };
  // Boxes and arrow cancel out in the difference, so only the three spheres may depend on the
  // slice count.
  EXPECT_EQ(fine - coarse, 3 * (sphere(kRoundSegments) - sphere(8)));
}

TEST(SceneMesh, SceneHoldsEveryDrawnObjectAndTheBoxAxes) {
  const SceneMesh mesh = BuildSceneMesh(kInitialArrowPose);
  SceneMesh arrow;
  AppendArrow(arrow, kInitialArrowPose, {0, 0, 0});
  const size_t sphere = 2 * kRoundSegments * (kRoundSegments / 2 - 1);
  // 4 * 12 stands for four boxes of six faces, two triangles to a face.
  EXPECT_EQ(mesh.triangles.size(), 4 * 12 + 3 * sphere + arrow.triangles.size());
  ASSERT_EQ(mesh.segments.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Each axis line ends at the centre of the sphere on its + end.
    EXPECT_EQ(mesh.segments[i].b, kBoxAxes[i].unit * 1.2f);
    EXPECT_EQ(mesh.segments[i].colour, kBoxAxes[i].colour);
  }
}

TEST(CameraView, AnchorAtCentreAndFieldOfViewAcrossSmallerSide) {
  const Vec3 target = FindSceneObject("GLDummyCube1")->position;
  const struct {
    int width, height;
    // Whether the field of view spans the width, the smaller side. In the square viewer both sides
    // span it, so either value would do.
    bool acrossWidth;
  } viewers[] = {{123, 130, true}, {200, 100, false}, {64, 64, true}};
  for (const auto& v : viewers) {
    SCOPED_TRACE(testing::Message() << v.width << "x" << v.height);
    const CameraView camera = SceneCamera(v.width, v.height);
    const auto centre = ProjectToViewer(camera, target, v.width, v.height);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->at.x, v.width / 2.0f, 1e-3f);
    EXPECT_NEAR(centre->at.y, v.height / 2.0f, 1e-3f);

    // A point at half the field of view off the axis, toward the camera's right or up, lies on
    // the viewer's edge.
    const Vec3 eye = camera.eye;
    const Vec3 forward = (target - eye) * float(1 / Length(target - eye));
    // Rebuilds the camera's axes with y as up: forward x up gives right, and right x forward below
    // gives the camera's own up. This would fail for a camera looking straight along y.
    const Vec3 right = Cross(forward, {0, 1, 0}) * float(1 / Length(Cross(forward, {0, 1, 0})));
    const Vec3 side = v.acrossWidth ? right : Cross(right, forward);
    // Half the angle in radians: degrees / 2 * pi / 180. A field of 90 degrees would give pi / 4.
    const double half = kCameraSetup.fieldOfViewDeg * std::numbers::pi / 360;
    // The point is 5 from the eye, at the half angle from the view axis; the distance does not
    // affect where it lands.
    const Vec3 edge = eye + forward * float(std::cos(half) * 5) + side * float(std::sin(half) * 5);
    const auto at = ProjectToViewer(camera, edge, v.width, v.height);
    ASSERT_TRUE(at);
    if (v.acrossWidth) {
      EXPECT_NEAR(at->at.x, float(v.width), 1e-2f);
    } else {
      // Pixel rows count downward, so the camera's up side meets the viewer's edge at y = 0.
      EXPECT_NEAR(at->at.y, 0.0f, 1e-2f);
    }
    // The eye itself has no depth to divide by, so it yields no projection.
    EXPECT_FALSE(ProjectToViewer(camera, eye, v.width, v.height));
  }
}

TEST(FlatScene, ShadingFollowsTheLight) {
  const Vec3 light = FirstSceneObject(SceneObjectKind::Light).position;
  const Rgb8 grey{100, 100, 100};
  // Facing the light scales a colour by 1.2 and facing away by 0.2, so an unlit side stays
  // visible. Channels stop at 255: in the last case 255 would become 306 and is held, while 140
  // becomes 168.
  EXPECT_EQ(ShadeByLight(grey, {0, 0, 0}, light), (Rgb8{120, 120, 120}));
  EXPECT_EQ(ShadeByLight(grey, {0, 0, 0}, light * -1.0f), (Rgb8{20, 20, 20}));
  EXPECT_EQ(ShadeByLight({255, 140, 0}, {0, 0, 0}, light), (Rgb8{255, 168, 0}));
}

TEST(FlatScene, FacetsFaceTheCameraAndRunFarToNear) {
  const int w = 123, h = 130;
  const CameraView camera = SceneCamera(w, h);
  const auto flat = FlattenScene(BuildSceneMesh(kInitialArrowPose), camera, w, h);
  ASSERT_FALSE(flat.empty());
  // Painting in list order lets nearer primitives cover farther ones; equal depths may come in
  // either order.
  EXPECT_TRUE(std::is_sorted(flat.begin(), flat.end(),
                             [](const auto& a, const auto& b) { return a.depth > b.depth; }));
  const auto lines =
      std::count_if(flat.begin(), flat.end(), [](const auto& p) { return p.count == 2; });
  // The three axis lines are cut into 12 pieces each. Every piece has a depth of its own, so a
  // line can pass behind one object and in front of another.
  EXPECT_EQ(lines, 3 * 12);
  for (const FlatPrimitive& p : flat) {
    for (int i = 0; i < p.count; ++i) {
      // The whole scene has to fit strictly inside the viewer, with nothing cut off at its edges.
      EXPECT_GT(p.point[i].x, 0.0f);
      EXPECT_LT(p.point[i].x, float(w));
      EXPECT_GT(p.point[i].y, 0.0f);
      EXPECT_LT(p.point[i].y, float(h));
    }
  }
}

}  // namespace
}  // namespace kalven6

namespace kalven6 {
namespace {

TEST(FlatScene, ArrowShiftGrowsWithTheTurnAndTheViewer) {
  const ArrowPose rest = PointArrow({0, 1, 0.3f});
  // Identical poses give exactly zero, not merely a small number.
  EXPECT_EQ(ArrowShiftPixels(rest, rest, 123, 130), 0.0f);
  // A resting wearer's tremor: a few counts out of 16384.
  const ArrowPose tremor = PointArrow({0.002f, 1, 0.3f});
  // The turn is about 0.002 / 1.04 radians, roughly a tenth of a degree, and stays under a quarter
  // of a pixel at this size.
  EXPECT_LT(ArrowShiftPixels(rest, tremor, 123, 130), 0.25f);
  // The same turn counts for more in a viewer ten times as large, so a shift in pixels is only
  // meaningful together with the viewer's size.
  EXPECT_GT(ArrowShiftPixels(rest, tremor, 1230, 1300), ArrowShiftPixels(rest, tremor, 123, 130));
  // A turn of a few degrees moves the tip by pixels.
  EXPECT_GT(ArrowShiftPixels(rest, PointArrow({0.1f, 1, 0.3f}), 123, 130), 1.0f);
  // A quarter turn, from +x to +z.
  EXPECT_GT(ArrowShiftPixels(PointArrow({1, 0, 0}), PointArrow({0, 0, 1}), 123, 130), 20.0f);
}

}  // namespace
}  // namespace kalven6
