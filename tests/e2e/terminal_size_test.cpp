// The real program in terminals of other sizes than the page's 80x25 (tmux): a smaller one shows
// what fits, its last row saying in reverse video how big it is and how to leave, until it is
// large enough again; the largest a pseudo-terminal can be costs no more than 80x25.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "support/pty_program.h"
#include "support/terminal_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

constexpr const char* kKeyLabels =
    "1TOP   2BOTTOM   3LEFT   4RIGHT   5RCMD   6       7HELP   8PAGE   9RFIND   10END";

class TerminalSize : public TerminalFolderTest {
 protected:
  void SetUp() override {
    TerminalFolderTest::SetUp();
    WriteNumberedLines("lines.txt", 100);
  }

  // How many cells of the row are drawn in reverse video.
  static int ReverseCells(const TmuxSession& tmux, int row) {
    int reverse = 0;
    for (const StyledCell& cell : tmux.RowCells(row)) reverse += cell.reverse ? 1 : 0;
    return reverse;
  }

  // The notice on the last row of a terminal of this size, across the whole row.
  static void ExpectNotice(TmuxSession& tmux, PaneSize size, const std::string& text) {
    ASSERT_TRUE(tmux.WaitForRow(size.rows, text)) << tmux.LastScreen();
    EXPECT_EQ(ReverseCells(tmux, size.rows), size.columns);
  }
};

struct SizeCase {
  PaneSize size;
  const char* notice;  // nullptr: the page fits, and no notice is shown
};

void PrintTo(const SizeCase& size, std::ostream* out) {
  *out << size.size.columns << "x" << size.size.rows;
}

class TerminalSizes : public TerminalSize, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TerminalSizes, ShowWhatFitsAndSayWhenThePageDoesNot) {
  const PaneSize size = GetParam().size;
  TmuxSession tmux(ViewerCommand("lines.txt"), {}, size);
  ASSERT_TRUE(tmux.WaitForRow(3, "line 1")) << tmux.LastScreen();
  EXPECT_EQ(tmux.Row(2), "COMMAND ==>");
  if (GetParam().notice == nullptr) {
    ASSERT_TRUE(tmux.WaitForRow(25, kKeyLabels)) << tmux.LastScreen();
    EXPECT_EQ(tmux.LastScreen().find("Terminal is"), std::string::npos) << tmux.LastScreen();
    for (int row = 1; row <= size.rows; ++row) EXPECT_EQ(ReverseCells(tmux, row), 0) << row;
    return;
  }
  ExpectNotice(tmux, size, GetParam().notice);
  // The rest of the page as far as it fits.
  EXPECT_EQ(tmux.Row(size.rows - 1),
            ("line " + std::to_string(size.rows - 3)).substr(0, size.columns));
}

INSTANTIATE_TEST_SUITE_P(
    Each, TerminalSizes,
    ::testing::Values(SizeCase{{70, 20}, "Terminal is 70x20; vardex needs 80x25; F10 ends"},
                      SizeCase{{60, 25}, "Terminal is 60x25; vardex needs 80x25; F10 ends"},
                      SizeCase{{80, 24}, "Terminal is 80x24; vardex needs 80x25; F10 ends"},
                      SizeCase{{30, 10}, "Terminal is 30x10; vardex need"},  // cut at the edge
                      SizeCase{{80, 25}, nullptr}, SizeCase{{100, 30}, nullptr}),
    [](const auto& info) {
      return std::to_string(info.param.size.columns) + "x" + std::to_string(info.param.size.rows);
    });

TEST_F(TerminalSize, TheNoticeFollowsResizesAndGoesOnceThePageFits) {
  TmuxSession tmux(ViewerCommand("lines.txt"), {}, {70, 20});
  ASSERT_NO_FATAL_FAILURE(
      ExpectNotice(tmux, {70, 20}, "Terminal is 70x20; vardex needs 80x25; F10 ends"));

  tmux.Resize({60, 15});
  ASSERT_NO_FATAL_FAILURE(
      ExpectNotice(tmux, {60, 15}, "Terminal is 60x15; vardex needs 80x25; F10 ends"));
  EXPECT_EQ(tmux.Row(14), "line 12");

  tmux.Resize({80, 25});
  ASSERT_TRUE(tmux.WaitForRow(25, kKeyLabels)) << tmux.LastScreen();
  // The rows the notice covered show the page again.
  EXPECT_EQ(tmux.Row(15), "line 13");
  EXPECT_EQ(tmux.Row(20), "line 18");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(ReverseCells(tmux, row), 0) << row;
  EXPECT_EQ(tmux.Screen().find("Terminal is"), std::string::npos) << tmux.Screen();

  // The viewer went on as if nothing happened.
  tmux.SendKeys({"NPage"});
  EXPECT_TRUE(tmux.WaitForRow(3, "line 23")) << tmux.LastScreen();
}

struct PtyRun {
  size_t firstBytes = 0;  // up to the first screen
  size_t quitBytes = 0;   // after F10
  long peakKb = 0;        // the peak resident memory, by the first screen
  std::optional<int> status;
};

// The peak resident memory of a running process, in KB.
long PeakKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string name;
  while (status >> name) {
    long value = 0;
    if (name == "VmHWM:" && status >> value) return value;
  }
  return 0;
}

// The program viewing file on a pseudo-terminal of this size under term, ended by F10.
PtyRun RunOnPty(const std::string& term, unsigned short columns, unsigned short rows,
                const std::string& file) {
  PtySetup setup;
  setup.arguments = {VARDEX_BINARY, file};
  setup.environment = {{"TERM", term}, {"LANG", "C.UTF-8"}};
  setup.rows = rows;
  setup.columns = columns;
  PtyProgram program(setup);
  PtyRun run;
  // The first screen is one write: the rest of it follows the command line at once.
  if (!program.WaitForOutput("COMMAND ==>")) return run;
  program.ReadUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
  run.firstBytes = program.Output().size();
  run.peakKb = PeakKb(program.Id());
  program.Type("\033[21~");
  run.status = program.WaitForEnd();
  run.quitBytes = program.Output().size() - run.firstBytes;
  return run;
}

// 65535x65535, the most a window size can say: the page and the clear, no more memory than at
// 80x25, and F10 costs no more. Where F10 leaves an alternate screen it sends only what gives
// the terminal back: the cleared page would never be seen.
TEST_F(TerminalSize, TheLargestWindowCostsWhatThePageDoes) {
  const std::string file = (folder / "lines.txt").string();
  const struct {
    const char* term;
    bool alternate;
  } cases[] = {{"xterm-256color", true},
               {"tmux-256color", true},
               {"ansi", false},
               {"vt100", false},
               {"linux", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    const PtyRun page = RunOnPty(c.term, 80, 25, file);
    const PtyRun largest = RunOnPty(c.term, 65535, 65535, file);
    ASSERT_TRUE(page.status && WIFEXITED(*page.status) && WEXITSTATUS(*page.status) == 0);
    ASSERT_TRUE(largest.status && WIFEXITED(*largest.status) && WEXITSTATUS(*largest.status) == 0);
    EXPECT_LE(largest.firstBytes + largest.quitBytes, size_t{2} << 20);
    EXPECT_LE(largest.firstBytes, page.firstBytes + 64);  // the clear, at most
    EXPECT_LE(largest.quitBytes, page.quitBytes);
    EXPECT_LE(largest.peakKb, page.peakKb + 1024);
    if (c.alternate) {
      EXPECT_LT(page.quitBytes, 100u);
    }
  }
}

}  // namespace
}  // namespace vardex
