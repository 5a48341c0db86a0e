#include "chart/night_review_settings.h"

#include <gtest/gtest.h>

namespace kalven6 {
namespace {

// The supine position is the one the wearer named so, whatever the spaces around the name and
// the case of its ASCII letters; no such name leaves the choice to the scoring.
TEST(NightReviewSettingsTest, SupineIsThePositionNamedSo) {
  const struct {
    int at;
    const char* name;
    std::optional<BodyPosition> supine;
  } cases[] = {
      {4, "на спине", BodyPosition::PlusZ},
      {1, "  на спине\t", BodyPosition::MinusX},
      {2, "Supine", BodyPosition::PlusY},
      {5, " SUPINE ", BodyPosition::MinusZ},
      {4, "на спине слева", std::nullopt},
      {4, "supin", std::nullopt},
      {4, "", std::nullopt},
  };
  for (const auto& c : cases) {
    std::array<std::string, kPositionCount> names = {"левый бок", "правый бок", "", "", "", ""};
    names[size_t(c.at)] = c.name;
    EXPECT_EQ(SupinePosition(names), c.supine) << c.name;
  }
}

TEST(NightReviewSettingsTest, PositionNamesAreSixBetweenCommas) {
  const auto six = ParsePositionNames(",,,,на спине,");
  ASSERT_TRUE(six);
  EXPECT_EQ((*six)[size_t(BodyPosition::PlusZ)], "на спине");
  EXPECT_EQ((*six)[size_t(BodyPosition::MinusZ)], "");
  for (const char* wrong : {"", "a,b,c,d,e", "a,b,c,d,e,f,g"}) {
    SCOPED_TRACE(wrong);
    EXPECT_FALSE(ParsePositionNames(wrong));
  }
}

}  // namespace
}  // namespace kalven6
