/*
 * Paths the filesystem cannot resolve count as different; existing files are compared by identity,
 * and SameOutput falls back to resolved names.
 */
#include "base/same_file.h"

#include <sys/stat.h>

#include <filesystem>

namespace kalven6 {

namespace {

std::string OutputName(const std::string& path) {
  return path == "-" ? "/dev/stdout" : path;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  const bool same = std::filesystem::equivalent(a, b, ec);
  return !ec && same;
}

bool SameOutput(const std::string& a, const std::string& b) {
  const std::string x = OutputName(a);
  const std::string y = OutputName(b);
  // The same pipe or terminal behind two names counts too.
  struct stat sx {
  }, sy{};
  // stat fails for an output not yet created, so such a pair goes on to the name comparison below.
  if (x == y || (::stat(x.c_str(), &sx) == 0 && ::stat(y.c_str(), &sy) == 0 &&
                 sx.st_dev == sy.st_dev && sx.st_ino == sy.st_ino))
    return true;
  std::error_code ec;
  // weakly_canonical accepts a path whose tail does not exist, which canonical would refuse.
  const std::filesystem::path cx = std::filesystem::weakly_canonical(x, ec);
  if (ec) return false;
  const std::filesystem::path cy = std::filesystem::weakly_canonical(y, ec);
  return !ec && cx == cy;
}

}  // namespace kalven6
