// The real program in a real terminal (tmux): paging, a typed command, a found string drawn
// bright, and the terminal given back to the shell at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/terminal_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

class TerminalViewer : public TerminalFolderTest {};

TEST_F(TerminalViewer, PagesRunsACommandAndGivesTheShellBack) {
  std::string lines;
  for (int n = 1; n <= 100; ++n) {
    char line[16];
    std::snprintf(line, sizeof line, "line %03d\n", n);
    lines += line;
  }
  Write("lines.txt", lines);
  TmuxSession tmux(ShellCommand());
  ASSERT_TRUE(tmux.WaitForText("vx$")) << tmux.LastScreen();
  tmux.Type("stty -g >before; " + ShellQuote(VARDEX_BINARY) +
            " lines.txt; s=$?; stty -g >after; echo status=$s");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForRow(3, "line 001")) << tmux.LastScreen();
  EXPECT_TRUE(tmux.Row(1).starts_with("VARDEX  lines.txt ")) << tmux.Row(1);
  EXPECT_EQ(tmux.Row(2), "COMMAND ==>");
  EXPECT_EQ(tmux.Query("#{alternate_on}"), "1");

  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitForRow(3, "line 023")) << tmux.LastScreen();
  EXPECT_EQ(tmux.Row(24), "line 044");
  tmux.Type("down 5");
  ASSERT_TRUE(tmux.WaitForRow(2, "COMMAND ==> down 5")) << tmux.LastScreen();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForRow(3, "line 028")) << tmux.LastScreen();
  EXPECT_EQ(tmux.Row(2), "COMMAND ==>");
  EXPECT_NE(tmux.Row(1).find("Line    28"), std::string::npos) << tmux.Row(1);

  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
  // Back on the normal screen, with the shell's line still there and the viewer's page gone.
  EXPECT_EQ(tmux.Query("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_NE(tmux.LastScreen().find("vx$ stty -g >before"), std::string::npos);
  EXPECT_EQ(tmux.LastScreen().find("COMMAND ==>"), std::string::npos) << tmux.LastScreen();
  EXPECT_FALSE(Read("before").empty());
  EXPECT_EQ(Read("before"), Read("after"));
}

TEST_F(TerminalViewer, AFoundStringIsDrawnBrightAndTheRestOfItsRowIsNot) {
  Write("words.txt", "first line\nsecond line\nthe quick brown fox jumps\nlast line\n");
  TmuxSession tmux(ViewerCommand("words.txt"));
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Row(5) == "the quick brown fox jumps";
  })) << tmux.LastScreen();
  tmux.Type("/brown");
  tmux.SendKeys({"Enter"});
  // attrNormal 17h is light grey on blue, attrBright 1Fh white on blue: xterm-256 entries
  // 248, 231 and 19.
  std::string colours;
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    colours.clear();
    for (const StyledCell& cell : tmux.RowCells(5)) {
      colours += cell.background != 19    ? '?'
                 : cell.foreground == 231 ? 'B'
                 : cell.foreground == 248 ? 'n'
                                          : '?';
    }
    return colours.find('B') != std::string::npos;
  })) << tmux.LastScreen();
  EXPECT_EQ(colours, std::string(10, 'n') + "BBBBB" + std::string(65, 'n'));
  EXPECT_EQ(tmux.Row(5), "the quick brown fox jumps");
}

// A paste of many commands at once: as on the PC, the type-ahead ring holds 15 keys and loses the
// rest, and the keys typed ahead of the first Enter are discarded, so exactly one command runs
// and nothing of the paste is left to be read as a command of its own.
TEST_F(TerminalViewer, APastedRunOfCommandsRunsTheFirstOnly) {
  WriteNumberedLines("lines.txt", 100);
  TmuxSession tmux(ViewerCommand("lines.txt"));
  ASSERT_TRUE(tmux.WaitForRow(3, "line 1")) << tmux.LastScreen();
  std::string paste;
  for (int i = 0; i < 10; ++i) paste += "down 1\r";
  tmux.Type(paste);
  ASSERT_TRUE(tmux.WaitForRow(3, "line 2")) << tmux.LastScreen();
  // Time for any further command of the paste to show.
  ::usleep(300000);
  EXPECT_EQ(tmux.Row(3), "line 2") << tmux.Screen();
  EXPECT_EQ(tmux.Row(2), "COMMAND ==>");
}

TEST_F(TerminalViewer, APasteIntoTheCommandFieldArrivesWhole) {
  Write("words.txt", "some words\n");
  TmuxSession tmux(ViewerCommand("words.txt"));
  ASSERT_TRUE(tmux.WaitForRow(3, "some words")) << tmux.LastScreen();
  // Longer than the type-ahead buffer, all of it waiting before the first key is read.
  const std::string paste = "/abcdefghijklmnopqrstuvwxyz0123456789";
  tmux.Type(paste);
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Row(2) == "COMMAND ==> " + paste;
  })) << tmux.LastScreen();
}

TEST_F(TerminalViewer, ATerminalThatCannotPlaceTheCursorIsRefused) {
  Write("words.txt", "some words\n");
  TmuxSession tmux(ShellCommand());
  ASSERT_TRUE(tmux.WaitForText("vx$")) << tmux.LastScreen();
  tmux.Type("stty -g >before; TERM=dumb " + ShellQuote(VARDEX_BINARY) +
            " words.txt 2>err; s=$?; stty -g >after; echo status=$s");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("status=1", std::chrono::seconds(3))) << tmux.LastScreen();
  EXPECT_EQ(Read("err"), "vardex: the terminal type in TERM cannot place the cursor\n");
  EXPECT_EQ(Read("before"), Read("after"));
}

}  // namespace
}  // namespace vardex
