// Commands in a real terminal (tmux): a refusal rings the terminal's bell and shows its message
// bright and right-aligned on row 2; commands that are accepted quietly ring nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/terminal_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

class TerminalCommands : public TerminalFolderTest {};

TEST_F(TerminalCommands, ARefusalRingsTheBellAndQuietCommandsDoNot) {
  WriteNumberedLines("lines.txt", 100);
  TmuxSession tmux(ViewerCommand("lines.txt"));
  ASSERT_TRUE(tmux.WaitForRow(3, "line 1")) << tmux.LastScreen();

  // Enter on a blank line, a state already in force, and F8: none of them beeps.
  tmux.SendKeys({"Enter"});
  tmux.Type("tabs on");
  ASSERT_TRUE(tmux.WaitForRow(2, "COMMAND ==> tabs on")) << tmux.LastScreen();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForRow(2, "COMMAND ==>")) << tmux.LastScreen();
  tmux.SendKeys({"F8"});
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Row(25).find("8HALF") != std::string::npos;
  })) << tmux.LastScreen();
  EXPECT_EQ(tmux.Query("#{window_bell_flag}"), "0");

  tmux.Type("xyz");
  tmux.SendKeys({"Enter"});
  std::string refused = "COMMAND ==> xyz";
  refused.resize(55, ' ');
  refused += "   Command not recognized";
  ASSERT_TRUE(tmux.WaitForRow(2, refused)) << tmux.LastScreen();
  EXPECT_EQ(tmux.Query("#{window_bell_flag}"), "1");
  // The message area, columns 56 to 80, in attrBright 1Fh: white (231) on blue (19); the typed
  // text stays in attrNormal's light grey (248).
  const std::vector<StyledCell> cells = tmux.RowCells(2);
  ASSERT_EQ(cells.size(), 80u);
  for (int column = 56; column <= 80; ++column) {
    EXPECT_EQ(cells[column - 1].foreground, 231) << "column " << column;
    EXPECT_EQ(cells[column - 1].background, 19) << "column " << column;
  }
  EXPECT_EQ(cells[13 - 1].foreground, 248);

  // The message lives for one input.
  tmux.SendKeys({"Down"});
  ASSERT_TRUE(tmux.WaitForRow(3, "line 2")) << tmux.LastScreen();
  EXPECT_EQ(tmux.Row(2), "COMMAND ==>");
}

}  // namespace
}  // namespace vardex
