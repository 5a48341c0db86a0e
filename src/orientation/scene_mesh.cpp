/*
 * Builds the scene as coloured triangles and line segments by walking the scene table once and
 * turning each box, sphere and arrow into facets. The shape helpers all end in AddTriangle, which
 * appends to the mesh passed in, so the output follows table order. Anchors, lights and cameras
 * add nothing. Only the arrow depends on the pose.
 */
#include "orientation/scene_mesh.h"

#include <cmath>
#include <numbers>

namespace kalven6 {

namespace {

// Precondition: v is not the zero vector, as its length is the divisor.
Vec3 Unit(Vec3 v) {
  return v * float(1.0 / Length(v));
}

void AddTriangle(SceneMesh& mesh, std::array<Vec3, 3> v, std::array<Vec3, 3> n, Rgb8 colour) {
  mesh.triangles.push_back({v, n, colour});
}

// Corners counter-clockwise seen from outside, each with its own normal.
void AddQuad(SceneMesh& mesh, std::array<Vec3, 4> v, std::array<Vec3, 4> n, Rgb8 colour) {
  AddTriangle(mesh, {v[0], v[1], v[2]}, {n[0], n[1], n[2]}, colour);
  // Corners 2 and 3 coincide where a frustum narrows to a point; the second triangle would then
  // have no area and is left out.
  if (!(v[2] == v[3])) AddTriangle(mesh, {v[0], v[2], v[3]}, {n[0], n[2], n[3]}, colour);
}

void AddBox(SceneMesh& mesh, Vec3 centre, Vec3 size, Rgb8 colour) {
  const Vec3 h = size * 0.5f;
  // Each face: its outward axis and two in-face axes, counter-clockwise seen from outside.
  const std::array<std::array<Vec3, 3>, 3> frames = {{
      {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
      {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
  }};
  auto scaled = [h](Vec3 axis) { return Vec3{axis.x * h.x, axis.y * h.y, axis.z * h.z}; };
  for (const auto& f : frames) {
    for (float side : {1.0f, -1.0f}) {
      const Vec3 n = f[0] * side;
      const Vec3 c = centre + scaled(n);
      // Flipping u together with the normal keeps the corners counter-clockwise on the opposite
      // face; with n alone negated the order would be reversed. For the size {0.8, 0.2, 0.3} the
      // +x face lies 0.4 from the centre.
      const Vec3 u = scaled(f[1]) * side;
      const Vec3 v = scaled(f[2]);
      AddQuad(mesh, {c - u - v, c + u - v, c + u + v, c - u + v}, {n, n, n, n}, colour);
    }
  }
}

void AddSphere(SceneMesh& mesh, Vec3 centre, float radius, Rgb8 colour, int slices) {
  const int stacks = slices / 2;
  auto normalAt = [&](int stack, int slice) {
    const double theta = std::numbers::pi * stack / stacks;
    const double phi = 2 * std::numbers::pi * slice / slices;
    return Vec3{float(std::sin(theta) * std::cos(phi)), float(std::cos(theta)),
                float(std::sin(theta) * std::sin(phi))};
  };
  for (int stack = 0; stack < stacks; ++stack) {
    for (int slice = 0; slice < slices; ++slice) {
      const Vec3 n00 = normalAt(stack, slice), n01 = normalAt(stack, slice + 1);
      const Vec3 n10 = normalAt(stack + 1, slice), n11 = normalAt(stack + 1, slice + 1);
      auto at = [&](Vec3 n) { return centre + n * radius; };
      // In stack 0 the corners n00 and n01 both fall on the pole, and in the last stack n10 and
      // n11 do, so the triangle using both is skipped there.
      if (stack > 0) AddTriangle(mesh, {at(n00), at(n01), at(n11)}, {n00, n01, n11}, colour);
      if (stack < stacks - 1)
        AddTriangle(mesh, {at(n00), at(n11), at(n10)}, {n00, n11, n10}, colour);
    }
  }
}

// A cone frustum from radius r0 at p0 to radius r1 at p1 (r1 may be 0: a cone), with a flat disc
// closing the p0 end.
void AddFrustum(SceneMesh& mesh, const ArrowPose& pose, Vec3 p0, float r0, Vec3 p1, float r1,
                Rgb8 colour) {
  const Vec3 d = pose.direction;
  // The vectors right and pose.up span the cross-section, so it is a true circle only when
  // direction and up are unit vectors at right angles.
  const Vec3 right = Cross(d, pose.up);
  const float length = float(Length(p1 - p0));
  auto radial = [&](int i) {
    const double a = 2 * std::numbers::pi * i / kRoundSegments;
    return right * float(std::cos(a)) + pose.up * float(std::sin(a));
  };
  // The normal leans towards the narrower end. For the head, length 0.5 and radii 0.2 and 0 give r
  // * 0.5 + d * 0.2, which is perpendicular to the side d * 0.5 - r * 0.2; equal radii leave r
  // alone.
  auto sideNormal = [&](Vec3 r) { return Unit(r * length + d * (r0 - r1)); };
  const Vec3 back = d * -1.0f;
  for (int i = 0; i < kRoundSegments; ++i) {
    const Vec3 ra = radial(i), rb = radial(i + 1);
    const Vec3 na = sideNormal(ra), nb = sideNormal(rb);
    AddQuad(mesh, {p0 + ra * r0, p0 + rb * r0, p1 + rb * r1, p1 + ra * r1}, {na, nb, nb, na},
            colour);
    AddTriangle(mesh, {p0, p0 + rb * r0, p0 + ra * r0}, {back, back, back}, colour);
  }
}

}  // namespace

void AppendArrow(SceneMesh& mesh, const ArrowPose& arrow, Vec3 position) {
  const Rgb8 colour = FirstSceneObject(SceneObjectKind::Arrow).colour.value_or(kDefaultMaterial);
  const Vec3 d = arrow.direction;
  const Vec3 tail = position - d * (kArrowShape.shaftLength / 2);
  const Vec3 neck = position + d * (kArrowShape.shaftLength / 2);
  const Vec3 tip = neck + d * kArrowShape.headLength;
  AddFrustum(mesh, arrow, tail, kArrowShape.shaftRadius, neck, kArrowShape.shaftRadius, colour);
  // The head's base disc also covers the shaft's open end. With the position at the origin and d =
  // (1, 0, 0), the neck is at x = 0.5 and the tip at x = 1.
  AddFrustum(mesh, arrow, neck, kArrowShape.headRadius, tip, 0.0f, colour);
}

SceneMesh BuildSceneMesh(const ArrowPose& arrow, int sphereSlices) {
  SceneMesh mesh;
  for (const SceneObjectDef& o : kSceneObjects) {
    const Rgb8 colour = o.colour.value_or(kDefaultMaterial);
    switch (o.kind) {
      case SceneObjectKind::Box:
        AddBox(mesh, o.position, o.size, colour);
        if (o.showAxes) {
          for (const AxisLineDef& axis : kBoxAxes) {
            const Vec3 reach = axis.unit * kAxisHalfLength;
            mesh.segments.push_back({o.position - reach, o.position + reach, axis.colour});
          }
        }
        break;
      case SceneObjectKind::Sphere:
        AddSphere(mesh, o.position, o.size.x, colour, sphereSlices);
        break;
      case SceneObjectKind::Arrow:
        AppendArrow(mesh, arrow, o.position);
        break;
      case SceneObjectKind::Anchor:
      case SceneObjectKind::Light:
      case SceneObjectKind::Camera:
        break;
    }
  }
  return mesh;
}

}  // namespace kalven6
