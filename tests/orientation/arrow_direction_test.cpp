/*
 * Checks the arrow's pose: its direction is a unit vector along the wanted one, and its up vector
 * is perpendicular to that. Accelerometer readings go through SceneFromAcc and PointArrow and are
 * compared with markers from the scene table; the other tests give PointArrow scene vectors
 * directly. Inputs without a usable direction must still give a valid pose.
 */
#include "orientation/arrow_direction.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "orientation/scene_table.h"

namespace kalven6 {
namespace {

constexpr float kTol = 1e-6f;

void ExpectNear(Vec3 actual, Vec3 expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// An accelerometer reading and the marker the arrow must point at.
struct AimCase {
  const char* label;
  float accX, accY, accZ;
  const char* marker;
};

class ArrowAimTest : public testing::TestWithParam<AimCase> {};

TEST_P(ArrowAimTest, PointsAtMarker) {
  const AimCase& c = GetParam();
  const SceneObjectDef* marker = FindSceneObject(c.marker);
  ASSERT_NE(marker, nullptr);
  // The unit direction is stretched to the marker's distance, so markers may lie at any distance
  // from the origin.
  const ArrowPose pose = PointArrow(SceneFromAcc(c.accX, c.accY, c.accZ));
  const float reach = float(Length(marker->position));
  ExpectNear(pose.direction * reach, marker->position);
}

// Sizes range from 1 to 32768 because only the direction counts. A zero reading has none and falls
// back to the same marker as positive AccY.
INSTANTIATE_TEST_SUITE_P(Readings, ArrowAimTest,
                         testing::Values(AimCase{"AccX", 1000, 0, 0, "GLSphere2"},
                                         AimCase{"AccZ", 0, 0, 1000, "GLCube4"},
                                         AimCase{"AccY", 0, 1000, 0, "GLSphere1"},
                                         AimCase{"AccZero", 0, 0, 0, "GLSphere1"},
                                         AimCase{"AccMinusX", -32768, 0, 0, "GLCube2"},
                                         AimCase{"AccMinusY", 0, -1, 0, "GLCube3"},
                                         AimCase{"AccMinusZ", 0, 0, -5, "GLSphere3"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ArrowDirection, StartsAlongPlusZ) {
  // The marker lies 1.2 from the origin, so dividing by 1.2 gives a unit vector.
  ExpectNear(kInitialArrowPose.direction, FindSceneObject("GLSphere1")->position * (1 / 1.2f));
}

struct NormaliseCase {
  Vec3 wanted;
  Vec3 expected;
};

TEST(ArrowDirection, NormalisesToUnitLengthWhateverTheMagnitude) {
  constexpr float kHalfRoot2 = 0.70710678f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // {3, 4, 0} has length 5, hence 0.6 and 0.8. Squaring 1e-30 underflows a float and squaring
  // FLT_MAX overflows it, so a plain float length would fail on both. Zero, NaN and infinity yield
  // +Z.
  const NormaliseCase cases[] = {
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, -300, 400}, {0, -0.6f, 0.8f}},
      {{1e-30f, 0, -1e-30f}, {kHalfRoot2, 0, -kHalfRoot2}},
      {{FLT_MAX, FLT_MAX, 0}, {kHalfRoot2, kHalfRoot2, 0}},
      {{-32768, 32767, 0}, {-0.70711755f, 0.70709597f, 0}},
      {{0, 0, 0}, {0, 0, 1}},
      {{nan, 1, 0}, {0, 0, 1}},
      {{inf, 0, 0}, {0, 0, 1}},
  };
  for (const NormaliseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wanted.x << ", " << c.wanted.y << ", " << c.wanted.z);
    const ArrowPose pose = PointArrow(c.wanted);
    ExpectNear(pose.direction, c.expected);
    EXPECT_NEAR(Length(pose.direction), 1.0, kTol);
  }
}

TEST(ArrowDirection, UpIsUnitPerpendicularAndLeansToSceneUp) {
  const Vec3 directions[] = {{0, 0, 1},  {1, 0, 0},     {1, 1, 1},         {-5, 2, 0.1f},
                             {0, -1, 3}, {0, 1, 1e-4f}, {1e-7f, 1, 1e-7f}, {0, 1, 0},
                             {0, -7, 0}, {3, -4, 12}};
  for (const Vec3& d : directions) {
    SCOPED_TRACE(testing::Message() << d.x << ", " << d.y << ", " << d.z);
    const ArrowPose pose = PointArrow(d);
    EXPECT_NEAR(Length(pose.up), 1.0, kTol);
    EXPECT_NEAR(Dot(pose.up, pose.direction), 0.0f, kTol);
    // Zero is allowed: for a vertical arrow the perpendicular up vector is horizontal.
    EXPECT_GE(pose.up.y, 0.0f);
  }
}

TEST(ArrowDirection, UpAlongTheUpAxisContinuesFromPlusZSide) {
  // Beside each vertical direction stands one tilted by 1e-4 towards +Z. Their up vectors nearly
  // agree, so the arrow does not flip as it reaches the axis from that side.
  const struct {
    Vec3 wanted;
    Vec3 up;
  } cases[] = {
      {{0, 1, 0}, {0, 0, -1}},
      {{0, 1, 1e-4f}, {0, 1e-4f, -1}},
      {{0, -1, 0}, {0, 0, 1}},
      {{0, -1, 1e-4f}, {0, 1e-4f, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wanted.y << ", " << c.wanted.z);
    // Looser than kTol, yet still ten times finer than the 1e-4 tilt.
    ExpectNear(PointArrow(c.wanted).up, c.up, 1e-5f);
  }
}

}  // namespace
}  // namespace kalven6
