// The keypad in application mode, Shift with the cursor keys in rxvt's forms and a sequence too
// long, sent into the real program in a real tmux pane as those terminals send them.
#include <gtest/gtest.h>

#include <string>

#include "support/pipe_terminal.h"
#include "support/terminal_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

class TerminalKeypadKeys : public TerminalFolderTest {
 protected:
  void SetUp() override {
    TerminalFolderTest::SetUp();
    if (IsSkipped()) return;
    WriteNumberedLines("lines.txt", 300);
  }

  std::string Viewer(const std::string& term) const {
    return InFolder("TERM=" + term + " " + ShellQuote(VARDEX_BINARY) +
                    " lines.txt; echo status=$?; exec sleep 60");
  }
};

TEST_F(TerminalKeypadKeys, TheKeypadMovesAndTypesItsSigns) {
  for (const char* term : {"rxvt-unicode-256color", "xterm-256color"}) {
    if (!PipeTerminal::Known(term)) continue;
    TmuxSession tmux(Viewer(term));
    ASSERT_TRUE(tmux.WaitForRow(3, "line 1")) << term << "\n" << tmux.LastScreen();
    // Each key, and the first line shown after it.
    const struct {
      const char* bytes;
      const char* firstLine;
      const char* what;
    } moves[] = {
        {"\033Or", "line 2", "2: Down"},  {"\033Ox", "line 1", "8: Up"},
        {"\033Os", "line 23", "3: PgDn"}, {"\033Oy", "line 1", "9: PgUp"},
        {"\033Oq", "line 280", "1: End"}, {"\033Ow", "line 1", "7: Home"},
    };
    for (const auto& move : moves) {
      tmux.SendBytes(move.bytes);
      EXPECT_TRUE(tmux.WaitForRow(3, move.firstLine)) << term << ": " << move.what << "\n"
                                                      << tmux.LastScreen();
    }
    tmux.SendBytes("\033Ok\033Om\033Oj\033Oo");
    EXPECT_TRUE(tmux.WaitForRow(2, "COMMAND ==> +-*/")) << term << "\n" << tmux.LastScreen();
    tmux.SendKeys({"BSpace", "BSpace", "BSpace", "BSpace"});
    ASSERT_TRUE(tmux.WaitForRow(2, "COMMAND ==>")) << term << "\n" << tmux.LastScreen();
    // The keypad's Enter runs the command line.
    tmux.Type("200");
    ASSERT_TRUE(tmux.WaitForRow(2, "COMMAND ==> 200")) << term << "\n" << tmux.LastScreen();
    tmux.SendBytes("\033OM");
    EXPECT_TRUE(tmux.WaitForRow(3, "line 200")) << term << "\n" << tmux.LastScreen();
    tmux.SendKeys({"F10"});
    EXPECT_TRUE(tmux.WaitForText("status=0")) << term << "\n" << tmux.LastScreen();
  }
}

// rxvt's Shift-Up and Shift-Down, which its description names kUP and kDN, move as the arrows.
TEST_F(TerminalKeypadKeys, RxvtsShiftArrowsMoveAsTheArrows) {
  if (!PipeTerminal::Known("rxvt-unicode-256color")) GTEST_SKIP() << "rxvt is not described";
  TmuxSession tmux(Viewer("rxvt-unicode-256color"));
  ASSERT_TRUE(tmux.WaitForRow(3, "line 1")) << tmux.LastScreen();
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitForRow(3, "line 23")) << tmux.LastScreen();
  tmux.SendBytes("\033[a");
  EXPECT_TRUE(tmux.WaitForRow(3, "line 22")) << tmux.LastScreen();
  tmux.SendBytes("\033[b");
  EXPECT_TRUE(tmux.WaitForRow(3, "line 23")) << tmux.LastScreen();
  tmux.SendKeys({"F10"});
  EXPECT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
}

// A sequence past the longest the decoder holds is one refused key: none of its tail is typed.
TEST_F(TerminalKeypadKeys, ASequenceTooLongTypesNothing) {
  TmuxSession tmux(Viewer("xterm-256color"));
  ASSERT_TRUE(tmux.WaitForRow(3, "line 1")) << tmux.LastScreen();
  std::string sequence = "\033[";
  for (int n = 0; n < 199; ++n) sequence += "1;";
  tmux.SendBytes(sequence + "1A");
  // A key typed after it shows alone.
  tmux.Type("x");
  EXPECT_TRUE(tmux.WaitForRow(2, "COMMAND ==> x")) << tmux.LastScreen();
  EXPECT_EQ(tmux.Row(3), "line 1");
  tmux.SendKeys({"BSpace", "F10"});
  EXPECT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
}

}  // namespace
}  // namespace vardex
