// An empty directory of the running test's own under the test temporary directory, for tests that
// write real files: named after the test and the process (<prefix>_<suite>_<test>_<pid>), so two
// runs of the same tests at once never share one, and removed with everything in it when the test
// program ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace kalven6::testing {

inline std::filesystem::path FreshDirectory(const std::string& prefix) {
  struct Made {
    std::vector<std::filesystem::path> dirs;
    ~Made() {
      std::error_code ignored;
      for (const auto& dir : dirs) std::filesystem::remove_all(dir, ignored);
    }
  };
  static Made made;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Parameterised tests have "/" in their names.
  std::string name = prefix + "_" + test->test_suite_name() + "_" + test->name() + "_" +
                     std::to_string(::getpid());
  std::replace(name.begin(), name.end(), '/', '_');
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (std::find(made.dirs.begin(), made.dirs.end(), dir) == made.dirs.end())
    made.dirs.push_back(dir);
  return dir;
}

}  // namespace kalven6::testing
