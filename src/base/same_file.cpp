#include "base/same_file.h"

#include <filesystem>

namespace kalven6 {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  const bool same = std::filesystem::equivalent(a, b, ec);
  return !ec && same;
}

}  // namespace kalven6
