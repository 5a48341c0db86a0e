// An empty directory of the running test's own under the test temporary directory, for tests that
// write real files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kalven6::testing {

inline std::filesystem::path FreshDirectory(const std::string& prefix) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                    (prefix + "_" + test->test_suite_name() + "_" + test->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace kalven6::testing
