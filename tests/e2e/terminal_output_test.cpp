// Standard output of the real program: texts printed while the screen was up are written out
// afterwards, bounded, and an output that cannot be written is said on standard error.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/terminal_folder.h"
#include "support/tmux_session.h"
#include "terminal/terminal_pc.h"

namespace vardex {
namespace {

constexpr const char* kScenarioFlag = "VARDEX_HELD_OUTPUT_SCENARIO";

// Started by the test below inside tmux; skipped everywhere else. A failing NEXT prints its text
// this way, once per NEXT.
TEST(TerminalInsideTmux, ManyTextsPrintedOnTheScreen) {
  if (std::getenv(kScenarioFlag) == nullptr) {
    GTEST_SKIP() << "runs inside tmux only, started by TerminalOutput.TextsHeldAreBounded";
  }
  std::setlocale(LC_CTYPE, "");  // as the program does first, for glyphs and keys
  TerminalPc pc;
  uint8_t mode = 0;
  uint8_t columns = 0;
  pc.BiosGetVideoMode(mode, columns);  // the screen is up from here on
  pc.DosPrintString("\r\nVX07: DOS READ service failed - return code  5.\r\n$");
  for (int i = 0; i < 2000; ++i) pc.DosPrintString("\r\nVX05: File not found.\r\n$");
  pc.DosTerminate(0);
}

class TerminalOutput : public TerminalFolderTest {};

TEST_F(TerminalOutput, TextsHeldAreBounded) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  TmuxSession tmux(
      InFolder(ShellQuote(self) + " --gtest_filter=TerminalInsideTmux.ManyTextsPrintedOnTheScreen"
                                  " >out 2>err; echo status=$?; exec sleep 60"),
      {{kScenarioFlag, "1"}});
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
  const std::string out = Read("out");
  EXPECT_NE(out.find("\nVX07: DOS READ service failed - return code  5.\n"
                     "\nVX05: File not found.\n"),
            std::string::npos)
      << out;
  EXPECT_LT(out.size(), 2000u) << out;
  EXPECT_NE(Read("err").find("vardex: 1999 more texts printed on the viewer's screen are left out"),
            std::string::npos)
      << Read("err");
}

TEST_F(TerminalOutput, AnOutputThatCannotBeWrittenIsSaid) {
  const std::string vardex = ShellQuote(VARDEX_BINARY);
  ASSERT_EQ(std::system(InFolder(vardex + " >/dev/full 2>full; echo $? >>full").c_str()), 0);
  EXPECT_EQ(Read("full"), "vardex: cannot write to standard output: No space left on device\n1\n");
  ASSERT_EQ(std::system(InFolder(vardex + " >&- 2>closed; echo $? >>closed").c_str()), 0);
  EXPECT_EQ(Read("closed"), "vardex: cannot write to standard output: Bad file descriptor\n1\n");
}

}  // namespace
}  // namespace vardex
