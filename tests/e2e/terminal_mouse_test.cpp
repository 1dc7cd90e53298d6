// The mouse with --mouse, in the real program in a real tmux pane and on a pty of its own: a
// notch of the wheel moves three lines as one move, a click on a label of the bottom row is its
// function key, other reports are dropped, and the mouse's modes are off on every way out (and
// on again at a continue). Without --mouse no mouse mode is ever sent; xterm is asked to send
// Esc before a key typed with Alt, and its own setting is restored at the end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/pty_program.h"
#include "support/terminal_folder.h"
#include "support/test_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

constexpr const char* kF10 = "\033[21~";
constexpr const char* kWheelDown = "\033[<65;10;10M";
constexpr const char* kWheelUp = "\033[<64;10;10M";

// A press and release of the left button at a column of the bottom row.
std::string ClickOnLabelRow(int column) {
  const std::string at = std::to_string(column) + ";25";
  return "\033[<0;" + at + "M\033[<0;" + at + "m";
}

class TerminalMouse : public TerminalFolderTest {
 protected:
  void SetUp() override {
    TerminalFolderTest::SetUp();
    if (IsSkipped()) return;
    WriteNumberedLines("lines.txt", 300);
  }

  std::string Viewer(const std::string& options) const {
    return InFolder("TERM=xterm-256color " + ShellQuote(VARDEX_BINARY) + " " + options +
                    " lines.txt; echo status=$?; exec sleep 60");
  }
};

TEST_F(TerminalMouse, ANotchMovesThreeLinesAsOneMove) {
  TmuxSession tmux(Viewer("--mouse"));
  ASSERT_TRUE(tmux.WaitForRow(3, "line 1")) << tmux.LastScreen();
  const struct {
    std::string bytes;
    const char* firstLine;
    const char* what;
  } moves[] = {
      {kWheelDown, "line 4", "a notch down"},
      {std::string(kWheelDown) + kWheelDown, "line 10", "two notches in one write"},
      {kWheelUp, "line 7", "a notch up"},
      {std::string(kWheelUp) + kWheelUp + kWheelUp, "line 1", "at the top it stops"},
      // X10's form of a notch down is understood; motion and other buttons are dropped.
      {"\033[Ma**", "line 4", "X10's notch"},
      {"\033[<35;10;10M\033[<32;11;10M\033[<2;10;10M\033[<2;10;10m", "line 4", "motion"},
  };
  for (const auto& move : moves) {
    tmux.SendBytes(move.bytes);
    EXPECT_TRUE(tmux.WaitForRow(3, move.firstLine)) << move.what << "\n" << tmux.LastScreen();
    EXPECT_EQ(tmux.Row(2), "COMMAND ==>") << move.what;
  }
  // The reports leave nothing typed: a key typed after them shows alone.
  tmux.Type("x");
  EXPECT_TRUE(tmux.WaitForRow(2, "COMMAND ==> x")) << tmux.LastScreen();
  tmux.SendKeys({"BSpace", "F10"});
  EXPECT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
}

// The labels read "1TOP   2BOTTOM   3LEFT   4RIGHT   5RCMD   6       7HELP   8PAGE ...": 7HELP
// is at columns 51-55, 10END at 76-80.
TEST_F(TerminalMouse, AClickOnALabelIsItsFunctionKey) {
  TmuxSession tmux(Viewer("--mouse"));
  ASSERT_TRUE(tmux.WaitForRow(3, "line 1")) << tmux.LastScreen();
  // Beside a label, and elsewhere on the screen, a click does nothing.
  tmux.SendBytes(ClickOnLabelRow(57) + "\033[<0;10;10M\033[<0;10;10m");
  tmux.SendBytes(ClickOnLabelRow(53));
  ASSERT_TRUE(tmux.WaitForText("Command line parameters")) << tmux.LastScreen();
  // The help screen takes a notch as any key: the text has not moved after it.
  tmux.SendBytes(kWheelDown);
  ASSERT_TRUE(tmux.WaitForRow(2, "COMMAND ==>")) << tmux.LastScreen();
  EXPECT_TRUE(tmux.WaitForRow(3, "line 1")) << tmux.LastScreen();
  tmux.SendBytes(ClickOnLabelRow(78));
  EXPECT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
}

// A stop gives the mouse back to the shell, and the continue takes it again.
TEST_F(TerminalMouse, AStopTurnsTheReportsOffAndTheContinueOnAgain) {
  TmuxSession tmux(ShellCommand());
  ASSERT_TRUE(tmux.WaitForText("vx$")) << tmux.LastScreen();
  const auto reports = [&] { return tmux.Query("#{mouse_sgr_flag}#{mouse_standard_flag}"); };
  tmux.Type("TERM=xterm-256color sh -c \"echo \\$\\$ >pid; exec " + ShellQuote(VARDEX_BINARY) +
            " --mouse lines.txt\"");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForRow(3, "line 1")) << tmux.LastScreen();
  EXPECT_EQ(reports(), "11");
  ASSERT_EQ(::kill(static_cast<pid_t>(std::stoi(Read("pid"))), SIGTSTP), 0);
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Query("#{pane_current_command}") == "sh";
  })) << tmux.LastScreen();
  EXPECT_EQ(reports(), "00");
  tmux.Type("fg");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForRow(3, "line 1")) << tmux.LastScreen();
  EXPECT_EQ(reports(), "11");
  tmux.SendBytes(kWheelDown);
  EXPECT_TRUE(tmux.WaitForRow(3, "line 4")) << tmux.LastScreen();
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Query("#{pane_current_command}") == "sh";
  })) << tmux.LastScreen();
  EXPECT_EQ(reports(), "00");
}

class TerminalModes : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = NewTestFolder("modes");
    std::ofstream(folder / "words.txt") << "some words\n";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  PtySetup Viewing(const std::string& term, bool mouse) const {
    PtySetup setup;
    if (mouse) setup.arguments.push_back("--mouse");
    setup.arguments.push_back((folder / "words.txt").string());
    setup.environment["TERM"] = term;
    return setup;
  }

  std::filesystem::path folder;
};

// The modes the mouse reports are turned on with, as xterm-256color's XM and xterm's own.
bool AnyMouseMode(const std::string& output) {
  return output.find("\033[?1000") != std::string::npos ||
         output.find("\033[?1006") != std::string::npos;
}

// With --mouse the reports are turned on at the start and off after the last drawing, whether
// F10 or SIGTERM ends it; without it, no mouse mode is sent.
TEST_F(TerminalModes, TheMouseModesAreOnlyWithMouseAndOffOnEveryWayOut) {
  for (const bool sigterm : {false, true}) {
    for (const char* term : {"xterm-256color", "screen"}) {
      SCOPED_TRACE(std::string(term) + (sigterm ? ", SIGTERM" : ", F10"));
      PtyProgram program(Viewing(term, true));
      ASSERT_TRUE(program.WaitForOutput("COMMAND ==>")) << program.Output();
      if (sigterm) {
        ASSERT_EQ(::kill(program.Id(), SIGTERM), 0);
      } else {
        program.Type(kF10);
      }
      ASSERT_TRUE(program.WaitForEnd().has_value());
      const std::string& output = program.Output();
      // xterm-256color's XM turns both on in one string; screen gets xterm's modes.
      const std::string on =
          std::string(term) == "screen" ? "\033[?1000h\033[?1006h" : "\033[?1006;1000h";
      const std::string off =
          std::string(term) == "screen" ? "\033[?1006l\033[?1000l" : "\033[?1006;1000l";
      const size_t turnedOn = output.find(on);
      ASSERT_NE(turnedOn, std::string::npos) << output;
      const size_t turnedOff = output.rfind(off);
      ASSERT_NE(turnedOff, std::string::npos) << output;
      EXPECT_GT(turnedOff, output.rfind(on));
      EXPECT_GT(turnedOff, output.rfind("some words"));
    }
  }
  PtyProgram program(Viewing("xterm-256color", false));
  ASSERT_TRUE(program.WaitForOutput("COMMAND ==>")) << program.Output();
  program.Type(kF10);
  ASSERT_TRUE(program.WaitForEnd().has_value());
  EXPECT_FALSE(AnyMouseMode(program.Output())) << program.Output();
}

// Under a terminal that says it is xterm, Alt is asked to send Esc before the key, and xterm's
// own setting is restored at the end; other terminals are not asked.
TEST_F(TerminalModes, XtermIsAskedToSendEscForAlt) {
  const struct {
    const char* term;
    bool asked;
  } cases[] = {{"xterm-256color", true}, {"xterm", true}, {"screen", false}, {"linux", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    PtyProgram program(Viewing(c.term, false));
    ASSERT_TRUE(program.WaitForOutput("COMMAND ==>")) << program.Output();
    // Alt-a is Esc before a: no character reaches the command line.
    program.Type("\033a");
    program.Type(kF10);
    const std::optional<int> status = program.WaitForEnd();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    const std::string& output = program.Output();
    const size_t asked = output.find("\033[?1036s\033[?1036h");
    const size_t restored = output.rfind("\033[?1036r");
    EXPECT_EQ(asked != std::string::npos, c.asked) << output;
    EXPECT_EQ(restored != std::string::npos, c.asked) << output;
    if (c.asked) {
      EXPECT_LT(asked, output.find("COMMAND ==>"));
      EXPECT_GT(restored, output.rfind("COMMAND ==>"));
    }
  }
}

}  // namespace
}  // namespace vardex
