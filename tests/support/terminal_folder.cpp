// The terminal tests' folder: named after the process and the test, so runs side by side
// never share one.
#include "support/terminal_folder.h"

#include <fstream>
#include <sstream>

#include "support/test_folder.h"
#include "support/tmux_session.h"

namespace vardex {

void TerminalFolderTest::SetUp() {
  // The skip returns from SetUp at once, leaving folder an empty path.
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: no terminal to try";
  folder =
      NewTestFolder(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
}

// Runs after a skipped SetUp too; the empty path then names nothing to remove.
void TerminalFolderTest::TearDown() {
  std::filesystem::remove_all(folder);
}

void TerminalFolderTest::Write(const std::string& name, const std::string& bytes) const {
  // The temporary stream is closed at the end of the statement, so a command started next finds
  // all the bytes.
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

void TerminalFolderTest::WriteNumberedLines(const std::string& name, int count) const {
  std::string lines;
  for (int n = 1; n <= count; ++n) lines += "line " + std::to_string(n) + "\n";
  Write(name, lines);
}

std::string TerminalFolderTest::Read(const std::string& name) const {
  std::ifstream file(folder / name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string TerminalFolderTest::InFolder(const std::string& command) const {
  // Only the folder is quoted: the command keeps its shell syntax, and && keeps it from running
  // elsewhere when cd fails.
  return "cd " + ShellQuote(folder.string()) + " && " + command;
}

std::string TerminalFolderTest::ShellCommand() const {
  return InFolder("PS1='vx$ ' exec sh");
}

std::string TerminalFolderTest::ViewerCommand(const std::string& file) const {
  // The file goes in unquoted, so a name with spaces or shell characters must come already quoted.
  return InFolder("exec " + ShellQuote(VARDEX_BINARY) + " " + file);
}

}  // namespace vardex
