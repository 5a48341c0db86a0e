/*
 * Builds the camera's view and projection matrices from the scene table and carries scene points
 * through them to viewer pixels. ProjectToViewer applies the view, then the projection, then
 * divides by depth, and needs the same width and height that SceneCamera was given.
 */
#include "orientation/camera_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orientation/arrow_direction.h"
#include "orientation/scene_table.h"

namespace kalven6 {

namespace {

Vec3 Unit(Vec3 v) {
  return v * float(1.0 / Length(v));
}

Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up) {
  const Vec3 f = Unit(target - eye);
  // The cross product vanishes when the line of sight runs along `up`, so the target must not lie
  // straight above or below the eye.
  const Vec3 s = Unit(Cross(f, up));
  const Vec3 u = Cross(s, f);
  return {s.x, u.x, -f.x, 0, s.y,          u.y,          -f.y,        0,
          s.z, u.z, -f.z, 0, -Dot(s, eye), -Dot(u, eye), Dot(f, eye), 1};
}

Mat4 Perspective(int width, int height, float nearPlane, float farPlane) {
  // At 200 x 100 pixels the smaller side is 100, so sx is f / 2 and sy is f: the field of view
  // spans the height. The lower bound of 1 keeps a viewer of zero size from dividing by zero.
  const double smaller = std::max(1, std::min(width, height));
  const double halfFov = kCameraSetup.fieldOfViewDeg * std::numbers::pi / 360.0;
  const double f = 1.0 / std::tan(halfFov);
  const float sx = float(f * smaller / std::max(1, width));
  const float sy = float(f * smaller / std::max(1, height));
  const float depth = nearPlane - farPlane;
  return {sx,
          0,
          0,
          0,
          0,
          sy,
          0,
          0,
          0,
          0,
          (farPlane + nearPlane) / depth,
          -1,
          0,
          0,
          2 * farPlane * nearPlane / depth,
          0};
}

std::array<float, 4> Transform(const Mat4& m, std::array<float, 4> v) {
  std::array<float, 4> r{};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r[row] += m[col * 4 + row] * v[col];
  return r;
}

}  // namespace

CameraView SceneCamera(int width, int height) {
  const Vec3 eye = FirstSceneObject(SceneObjectKind::Camera).position;
  const Vec3 target = FindSceneObject(kCameraSetup.target)->position;
  return {eye, LookAt(eye, target, kSceneUp),
          Perspective(width, height, kNearPlane, kCameraSetup.depthOfView)};
}

std::optional<Projected> ProjectToViewer(const CameraView& camera, Vec3 point, int width,
                                         int height) {
  const auto eyeSpace = Transform(camera.view, {point.x, point.y, point.z, 1});
  const auto clip = Transform(camera.projection, eyeSpace);
  const float depth = clip[3];  // distance along the viewing axis
  // Written as a negation so that a NaN depth is rejected too; the division below needs a positive
  // depth.
  if (!(depth >= kNearPlane)) return std::nullopt;
  const float ndcX = clip[0] / depth, ndcY = clip[1] / depth;
  // ndcY runs upward and pixels run downward: in a viewer 100 pixels high, ndcY 1 gives 0 and -1
  // gives 100.
  return Projected{{(ndcX + 1) * 0.5f * float(width), (1 - ndcY) * 0.5f * float(height)}, depth};
}

}  // namespace kalven6
