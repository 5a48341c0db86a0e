// The orientation scene as data: every object in drawing order with its place, size and colour,
// and the parameters of the arrow, the camera and the light. The view draws from this table only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "orientation/vec3.h"

namespace kalven6 {

enum class SceneObjectKind : uint8_t { Anchor, Arrow, Box, Light, Camera, Sphere };

struct Rgb8 {
  uint8_t r, g, b;
  friend constexpr bool operator==(Rgb8, Rgb8) = default;
};

struct SceneObjectDef {
  const char* name;
  SceneObjectKind kind;
  Vec3 position;
  Vec3 size;                   // box extents along x, y, z; sphere radius in x; anchor cube size
  std::optional<Rgb8> colour;  // diffuse colour of the front face; none: the default material
  bool showAxes = false;       // the box draws its local axes
};

inline constexpr std::array<SceneObjectDef, 11> kSceneObjects = {{
    {"GLDummyCube1", SceneObjectKind::Anchor, {0, 0.09f, 0}, {1, 1, 1}, std::nullopt},
    {"GLArrowLine1", SceneObjectKind::Arrow, {0, 0, 0}, {}, std::nullopt},
    {"GLCube1", SceneObjectKind::Box, {0, 0, 0}, {0.8f, 0.2f, 0.3f}, std::nullopt, true},
    {"GLLightSource1", SceneObjectKind::Light, {2, 4, 6}, {}, std::nullopt},
    {"GLCamera1", SceneObjectKind::Camera, {4, 4, 4}, {}, std::nullopt},
    {"GLSphere1", SceneObjectKind::Sphere, {0, 0, 1.2f}, {0.1f, 0, 0}, Rgb8{135, 206, 250}},
    {"GLSphere2", SceneObjectKind::Sphere, {1.2f, 0, 0}, {0.1f, 0, 0}, Rgb8{255, 140, 140}},
    {"GLCube2", SceneObjectKind::Box, {-1.2f, 0, 0}, {0.1f, 0.4f, 0.4f}, Rgb8{255, 140, 140}},
    {"GLCube3", SceneObjectKind::Box, {0, 0, -1.2f}, {0.4f, 0.4f, 0.1f}, Rgb8{135, 206, 250}},
    {"GLSphere3", SceneObjectKind::Sphere, {0, 1.2f, 0}, {0.1f, 0, 0}, Rgb8{158, 255, 158}},
    {"GLCube4", SceneObjectKind::Box, {0, -1.2f, 0}, {0.4f, 0.1f, 0.4f}, Rgb8{158, 255, 158}},
}};

// The arrow: the shaft runs from -shaftLength/2 to +shaftLength/2 along its direction about its
// position, the one head sits on the + end.
struct ArrowShape {
  float shaftLength;
  float shaftRadius;  // at both ends
  float headLength;
  float headRadius;  // at the head's base
};
inline constexpr ArrowShape kArrowShape{1.0f, 0.1f, 0.5f, 0.2f};

// The perspective camera, aimed at the anchor; the field of view spans the viewer's smaller side.
// Its lens has a focal length of 50 mm; on a 96-dpi screen that is 189 pixels, which across the
// viewer's 123 pixels gives 2 * atan(61.5 / 189) = 36.05 degrees. (Reading the 50 as pixels gives
// 101.78 degrees, at which the whole scene shrinks to a speck of a dozen pixels.)
struct CameraSetup {
  const char* target;
  double fieldOfViewDeg;
  float focalLength;
  float depthOfView;  // the far clipping distance
};
inline constexpr CameraSetup kCameraSetup{"GLDummyCube1", 36.0536617, 50.0f, 100.0f};

// The point light: no spot cone, constant attenuation only, default (white) colours.
struct LightSetup {
  float spotCutOffDeg;
  float constantAttenuation;
};
inline constexpr LightSetup kLightSetup{180.0f, 1.0f};

// The local axes that a box with showAxes draws: lines through its centre, reaching the markers.
struct AxisLineDef {
  Vec3 unit;
  Rgb8 colour;
};
inline constexpr float kAxisHalfLength = 1.2f;
inline constexpr std::array<AxisLineDef, 3> kBoxAxes = {{
    {{1, 0, 0}, {255, 0, 0}},
    {{0, 1, 0}, {0, 160, 0}},
    {{0, 0, 1}, {0, 0, 255}},
}};

// Material of objects without a colour of their own.
inline constexpr Rgb8 kDefaultMaterial{204, 204, 204};

// The object of that name, or nullptr.
const SceneObjectDef* FindSceneObject(std::string_view name);

// The first object of that kind (the table has one camera, one light, one arrow).
const SceneObjectDef& FirstSceneObject(SceneObjectKind kind);

}  // namespace kalven6
