// A fixture for tests that run the real program in a real terminal: it skips where tmux is
// missing and gives each test a folder of its own, removed afterwards, for its files and commands.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vardex {

class TerminalFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file in the folder holding exactly these bytes.
  void Write(const std::string& name, const std::string& bytes) const;
  // A file in the folder of count lines, "line 1" to "line count", each ended by a line feed.
  void WriteNumberedLines(const std::string& name, int count) const;
  // What a file in the folder holds, empty when it is missing.
  std::string Read(const std::string& name) const;
  // A shell command run in the folder.
  std::string InFolder(const std::string& command) const;
  // A shell in the folder, waiting at its prompt "vx$ ".
  std::string ShellCommand() const;
  // The program viewing a file of the folder, in place of the shell.
  std::string ViewerCommand(const std::string& file) const;

  std::filesystem::path folder;
};

}  // namespace vardex
