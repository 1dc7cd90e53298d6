// The real program ended by SIGTERM at moments spread over the first milliseconds of its start,
// on a plain pseudo-terminal with no shell to tidy up after it: whenever the signal comes, the
// terminal is left in the modes it had before.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/pty_program.h"
#include "support/test_folder.h"

namespace vardex {
namespace {

constexpr int kRuns = 150;
constexpr auto kLatest = std::chrono::microseconds(12000);  // well past the set-up

TEST(TerminalInterruptedStart, TheModesAreThoseOfBeforeWheneverTheStartIsEnded) {
  const std::filesystem::path folder = NewTestFolder("interrupted-start");
  const std::filesystem::path file = folder / "words.txt";
  std::ofstream(file) << "some words\n";
  PtySetup setup;
  setup.arguments = {file.string()};
  for (int run = 0; run < kRuns; ++run) {
    const auto delay = kLatest * run / kRuns;
    SCOPED_TRACE("SIGTERM after " + std::to_string(delay.count()) + " us");
    const auto start = std::chrono::steady_clock::now();
    PtyProgram program(setup);
    // What it writes is read meanwhile, so that it never waits on a full terminal.
    program.ReadUntil(start + delay);
    ::kill(program.Id(), SIGTERM);
    const std::optional<int> status = program.WaitForEnd();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_TRUE(SameModes(program.Modes(), program.ModesBefore()));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vardex
