// The scene camera as matrices: where GLCamera1 stands, what it aims at and how it projects onto a
// viewer of a given size. The painter projects the scene with them.
#pragma once

#include <array>
#include <optional>

#include "orientation/vec3.h"

namespace kalven6 {

using Mat4 = std::array<float, 16>;  // column-major, as OpenGL loads it

struct CameraView {
  Vec3 eye;
  Mat4 view;        // scene -> eye coordinates
  Mat4 projection;  // eye -> clip coordinates
};

// Near clipping distance of the perspective.
inline constexpr float kNearPlane = 0.1f;

// GLCamera1 for a viewer of width x height pixels: placed and aimed by the scene table, up is the
// scene's +y, the field of view spans the smaller side (so the scene keeps its size in a resized
// viewer), far clipping at the camera's depth of view.
CameraView SceneCamera(int width, int height);

struct ScreenPoint {
  float x, y;  // pixels, y down
};

// Where a scene point lands in the viewer, with its distance in front of the camera; none when it
// lies behind the near plane.
struct Projected {
  ScreenPoint at;
  float depth;
};
std::optional<Projected> ProjectToViewer(const CameraView& camera, Vec3 point, int width,
                                         int height);

}  // namespace kalven6
