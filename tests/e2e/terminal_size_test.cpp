// The real program in terminals of other sizes than the page's 80x25 (tmux): a smaller one shows
// what fits, its last row saying in reverse video how big it is and how to leave, until it is
// large enough again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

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
    std::string lines;
    for (int n = 1; n <= 100; ++n) lines += "line " + std::to_string(n) + "\n";
    Write("lines.txt", lines);
  }

  static bool RowReads(TmuxSession& tmux, int row, const std::string& expected) {
    return tmux.WaitFor([&](const std::string&) { return tmux.Row(row) == expected; });
  }

  // How many cells of the row are drawn in reverse video.
  static int ReverseCells(const TmuxSession& tmux, int row) {
    int reverse = 0;
    for (const StyledCell& cell : tmux.RowCells(row)) reverse += cell.reverse ? 1 : 0;
    return reverse;
  }

  // The notice on the last row of a terminal of this size, across the whole row.
  static void ExpectNotice(TmuxSession& tmux, PaneSize size, const std::string& text) {
    ASSERT_TRUE(RowReads(tmux, size.rows, text)) << tmux.LastScreen();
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
  ASSERT_TRUE(RowReads(tmux, 3, "line 1")) << tmux.LastScreen();
  EXPECT_EQ(tmux.Row(2), "COMMAND ==>");
  if (GetParam().notice == nullptr) {
    ASSERT_TRUE(RowReads(tmux, 25, kKeyLabels)) << tmux.LastScreen();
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
  ASSERT_TRUE(RowReads(tmux, 25, kKeyLabels)) << tmux.LastScreen();
  // The rows the notice covered show the page again.
  EXPECT_EQ(tmux.Row(15), "line 13");
  EXPECT_EQ(tmux.Row(20), "line 18");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(ReverseCells(tmux, row), 0) << row;
  EXPECT_EQ(tmux.Screen().find("Terminal is"), std::string::npos) << tmux.Screen();

  // The viewer went on as if nothing happened.
  tmux.SendKeys({"NPage"});
  EXPECT_TRUE(RowReads(tmux, 3, "line 23")) << tmux.LastScreen();
}

}  // namespace
}  // namespace vardex
