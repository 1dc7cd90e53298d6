// The real program on a pty of its own, as a session leader whose stops the kernel refuses:
// the strings that give the terminal back go out whole however long they are, a SIGTSTP leaves
// the program running in its own modes, a terminal that goes away is said, and memory that
// runs out is said after the terminal is given back, never aborted.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/pty_program.h"
#include "support/test_folder.h"

namespace vardex {
namespace {

constexpr const char* kF10 = "\033[21~";  // xterm-256color's kf10, known under every TERM

class TerminalGiveBack : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = NewTestFolder("give-back");
    std::ofstream(folder / "words.txt") << "some words\n";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  PtySetup Viewing() const {
    PtySetup setup;
    setup.arguments = {(folder / "words.txt").string()};
    return setup;
  }

  // Ends the program by F10: it exits with status 0 and leaves the terminal in the modes it had.
  static void ExpectF10Ends(PtyProgram& program) {
    program.Type(kF10);
    const std::optional<int> status = program.WaitForEnd();
    ASSERT_TRUE(status.has_value()) << "F10 did not end it";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_TRUE(SameModes(program.Modes(), program.ModesBefore()));
  }

  std::filesystem::path folder;
};

bool InProgramModes(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

TEST_F(TerminalGiveBack, AStopTheKernelRefusesLeavesTheProgramInItsModesAndItsKeysWorking) {
  PtyProgram program(Viewing());
  ASSERT_TRUE(program.WaitForOutput("COMMAND ==>")) << program.Output();
  for (int stop = 0; stop < 3; ++stop) {
    SCOPED_TRACE("stop " + std::to_string(stop));
    const size_t from = program.Output().size();
    ASSERT_EQ(::kill(program.Id(), SIGTSTP), 0);
    // Given back, then taken again at once: the page is painted again.
    ASSERT_TRUE(program.WaitForOutput("COMMAND ==>", from)) << program.Output().substr(from);
    EXPECT_TRUE(InProgramModes(program.Modes()));
  }
  // Keys typed now reach the viewer, which shows them in the command line.
  const size_t from = program.Output().size();
  program.Type("word");
  EXPECT_TRUE(program.WaitForOutput("word", from)) << program.Output().substr(from);
  ExpectF10Ends(program);
}

// A terminal that reads nothing (a frozen window, a stalled connection) with many pages queued
// for it: an ending, and a stop before it, give back what the terminal takes, set the modes back
// and end within a second all the same.
TEST_F(TerminalGiveBack, ATerminalThatReadsNothingKeepsNoEndingWaiting) {
  std::ofstream lines(folder / "lines.txt");
  for (int line = 0; line < 2000; ++line) {
    lines << "line " << line << std::string(40 + line % 30, static_cast<char>('a' + line % 26))
          << '\n';
  }
  lines.close();
  const struct {
    const char* what;
    std::vector<int> signals;
  } cases[] = {
      {"SIGTERM", {SIGTERM}},
      {"SIGTSTP, then SIGTERM", {SIGTSTP, SIGTERM}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PtySetup setup;
    setup.arguments = {(folder / "lines.txt").string()};
    PtyProgram program(setup);
    ASSERT_TRUE(program.WaitForOutput("COMMAND ==>")) << program.Output();
    // Each key a page of its own, far more than the pty holds: the program is left waiting to
    // write, its output unread from here on.
    for (int key = 0; key < 300; ++key) {
      program.Type(key % 2 == 0 ? "\033[6~" : "\033[5~");
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_FALSE(program.WaitForEndUnread(std::chrono::milliseconds(0)).has_value());
    for (const int signalNumber : c.signals) ASSERT_EQ(::kill(program.Id(), signalNumber), 0);
    const std::optional<int> status = program.WaitForEndUnread(std::chrono::seconds(1));
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_TRUE(SameModes(program.Modes(), program.ModesBefore()));
  }
}

// A terminal that goes away under a program that ignores SIGHUP ends it with a reason, and the
// lines held for standard error follow.
TEST_F(TerminalGiveBack, ATerminalThatGoesAwayIsSaidAndTheHeldLinesFollow) {
  const std::filesystem::path file = folder / "big.bin";
  std::ofstream(file) << "some words\n";
  std::error_code error;
  std::filesystem::resize_file(file, uint64_t{5} << 30, error);
  if (error) GTEST_SKIP() << "no sparse file here";
  PtySetup setup;
  setup.arguments = {file.string()};
  setup.hangupIgnored = true;
  PtyProgram program(setup);
  ASSERT_TRUE(program.WaitForOutput("COMMAND ==>")) << program.Output();
  program.Hangup();
  const std::optional<int> status = program.WaitForEnd();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
  EXPECT_EQ(program.Errors(),
            "vardex: the terminal has gone away\nvardex: only the first "
            "4293853200 bytes of '" +
                file.string() + "' are shown, as far as vardex reaches\n");
}

// A description whose sgr0 is 814 bytes long, compiled into a private TERMINFO folder.
class LongGiveBack : public TerminalGiveBack {
 protected:
  void SetUp() override {
    TerminalGiveBack::SetUp();
    if (std::system("command -v tic >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tic here";
    std::string sgr0;
    for (int i = 0; i < 202; ++i) sgr0 += "\\E[0m";
    sgr0 += "\\E(B\\E[m";
    std::ofstream(folder / "long.src")
        << "vardex-long-sgr0|xterm-256color whose sgr0 is long,\n"
        << "\tsgr0=" << sgr0 << ", cnorm=\\E[?25h, rmkx=\\E[?1l\\E>, rmcup=\\E[?1049l,\n"
        << "\tuse=xterm-256color,\n";
    const std::string compile = "tic -x -o " + (folder / "terminfo").string() + " " +
                                (folder / "long.src").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(compile.c_str()), 0);
  }

  PtySetup Viewing() const {
    PtySetup setup = TerminalGiveBack::Viewing();
    setup.environment = {{"TERM", "vardex-long-sgr0"},
                         {"TERMINFO", (folder / "terminfo").string()}};
    return setup;
  }

  // sgr0, cnorm, rmkx and rmcup, as an ending sends them.
  static std::string GiveBack() {
    std::string sgr0;
    for (int i = 0; i < 202; ++i) sgr0 += "\033[0m";
    sgr0 += "\033(B\033[m";
    EXPECT_EQ(sgr0.size(), 814u);
    return sgr0 + "\033[?25h" + "\033[?1l\033>" + "\033[?1049l";
  }
};

TEST_F(LongGiveBack, F10ASignalAndAStopSendTheWholeGiveBack) {
  const auto givenBack = [](const PtyProgram& program, size_t from) {
    return program.Output().find(GiveBack(), from) != std::string::npos;
  };
  {
    SCOPED_TRACE("F10");
    PtyProgram program(Viewing());
    ASSERT_TRUE(program.WaitForOutput("COMMAND ==>")) << program.Output();
    const size_t from = program.Output().size();
    ExpectF10Ends(program);
    EXPECT_TRUE(givenBack(program, from));
  }
  {
    SCOPED_TRACE("SIGTERM");
    PtyProgram program(Viewing());
    ASSERT_TRUE(program.WaitForOutput("COMMAND ==>")) << program.Output();
    const size_t from = program.Output().size();
    ASSERT_EQ(::kill(program.Id(), SIGTERM), 0);
    const std::optional<int> status = program.WaitForEnd();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_TRUE(givenBack(program, from));
    EXPECT_TRUE(SameModes(program.Modes(), program.ModesBefore()));
  }
  {
    SCOPED_TRACE("SIGTSTP");
    PtyProgram program(Viewing());
    ASSERT_TRUE(program.WaitForOutput("COMMAND ==>")) << program.Output();
    const size_t from = program.Output().size();
    ASSERT_EQ(::kill(program.Id(), SIGTSTP), 0);
    ASSERT_TRUE(program.WaitForOutput("COMMAND ==>", from));
    EXPECT_TRUE(givenBack(program, from));
    ExpectF10Ends(program);
  }
}

// Runs the program until it ends, with F10 once its screen is up: how it ended, or none when it
// runs on for a minute.
std::optional<int> RunToTheEnd(PtyProgram& program) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool asked = false;
  while (std::chrono::steady_clock::now() < until) {
    if (const std::optional<int> status = program.WaitForEnd(std::chrono::milliseconds(20))) {
      return status;
    }
    if (!asked && program.Output().find("COMMAND ==>") != std::string::npos) {
      program.Type(kF10);
      asked = true;
    }
  }
  return std::nullopt;
}

// Limits on the address space stepped up from too small to load the program until it runs
// whole: wherever memory runs out, the program says so and ends with status 1, the terminal in
// its modes; it never aborts, not even where the exception could not be made.
TEST_F(TerminalGiveBack, MemoryThatRunsOutAnywhereIsSaid) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under a limit on the address space";
#endif
  constexpr int kWholeInARow = 16;
  int wholeInARow = 0;
  int said = 0;
  for (rlim_t limit = rlim_t{1} << 20; wholeInARow < kWholeInARow && limit < rlim_t{64} << 20;
       limit += rlim_t{16} << 10) {
    SCOPED_TRACE("address space " + std::to_string(limit >> 10) + " KiB");
    PtySetup setup = Viewing();
    setup.addressSpace = limit;
    PtyProgram program(setup);
    const std::optional<int> status = RunToTheEnd(program);
    ASSERT_TRUE(status.has_value()) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    if (WEXITSTATUS(*status) == 127) continue;  // not even loaded: none of it ran
    EXPECT_TRUE(SameModes(program.Modes(), program.ModesBefore()));
    if (WEXITSTATUS(*status) == 0) {
      ++wholeInARow;
      continue;
    }
    wholeInARow = 0;
    ++said;
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_EQ(program.Errors(), "vardex: out of memory\n");
  }
  EXPECT_EQ(wholeInARow, kWholeInARow);
  EXPECT_GT(said, 0) << "no limit fell inside a run";
}

// A window as large as the kernel can say (65535 rows and columns) under a 1 GB limit on the
// address space: the program draws it, or says that memory ran out; it never aborts.
TEST_F(TerminalGiveBack, TheLargestWindowUnderALimitIsDrawnOrSaidNeverAborted) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under a limit on the address space";
#endif
  PtySetup setup = Viewing();
  setup.environment["TERM"] = "ansi";
  setup.rows = 65535;
  setup.columns = 65535;
  setup.addressSpace = rlim_t{1} << 30;
  PtyProgram program(setup);
  const std::optional<int> status = RunToTheEnd(program);
  ASSERT_TRUE(status.has_value()) << "still running";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  if (WEXITSTATUS(*status) != 0) {
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_EQ(program.Errors(), "vardex: out of memory\n");
  }
  EXPECT_TRUE(SameModes(program.Modes(), program.ModesBefore()));
}

}  // namespace
}  // namespace vardex
