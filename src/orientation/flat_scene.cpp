/*
 * Turns the scene mesh into a depth-sorted list of screen primitives, and measures in pixels how
 * far the arrow moves and how finely spheres need cutting. FlattenScene culls, shades and projects
 * the triangles, adds the segments in pieces and sorts both together. Every projection goes
 * through ProjectToViewer, so each caller has to decide what a point without a projection means.
 * No state is kept between calls.
 */
#include "orientation/flat_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace kalven6 {

namespace {

// Lines are cut into pieces so that each piece sorts against the facets around it.
constexpr int kLinePieces = 12;

Vec3 Centroid(const MeshTriangle& t) {
  return (t.vertex[0] + t.vertex[1] + t.vertex[2]) * (1.0f / 3.0f);
}

uint8_t Channel(uint8_t value, float factor) {
  // The cap comes before the cast because converting a float beyond the range of uint8_t is
  // undefined; the factor must not be negative.
  return uint8_t(std::min(255.0f, float(value) * factor));
}

}  // namespace

Rgb8 ShadeByLight(Rgb8 colour, Vec3 point, Vec3 normal) {
  const Vec3 toLight = FirstSceneObject(SceneObjectKind::Light).position - point;
  // Dividing by both lengths lets callers pass a normal of any length, such as the sum of vertex
  // normals in FlattenScene.
  const float lambert = float(Dot(normal, toLight) / (Length(toLight) * Length(normal)));
  // A surface turned away from the light has a negative cosine; clamped to zero, it keeps the
  // ambient share instead of going darker.
  const float factor = kAmbientLight + std::max(0.0f, lambert) * kLightSetup.constantAttenuation;
  return {Channel(colour.r, factor), Channel(colour.g, factor), Channel(colour.b, factor)};
}

float ArrowShiftPixels(const ArrowPose& from, const ArrowPose& to, int width, int height) {
  const CameraView camera = SceneCamera(width, height);
  const Vec3 at = FirstSceneObject(SceneObjectKind::Arrow).position;
  const auto outline = [&](const ArrowPose& pose) {
    const float half = kArrowShape.shaftLength / 2;
    const Vec3 headBase = at + pose.direction * half;
    // Unit length without normalising, as a pose's direction and up are perpendicular unit
    // vectors.
    const Vec3 side = Cross(pose.direction, pose.up);
    return std::array<Vec3, 6>{at + pose.direction * (half + kArrowShape.headLength),
                               at - pose.direction * half,
                               headBase + pose.up * kArrowShape.headRadius,
                               headBase - pose.up * kArrowShape.headRadius,
                               headBase + side * kArrowShape.headRadius,
                               headBase - side * kArrowShape.headRadius};
  };
  const std::array<Vec3, 6> a = outline(from), b = outline(to);
  float shift = 0.0f;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto pa = ProjectToViewer(camera, a[i], width, height);
    const auto pb = ProjectToViewer(camera, b[i], width, height);
    // A point that cannot be projected counts as an unlimited move, so a caller comparing against
    // a threshold never skips the repaint.
    if (!pa || !pb) return std::numeric_limits<float>::infinity();
    shift = std::max(shift, std::hypot(pa->at.x - pb->at.x, pa->at.y - pb->at.y));
  }
  return shift;
}

int SphereSlices(const CameraView& camera, int width, int height) {
  constexpr float kOutlinePixelsPerFacet = 3.0f;
  float radius = 0.0f;  // the largest sphere's, in pixels
  for (const SceneObjectDef& o : kSceneObjects) {
    if (o.kind != SceneObjectKind::Sphere) continue;
    const auto centre = ProjectToViewer(camera, o.position, width, height);
    if (!centre) continue;
    // An axis pointing at the camera projects to almost nothing, so all three are tried and the
    // longest is taken as the radius.
    for (const Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
      const auto rim = ProjectToViewer(camera, o.position + axis * o.size.x, width, height);
      if (rim)
        radius = std::max(radius, std::hypot(rim->at.x - centre->at.x, rim->at.y - centre->at.y));
    }
  }
  const int slices =
      int(std::ceil(2.0f * std::numbers::pi_v<float> * radius / kOutlinePixelsPerFacet));
  // An odd count is raised to the next even one before clamping: a radius of 10 pixels gives 62.8
  // / 3, rounded up to 21, then 22. With no sphere in sight the radius stays 0 and the lower bound
  // applies.
  return std::clamp(slices + slices % 2, kFewestSphereSlices, kRoundSegments);
}

std::vector<FlatPrimitive> FlattenScene(const SceneMesh& mesh, const CameraView& camera, int width,
                                        int height) {
  std::vector<FlatPrimitive> out;
  for (const MeshTriangle& t : mesh.triangles) {
    const Vec3 centre = Centroid(t);
    const Vec3 normal = t.normal[0] + t.normal[1] + t.normal[2];
    if (Dot(normal, camera.eye - centre) <= 0) continue;  // faces away
    FlatPrimitive p{{}, 3, ShadeByLight(t.colour, centre, normal), 0};
    bool visible = true;
    for (int i = 0; i < 3 && visible; ++i) {
      const auto at = ProjectToViewer(camera, t.vertex[i], width, height);
      visible = at.has_value();
      if (visible) p.point[i] = at->at;
    }
    // A triangle with any corner behind the near plane is dropped whole, not clipped.
    if (!visible) continue;
    const auto mid = ProjectToViewer(camera, centre, width, height);
    p.depth = mid ? mid->depth : 0;
    out.push_back(p);
  }
  for (const MeshSegment& s : mesh.segments) {
    const Vec3 step = (s.b - s.a) * (1.0f / kLinePieces);
    for (int i = 0; i < kLinePieces; ++i) {
      // Each start is computed from s.a rather than from the previous piece, so rounding errors do
      // not add up along the line.
      const Vec3 a = s.a + step * float(i), b = a + step;
      const auto pa = ProjectToViewer(camera, a, width, height);
      const auto pb = ProjectToViewer(camera, b, width, height);
      if (!pa || !pb) continue;
      out.push_back({{pa->at, pb->at, pb->at}, 2, s.colour, (pa->depth + pb->depth) / 2});
    }
  }
  // At equal depth the stable sort keeps insertion order, so line pieces come after triangles and
  // are painted over them.
  std::stable_sort(out.begin(), out.end(), [](const FlatPrimitive& l, const FlatPrimitive& r) {
    return l.depth > r.depth;
  });
  return out;
}

}  // namespace kalven6
