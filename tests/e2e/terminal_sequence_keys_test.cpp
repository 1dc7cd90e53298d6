// Keys in forms that the terminal description does not hold, typed into the real program in a
// real tmux pane: tmux's modified keys under TERM=screen, rxvt's forms and its Esc-prefixed Alt
// keys under rxvt-unicode-256color, Konsole's SS3 form, extended keys and mouse reports. None of
// their bytes reach the command line, and the PC keys among them keep their meaning.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/pipe_terminal.h"
#include "support/terminal_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

using namespace std::chrono_literals;

constexpr const char* kCommandRow = "COMMAND ==> ";

class TerminalSequenceKeys : public TerminalFolderTest {
 protected:
  void SetUp() override {
    TerminalFolderTest::SetUp();
    if (IsSkipped()) return;
    WriteNumberedLines("lines.txt", 200);
  }

  // The program viewing lines.txt under term; the pane stays once it has ended, with its status.
  std::string Viewer(const std::string& term) const {
    return InFolder("TERM=" + term + " " + ShellQuote(VARDEX_BINARY) +
                    " lines.txt; echo status=$?; exec sleep 60");
  }

  // What the command line reads after the key that send sends: x is typed after it until it
  // shows (a key that ends input discards what was typed after it), and the line is blanked
  // again. With nothing typed by the key, it reads one x or more.
  static std::string TypedBy(TmuxSession& tmux, const std::function<void()>& send) {
    send();
    const auto shown = [&](const std::string&) {
      return tmux.Row(2).find('x', std::string(kCommandRow).size()) != std::string::npos;
    };
    for (int tries = 0; tries < 20; ++tries) {
      tmux.Type("x");
      if (tmux.WaitFor(shown, 300ms)) break;
    }
    const std::string row = tmux.Row(2);
    const size_t typed = row.size() > 12 ? row.size() - 12 : 0;
    tmux.SendKeys(std::vector<std::string>(typed, "BSpace"));
    EXPECT_TRUE(tmux.WaitForRow(2, "COMMAND ==>")) << tmux.LastScreen();
    return row;
  }

  static bool TypedNothing(const std::string& row) {
    return row.starts_with(kCommandRow) && row.size() > 12 &&
           row.find_first_not_of('x', 12) == std::string::npos;
  }
};

// tmux sends xterm's forms whatever TERM says inside it; screen's description lacks them.
TEST_F(TerminalSequenceKeys, UnderScreenTmuxsModifiedKeysTypeNothing) {
  TmuxSession tmux(Viewer("screen"));
  ASSERT_TRUE(tmux.WaitForRow(3, "line 1")) << tmux.LastScreen();
  tmux.Type("down 10\r");
  ASSERT_TRUE(tmux.WaitForRow(3, "line 11")) << tmux.LastScreen();

  // Each key, and the first line shown after it: Shift-Down and Shift-Up are Down and Up.
  const struct {
    const char* key;
    const char* firstLine;
  } keys[] = {
      {"C-Up", "line 11"}, {"C-NPage", "line 11"}, {"M-Up", "line 11"},
      {"C-F5", "line 11"}, {"S-Down", "line 12"},  {"S-Up", "line 11"},
  };
  for (const auto& c : keys) {
    const std::string row = TypedBy(tmux, [&] { tmux.SendKeys({c.key}); });
    EXPECT_TRUE(TypedNothing(row)) << c.key << ": " << row;
    EXPECT_EQ(tmux.Row(3), c.firstLine) << c.key;
  }

  // An extended Alt-a, and a mouse click's press and release.
  for (const std::string bytes : {"\033[97;3u", "\033[<0;10;5M\033[<0;10;5m"}) {
    const std::string typed = TypedBy(tmux, [&] { tmux.SendBytes(bytes); });
    EXPECT_TRUE(TypedNothing(typed)) << typed;
  }
  // Ctrl-Enter as tmux's extended keys send it is the PC's Ctrl-Enter, LF, which the command
  // line shows as its glyph.
  tmux.SendBytes("\033[13;5u");
  ASSERT_TRUE(tmux.WaitForRow(2, "COMMAND ==> ◙")) << tmux.LastScreen();
  tmux.SendKeys({"BSpace", "F10"});
  EXPECT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
}

// rxvt's own forms, and its Alt as Esc before the key: Alt-F5 is not RCMD, Alt-PgDn does not
// page down and Alt-F10 does not end the program.
TEST_F(TerminalSequenceKeys, UnderRxvtItsFormsAndAltKeysTypeNothing) {
  if (!PipeTerminal::Known("rxvt-unicode-256color")) GTEST_SKIP() << "rxvt is not described";
  TmuxSession tmux(Viewer("rxvt-unicode-256color"));
  ASSERT_TRUE(tmux.WaitForRow(3, "line 1")) << tmux.LastScreen();
  tmux.Type("down 3\r");
  ASSERT_TRUE(tmux.WaitForRow(3, "line 4")) << tmux.LastScreen();

  const std::vector<std::string> sent = {
      "\033[15^",      // Ctrl-F5
      "\033[11^",      // Ctrl-F1
      "\033[21^",      // Ctrl-F10
      "\033Ob",        // Ctrl-Down
      "\033[2$",       // Shift-Ins
      "\033\033[15~",  // Alt-F5
      "\033\033[6~",   // Alt-PgDn
      "\033\033Ob",    // Ctrl-Alt-Down
      "\033\033[21~",  // Alt-F10
      "\033x",         // Alt-x
  };
  for (const std::string& bytes : sent) {
    const std::string row = TypedBy(tmux, [&] { tmux.SendBytes(bytes); });
    EXPECT_TRUE(TypedNothing(row)) << row;
    EXPECT_EQ(tmux.Row(3), "line 4") << tmux.LastScreen();
  }
  tmux.SendKeys({"F10"});
  EXPECT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
}

// Konsole's Shift-F3, ESC O 2 R, in its own description and in xterm-256color's, which lacks it.
TEST_F(TerminalSequenceKeys, KonsolesShiftF3TypesNothing) {
  for (const char* term : {"konsole", "xterm-256color"}) {
    if (!PipeTerminal::Known(term)) continue;
    TmuxSession tmux(Viewer(term));
    ASSERT_TRUE(tmux.WaitForRow(3, "line 1")) << term << "\n" << tmux.LastScreen();
    const std::string row = TypedBy(tmux, [&] { tmux.SendBytes("\033O2R"); });
    EXPECT_TRUE(TypedNothing(row)) << term << ": " << row;
    tmux.SendKeys({"F10"});
    EXPECT_TRUE(tmux.WaitForText("status=0")) << term << "\n" << tmux.LastScreen();
  }
}

}  // namespace
}  // namespace vardex
