// The terminal machine in a real terminal: this test binary runs itself inside tmux, where a
// scenario shows the frame form and edits the command field on a TerminalPc; the outer test
// types the keys and reads the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "screen/forms.h"
#include "support/terminal_folder.h"
#include "support/tmux_session.h"
#include "terminal/terminal_pc.h"
#include "viewer/viewer.h"

namespace vardex {
namespace {

constexpr const char* kScenarioOutput = "VARDEX_TERMINAL_SCENARIO_OUTPUT";
// The scenario's log, in the outer test's folder.
constexpr const char* kLogName = "keys.log";

std::string Hex(uint8_t value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

// Started by the test below inside tmux; skipped everywhere else.
TEST(TerminalInsideTmux, FrameAndCommandForm) {
  const char* output = std::getenv(kScenarioOutput);
  if (output == nullptr) {
    GTEST_SKIP() << "runs inside tmux only, started by TerminalForms.ShowTheFrameAndEditTheCommand";
  }
  std::setlocale(LC_CTYPE, "");  // as the program does first, for glyphs and keys
  TerminalPc pc("GLYPHS");
  Viewer viewer(pc);
  viewer.Screen().SetupVideo();
  AssignFormAttributes(viewer.forms, viewer.Engine(), viewer.Screen().Attrs());
  const uint8_t name[] = {'G', 'L', 'Y', 'P', 'H', 'S', ' ', 0x01, 0x10, 0x11, 0xB0, 0xDB};
  std::ranges::copy(name, viewer.forms.frameForm.Field(kFileNameField).Text().begin());
  viewer.Engine().ShowForm(viewer.forms.frameForm);
  viewer.Engine().ShowForm(viewer.forms.cmdForm);

  std::ofstream log(output);
  const std::span<uint8_t> command = viewer.CommandField();
  std::string text(command.begin(), command.end());
  text.erase(text.find_last_not_of(' ') + 1);
  log << "command " << text << " ended by " << Hex(viewer.forms.cmdForm.EndKey()) << "\n";
  for (;;) {
    const KeyStroke key = viewer.Screen().ReadKey(true);
    const bool insert = (pc.Memory(kBiosDataSegment)[kBdaShiftState] & 0x80) != 0;
    log << Hex(key.character) << " " << Hex(key.scan) << (insert ? " insert" : "") << "\n"
        << std::flush;
    if (key.character == 0 && key.scan == 0x44) break;
  }
  viewer.Screen().RestoreScreen();
  pc.DosTerminate(0);
}

class TerminalForms : public TerminalFolderTest {
 protected:
  // This binary running the scenario above inside tmux, after the given shell assignments; the
  // pane stays alive afterwards, so that the terminal's modes can be asked for.
  TmuxSession StartScenario(const std::string& assignments = "") const {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    return TmuxSession(assignments + ShellQuote(self) +
                           " --gtest_filter=TerminalInsideTmux.FrameAndCommandForm >/dev/null;"
                           " echo scenario ended; exec sleep 60",
                       {{kScenarioOutput, (folder / kLogName).string()}});
  }
};

TEST_F(TerminalForms, ShowTheFrameAndEditTheCommand) {
  TmuxSession tmux = StartScenario();
  ASSERT_TRUE(tmux.WaitForText("COMMAND ==>")) << tmux.LastScreen();
  // The name field shows 01h, 10h, 11h, B0h and DBh as the PC's glyphs.
  EXPECT_TRUE(tmux.Row(1).starts_with("VARDEX  GLYPHS ☺►◄░█ ")) << tmux.Row(1);
  EXPECT_EQ(tmux.Row(25),
            "1TOP   2BOTTOM   3LEFT   4RIGHT   5RCMD   6       7HELP   8PAGE   9RFIND   10END");
  EXPECT_EQ(tmux.Query("#{cursor_x},#{cursor_y}"), "12,1");

  const auto rowTwoReads = [&](const std::string& expected) {
    return tmux.WaitForRow(2, expected);
  };
  tmux.Type("abcdef");
  ASSERT_TRUE(rowTwoReads("COMMAND ==> abcdef")) << tmux.LastScreen();
  EXPECT_EQ(tmux.Query("#{cursor_x},#{cursor_y}"), "18,1");
  tmux.SendKeys({"Left", "Left", "Left", "DC"});
  ASSERT_TRUE(rowTwoReads("COMMAND ==> abcef")) << tmux.LastScreen();
  tmux.SendKeys({"BSpace"});
  ASSERT_TRUE(rowTwoReads("COMMAND ==> abef")) << tmux.LastScreen();
  EXPECT_EQ(tmux.Query("#{cursor_x}"), "14");
  tmux.SendKeys({"IC"});
  tmux.Type("X");
  ASSERT_TRUE(rowTwoReads("COMMAND ==> abXef")) << tmux.LastScreen();
  tmux.SendKeys({"C-End"});
  ASSERT_TRUE(rowTwoReads("COMMAND ==> abX")) << tmux.LastScreen();
  tmux.SendKeys({"C-Home"});
  tmux.Type("Z");
  ASSERT_TRUE(rowTwoReads("COMMAND ==> ZabX")) << tmux.LastScreen();
  tmux.SendKeys({"Enter", "IC", "DC", "BSpace", "C-End", "C-Home", "M-x", "Escape"});
  // F10 once the lone Esc has been read: at once after Esc it is Alt-F10.
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return Read(kLogName).ends_with("1B 01\n"); }))
      << Read(kLogName);
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("scenario ended")) << tmux.LastScreen();

  EXPECT_EQ(Read(kLogName),
            "command ZabX ended by 0D\n"
            "00 52\n"  // Ins turns Insert off again
            "00 53\n"
            "08 0E\n"
            "00 75\n"
            "00 77\n"
            "00 2D\n"  // Alt-X, which the terminal sends as Esc and x
            "1B 01\n"  // a lone Esc
            "00 44\n");
  EXPECT_EQ(tmux.Query("#{alternate_on} #{cursor_flag}"), "0 1");
}

// tmux sends the keys as xterm does whatever TERM says; a TERM naming an older terminal (tmux's
// own former default, screen) lacks many of them in its description and still gets the PC keys.
TEST_F(TerminalForms, KeysArriveWhenTermNamesAnOlderTerminal) {
  TmuxSession tmux = StartScenario("TERM=screen ");
  ASSERT_TRUE(tmux.WaitForText("COMMAND ==>")) << tmux.LastScreen();
  tmux.SendKeys({"Enter", "S-F1", "C-F5", "M-F10", "C-Home", "C-End", "NPage", "F9", "F10"});
  ASSERT_TRUE(tmux.WaitForText("scenario ended")) << tmux.LastScreen();

  EXPECT_EQ(Read(kLogName),
            "command  ended by 0D\n"
            "00 54\n"
            "00 62\n"
            "00 71\n"
            "00 77\n"
            "00 75\n"
            "00 51\n"
            "00 43\n"
            "00 44\n");
}

}  // namespace
}  // namespace vardex
