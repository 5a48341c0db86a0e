#include "orientation/arrow_direction.h"

#include <array>
#include <cmath>

namespace kalven6 {

namespace {

// The up vector is worked out in double: near the up axis the float terms would cancel and leave
// an up vector visibly off the perpendicular.
using Vec3d = std::array<double, 3>;

Vec3d Widen(Vec3 v) {
  return {v.x, v.y, v.z};
}

Vec3d CrossD(const Vec3d& a, const Vec3d& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double LengthD(const Vec3d& v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

Vec3 NarrowUnit(const Vec3d& v, double length) {
  return {float(v[0] / length), float(v[1] / length), float(v[2] / length)};
}

// Below this the direction lies along the up axis and gives no sideways reference.
constexpr double kDegenerate = 1e-12;

}  // namespace

ArrowPose PointArrow(Vec3 wanted) {
  const double length = Length(wanted);
  if (!(length > 0) || !std::isfinite(length)) return kInitialArrowPose;
  const Vec3 direction = NarrowUnit(Widen(wanted), length);

  const Vec3d d = Widen(direction);
  const Vec3d right = CrossD(d, Widen(kSceneUp));
  const double rightLength = LengthD(right);
  if (rightLength < kDegenerate) return {direction, {0, 0, direction.y > 0 ? -1.0f : 1.0f}};
  const Vec3d up = CrossD(right, d);
  return {direction, NarrowUnit(up, LengthD(up))};
}

}  // namespace kalven6
