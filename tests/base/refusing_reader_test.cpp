// A reader lets out a value or a refusal: what a library throws becomes words, and only the
// caller's own signals pass.
#include "base/refusing_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace kalven6 {
namespace {

TEST(RefusingReader, TurnsALibrarysExceptionIntoARefusal) {
  CaptionMessage error;
  EXPECT_EQ(RefusingExceptions([] { return std::optional<int>(7); }, error), 7);
  EXPECT_EQ(error, "");
  const std::optional<int> thrown = RefusingExceptions(
      []() -> std::optional<int> { throw std::out_of_range("number overflow"); }, error);
  EXPECT_EQ(thrown, std::nullopt);
  EXPECT_EQ(error, "его нельзя прочесть: number overflow");
  RefusingExceptions([]() -> std::optional<int> { throw std::bad_alloc(); }, error);
  EXPECT_EQ(error, "не хватает памяти, чтобы загрузить его");
}

TEST(RefusingReader, LetsTheCallersOwnSignalPass) {
  struct Cancelled {};
  CaptionMessage error;
  EXPECT_THROW(RefusingExceptions([]() -> std::optional<int> { throw Cancelled{}; }, error),
               Cancelled);
}

}  // namespace
}  // namespace kalven6
