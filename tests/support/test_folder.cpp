// Test folders named after the process and the test.
#include "support/test_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace vardex {

std::filesystem::path NewTestFolder(const std::string& kind) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("vardex-" + kind + "-" + std::to_string(::getpid()) + "-" + test->name());
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace vardex
