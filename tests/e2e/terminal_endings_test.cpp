// The real program in a real terminal (tmux) ended other than by F10: by a signal, and by an
// uncaught exception or a stack overflow inside a TerminalPc run (this test binary runs such a
// scenario inside tmux). Each leaves the terminal in the modes it had, off the alternate screen;
// so does a stop, after which the shell's fg brings the viewer back, in its own modes also after
// a stop that no handler sees.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/forms.h"
#include "support/stack_overflow.h"
#include "support/terminal_folder.h"
#include "support/tmux_session.h"
#include "terminal/terminal_pc.h"
#include "viewer/viewer.h"

namespace vardex {
namespace {

constexpr const char* kScenario = "VARDEX_ENDING_SCENARIO";

class TerminalEndings : public TerminalFolderTest {
 protected:
  // Has the shell run program in the foreground (its process id in the file "pid"), and
  // returns once the viewer's screen is up.
  void Start(TmuxSession& tmux, const std::string& program, const std::string& before = "") {
    ASSERT_TRUE(tmux.WaitForText("vx$")) << tmux.LastScreen();
    tmux.Type(before + "ulimit -c 0; stty -g >before; sh -c \"echo \\$\\$ >pid; exec " + program +
              "\" 2>err");
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
      return tmux.Query("#{alternate_on}") == "1" && tmux.Row(2).starts_with("COMMAND ==>");
    })) << tmux.LastScreen();
  }

  pid_t ProgramId() const { return static_cast<pid_t>(std::stoi(Read("pid"))); }

  // The shell has the status and the terminal is as it was before the program. The status is
  // asked for on a line of its own: a shell drops the rest of a line whose command SIGINT ended.
  void ExpectGivenBack(TmuxSession& tmux, int status) const {
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
      return tmux.Query("#{pane_current_command}") == "sh";
    })) << tmux.LastScreen();
    tmux.Type("s=$?; stty -g >after; echo status=$s");
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("status=" + std::to_string(status))) << tmux.LastScreen();
    EXPECT_EQ(tmux.Query("#{alternate_on} #{cursor_flag}"), "0 1");
    EXPECT_FALSE(Read("before").empty());
    EXPECT_EQ(Read("before"), Read("after"));
  }
};

struct SignalCase {
  std::string name;
  int number;
};

void PrintTo(const SignalCase& signal, std::ostream* out) {
  *out << "SIG" << signal.name << " (" << signal.number << ")";
}

std::vector<SignalCase> EndingSignals() {
  return {{"TERM", SIGTERM}, {"HUP", SIGHUP},   {"INT", SIGINT},           {"QUIT", SIGQUIT},
          {"PIPE", SIGPIPE}, {"ALRM", SIGALRM}, {"USR1", SIGUSR1},         {"USR2", SIGUSR2},
          {"XCPU", SIGXCPU}, {"XFSZ", SIGXFSZ}, {"VTALRM", SIGVTALRM},     {"PROF", SIGPROF},
          {"IO", SIGIO},     {"PWR", SIGPWR},   {"STKFLT", SIGSTKFLT},     {"SYS", SIGSYS},
          {"ABRT", SIGABRT}, {"SEGV", SIGSEGV}, {"BUS", SIGBUS},           {"FPE", SIGFPE},
          {"ILL", SIGILL},   {"TRAP", SIGTRAP}, {"RTMIN_1", SIGRTMIN + 1}, {"RTMAX", SIGRTMAX}};
}

class TerminalSignal : public TerminalEndings, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(TerminalSignal, GivesTheTerminalBackAndEndsTheProgramByTheSignal) {
  Write("words.txt", "some words\n");
  TmuxSession tmux(ShellCommand());
  ASSERT_NO_FATAL_FAILURE(Start(tmux, ShellQuote(VARDEX_BINARY) + " words.txt"));
  ASSERT_EQ(::kill(ProgramId(), GetParam().number), 0);
  ExpectGivenBack(tmux, 128 + GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Each, TerminalSignal, ::testing::ValuesIn(EndingSignals()),
                         [](const auto& info) { return info.param.name; });

TEST_F(TerminalEndings, ASignalTheShellIgnoresLeavesTheViewerRunning) {
  Write("words.txt", "some words\n");
  TmuxSession tmux(ShellCommand());
  ASSERT_NO_FATAL_FAILURE(Start(tmux, ShellQuote(VARDEX_BINARY) + " words.txt", "trap '' USR1; "));
  ASSERT_EQ(::kill(ProgramId(), SIGUSR1), 0);
  ::usleep(300000);  // time for the viewer to end, were it to
  EXPECT_EQ(tmux.Row(3), "some words") << tmux.Screen();
  EXPECT_EQ(tmux.Query("#{alternate_on}"), "1");
  tmux.SendKeys({"F10"});
  ExpectGivenBack(tmux, 0);
}

TEST_F(TerminalEndings, AStopGivesTheTerminalBackAndTheShellsFgRepaintsTheViewer) {
  Write("words.txt", "some words\n");
  TmuxSession tmux(ShellCommand());
  ASSERT_NO_FATAL_FAILURE(Start(tmux, ShellQuote(VARDEX_BINARY) + " words.txt"));
  ASSERT_EQ(::kill(ProgramId(), SIGTSTP), 0);
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Query("#{pane_current_command}") == "sh";
  })) << tmux.LastScreen();
  EXPECT_EQ(tmux.Query("#{alternate_on} #{cursor_flag}"), "0 1");
  tmux.Type("stty -g >stopped; echo asked");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("\nasked")) << tmux.LastScreen();
  EXPECT_EQ(Read("stopped"), Read("before"));
  tmux.Type("fg");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Query("#{alternate_on}") == "1" && tmux.Row(3) == "some words";
  })) << tmux.LastScreen();
  EXPECT_TRUE(tmux.Row(2).starts_with("COMMAND ==>")) << tmux.Screen();
  // The keys are the viewer's again.
  tmux.SendKeys({"F10"});
  ExpectGivenBack(tmux, 0);
}

// A SIGSTOP runs no handler: the viewer cannot give the terminal back, and the shell finds it in
// the viewer's modes (here the test sets the shell's own again, as a shell that keeps its modes
// does). The shell's fg continues the viewer, which takes its modes back and repaints the page
// over the shell's "Stopped" line.
TEST_F(TerminalEndings, AStopNoHandlerSeesIsTakenBackWhenTheShellsFgContinuesTheViewer) {
  Write("words.txt", "some words\n");
  TmuxSession tmux(ShellCommand());
  ASSERT_NO_FATAL_FAILURE(Start(tmux, ShellQuote(VARDEX_BINARY) + " words.txt"));
  ASSERT_EQ(::kill(ProgramId(), SIGSTOP), 0);
  ASSERT_TRUE(tmux.WaitFor([&](const std::string& screen) {
    return tmux.Query("#{pane_current_command}") == "sh" &&
           screen.find("Stopped") != std::string::npos;
  })) << tmux.LastScreen();
  ASSERT_EQ(std::system(("stty -F " + tmux.Query("#{pane_tty}") + " " + Read("before")).c_str()),
            0);
  tmux.Type("fg");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor([&](const std::string& screen) {
    return tmux.Row(2) == "COMMAND ==>" && tmux.Row(3) == "some words" &&
           screen.find("Stopped") == std::string::npos;
  })) << tmux.LastScreen();
  // The keys are the viewer's again: F10 needs no Enter.
  tmux.SendKeys({"F10"});
  ExpectGivenBack(tmux, 0);
}

// Started by the tests below inside tmux, run without GoogleTest catching exceptions; skipped
// everywhere else. The viewer's screen is up when Enter on the command line ends the run as the
// scenario says: "throw" by an exception nothing catches, "overflow" by overflowing the stack.
TEST(TerminalInsideTmux, EndedWhileTheScreenIsUp) {
  const char* scenario = std::getenv(kScenario);
  if (scenario == nullptr) GTEST_SKIP() << "runs inside tmux only, started by TerminalEndings";
  std::setlocale(LC_CTYPE, "");  // as the program does first, for glyphs and keys
  TerminalPc pc("ENDING");
  Viewer viewer(pc);
  viewer.Screen().SetupVideo();
  AssignFormAttributes(viewer.forms, viewer.Engine(), viewer.Screen().Attrs());
  viewer.Engine().ShowForm(viewer.forms.frameForm);
  viewer.Engine().ShowForm(viewer.forms.cmdForm);  // edits the command until Enter
  if (std::string(scenario) == "throw") throw std::runtime_error("thrown while the screen is up");
  std::exit(OverflowTheStack());
}

class TerminalEndingInside : public TerminalEndings,
                             public ::testing::WithParamInterface<std::string> {};

TEST_P(TerminalEndingInside, GivesTheTerminalBack) {
  TmuxSession tmux(ShellCommand(), {{kScenario, GetParam()}});
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  ASSERT_NO_FATAL_FAILURE(
      Start(tmux, ShellQuote(self) + " --gtest_filter=TerminalInsideTmux.EndedWhileTheScreenIsUp"
                                     " --gtest_catch_exceptions=0 >/dev/null"));
  tmux.SendKeys({"Enter"});
  ExpectGivenBack(tmux, 128 + (GetParam() == "throw" ? SIGABRT : SIGSEGV));
  // The C++ library's own word on the exception, after the terminal was given back.
  if (GetParam() == "throw") {
    EXPECT_NE(Read("err").find("thrown while the screen is up"), std::string::npos) << Read("err");
  }
}

INSTANTIATE_TEST_SUITE_P(Each, TerminalEndingInside, ::testing::Values("throw", "overflow"));

}  // namespace
}  // namespace vardex
