// The scene flattened for a painter without a depth buffer: every visible facet and line piece
// projected into the viewer, shaded by the point light, ordered from the farthest to the nearest.
#pragma once

#include <array>
#include <vector>

#include "orientation/camera_view.h"
#include "orientation/scene_mesh.h"

namespace kalven6 {

struct FlatPrimitive {
  std::array<ScreenPoint, 3> point;
  int count;  // 2: a line piece, 3: a filled triangle
  Rgb8 colour;
  float depth;
};

// Share of each colour lit regardless of the light (as the fixed-function default ambient).
inline constexpr float kAmbientLight = 0.2f;

// A surface colour lit by the scene's point light: ambient plus Lambert diffuse, capped at full.
Rgb8 ShadeByLight(Rgb8 colour, Vec3 point, Vec3 normal);

// The farthest any point of the arrow's outline (tip, tail, rim of the head) moves on a viewer of
// width x height pixels between two poses; a view need not repaint for a fraction of a pixel.
float ArrowShiftPixels(const ArrowPose& from, const ArrowPose& to, int width, int height);

// Facets around the scene's spheres seen through `camera` on a viewer of width x height pixels:
// about three pixels of outline each, so a sphere a few pixels across costs a few dozen facets,
// not two hundred, and looks the same.
int SphereSlices(const CameraView& camera, int width, int height);

std::vector<FlatPrimitive> FlattenScene(const SceneMesh& mesh, const CameraView& camera, int width,
                                        int height);

}  // namespace kalven6
