// The real program on a pty of its own, its size changed again and again: each change is
// repainted at once, however close it lands behind the repaint of the one before, and never
// waits for a key.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/pty_program.h"
#include "support/test_folder.h"

namespace vardex {
namespace {

constexpr int kRounds = 500;
constexpr const char* kF10 = "\033[21~";  // xterm-256color's kf10

// The notice a terminal smaller than the page shows in its last row.
std::string Notice(int columns, int rows) {
  return "Terminal is " + std::to_string(columns) + "x" + std::to_string(rows) + ";";
}

TEST(TerminalResize, EveryChangeOfSizeIsRepaintedWithoutAKey) {
  const std::filesystem::path folder = NewTestFolder("resize");
  std::ofstream(folder / "words.txt") << "some words\n";
  PtySetup setup;
  setup.arguments = {(folder / "words.txt").string()};
  PtyProgram program(setup);
  ASSERT_TRUE(program.WaitForOutput("COMMAND ==>")) << program.Output();
  std::mt19937 random(20);
  std::uniform_int_distribution<int> spin(0, 400);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // A first change; then the second lands at a moment spread over the first's repaint and
    // the few microseconds in which the program goes from it back to its wait for a key.
    program.Resize(24, 79);
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(spin(random));
    while (std::chrono::steady_clock::now() < until) {
    }
    const int columns = 40 + round % 39;
    const size_t from = program.Output().size();
    program.Resize(20, static_cast<unsigned short>(columns));
    ASSERT_TRUE(program.WaitForOutput(Notice(columns, 20), from, std::chrono::seconds(2)));
  }
  program.Type(kF10);
  const std::optional<int> status = program.WaitForEnd();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_TRUE(SameModes(program.Modes(), program.ModesBefore()));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vardex
