// The orientation scene tessellated into coloured triangles and lines in scene coordinates, built
// from the scene table and the arrow's pose, ready to be flattened and painted.
#pragma once

#include <array>
#include <vector>

#include "orientation/arrow_direction.h"
#include "orientation/scene_table.h"

namespace kalven6 {

struct MeshTriangle {
  std::array<Vec3, 3> vertex;
  std::array<Vec3, 3> normal;  // unit, outward
  Rgb8 colour;
};

struct MeshSegment {
  Vec3 a, b;
  Rgb8 colour;
};

struct SceneMesh {
  std::vector<MeshTriangle> triangles;
  std::vector<MeshSegment> segments;
};

// Facets around a sphere, a shaft or a head.
inline constexpr int kRoundSegments = 16;
// The fewest facets around a sphere, for spheres a few pixels across.
inline constexpr int kFewestSphereSlices = 8;

// `sphereSlices` (even, kFewestSphereSlices .. kRoundSegments) facets around each sphere, half as
// many from pole to pole.
SceneMesh BuildSceneMesh(const ArrowPose& arrow, int sphereSlices = kRoundSegments);

// The arrow alone (shaft and head, default material) at a position, as the scene places it.
void AppendArrow(SceneMesh& mesh, const ArrowPose& arrow, Vec3 position);

}  // namespace kalven6
