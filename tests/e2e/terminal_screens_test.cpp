// The real program in a real terminal (tmux): texts printed once the viewer's screen is up, at
// start-up and during NEXT, and the terminal given back after a start-up failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/terminal_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

class TerminalScreens : public TerminalFolderTest {};

// The display is set up before the first read finds nothing, so the text is printed into the
// viewer's page; it stays on the normal screen after the program ends, in the modes it had.
TEST_F(TerminalScreens, AnEmptyFileLeavesItsTextOnTheNormalScreen) {
  Write("empty.txt", "");
  TmuxSession tmux(ShellCommand());
  ASSERT_TRUE(tmux.WaitForText("vx$")) << tmux.LastScreen();
  tmux.Type("stty -g >before; " + ShellQuote(VARDEX_BINARY) +
            " empty.txt; s=$?; stty -g >after; echo status=$s");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("status=1")) << tmux.LastScreen();
  EXPECT_NE(tmux.LastScreen().find("\nVX08: File is empty.\n"), std::string::npos)
      << tmux.LastScreen();
  EXPECT_EQ(tmux.Query("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_FALSE(Read("before").empty());
  EXPECT_EQ(Read("before"), Read("after"));
}

// A file gone when NEXT opens it again: the text is written at the cursor over the viewer's
// screen, NEXT reports its failure, and the viewer goes on with the portion it holds.
TEST_F(TerminalScreens, ATextPrintedDuringNextIsWrittenOverTheScreen) {
  std::string lines;
  while (lines.size() < 65520) lines += "line of text\n";
  lines.resize(65520);
  Write("two.txt", lines + "tail");
  TmuxSession tmux(InFolder(ShellQuote(VARDEX_BINARY) + " two.txt; echo status=$?; exec sleep 60"));
  ASSERT_TRUE(tmux.WaitForRow(3, "line of text")) << tmux.LastScreen();
  tmux.Type("next");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForRow(3, "tail"))
      << tmux.LastScreen();  // the last portion: the file is closed

  std::filesystem::remove(folder / "two.txt");
  tmux.Type("next");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(
      tmux.WaitForRow(2, "COMMAND ==>" + std::string(44, ' ') + "Entire file has been read"))
      << tmux.LastScreen();
  // Printed at the cursor on the command line: the carriage return and line feed before the text
  // take it to the start of row 3.
  EXPECT_EQ(tmux.Row(3), "VX05: File not found.");
  EXPECT_TRUE(tmux.Row(1).starts_with("VARDEX  two.txt ")) << tmux.Row(1);

  tmux.SendKeys({"F10"});
  EXPECT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
}

}  // namespace
}  // namespace vardex
