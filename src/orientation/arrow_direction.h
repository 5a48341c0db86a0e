// The orientation arrow's pose: only the direction of the acceleration vector counts, never its
// magnitude.
#pragma once

#include "orientation/vec3.h"

namespace kalven6 {

// The scene's up axis; the arrow's up vector leans toward it.
inline constexpr Vec3 kSceneUp{0, 1, 0};

struct ArrowPose {
  Vec3 direction;  // unit length
  Vec3 up;         // unit length, perpendicular to direction
};

// At start the arrow points along +z, toward the +z marker.
inline constexpr ArrowPose kInitialArrowPose{{0, 0, 1}, {0, 1, 0}};

// The pose for a wanted direction: normalised to length 1; a zero (or non-finite) vector becomes
// (0, 0, 1). The up vector is the scene's up made perpendicular to the direction; along the up
// axis itself it turns to -z (pointing up) or +z (pointing down), continuing the poses nearby on
// the +z side.
ArrowPose PointArrow(Vec3 wanted);

// Scene coordinates of an accelerometer reading: x = ACC X, y = -ACC Z, z = ACC Y.
constexpr Vec3 SceneFromAcc(float accX, float accY, float accZ) {
  return {accX, -accZ, accY};
}

}  // namespace kalven6
