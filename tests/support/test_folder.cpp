// Test folders named after the process and the test.
#include "support/test_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

namespace vardex {

std::filesystem::path NewTestFolder(const std::string& kind) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "vardex-" + kind + "-" + std::to_string(::getpid()) + "-" + test->name();
  // Parameterised tests have a '/' in their names; the folder stays one, removed whole.
  std::ranges::replace(name, '/', '_');
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace vardex
