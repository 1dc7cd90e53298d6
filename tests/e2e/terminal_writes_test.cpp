// What the real program hands the terminal for a key: the update goes out in one write, in the
// text view and in the hex view alike, and keys that arrive together are answered by one update,
// counted by the kernel for the process; the last cell of a terminal that wraps at once is drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/terminal_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

// The write calls a process has made so far, or nullopt where the kernel does not count them.
std::optional<long> WriteCalls(const std::string& pid) {
  std::ifstream io("/proc/" + pid + "/io");
  std::string name;
  long value = 0;
  while (io >> name >> value) {
    if (name == "syscw:") return value;
  }
  return std::nullopt;
}

std::string NumberedLines() {
  std::string lines;
  for (int n = 1; n <= 100; ++n) {
    char line[16];
    std::snprintf(line, sizeof line, "line %03d\n", n);
    lines += line;
  }
  return lines;
}

// Every byte value but line ends: one line far wider than the text view takes, so the file
// opens in hex form.
std::string OneLongLine() {
  std::string bytes;
  for (int i = 0; i < 4096; ++i) {
    const auto byte = static_cast<char>(i % 256);
    bytes += byte == '\n' || byte == '\r' ? '.' : byte;
  }
  return bytes;
}

struct PageDownCase {
  const char* view;
  std::string bytes;
  std::string firstTop;  // row 3 before the key
  std::string nextTop;   // rows 3 and 24 after it, as they begin
  std::string nextBottom;
};

class TerminalWrites : public TerminalFolderTest {};

TEST_F(TerminalWrites, APageDownIsOneWrite) {
  const PageDownCase cases[] = {
      {"text", NumberedLines(), "line 001", "line 023", "line 044"},
      {"hex", OneLongLine(), "    000000:", "    000160:", "    0002B0:"},
  };
  for (const PageDownCase& c : cases) {
    SCOPED_TRACE(c.view);
    Write("file", c.bytes);
    TmuxSession tmux(ViewerCommand("file"));
    // Whole: the function key row and the cursor in the command field come last.
    const auto shows = [&](const std::string& top, const std::string& bottom) {
      return tmux.WaitFor([&](const std::string&) {
        return tmux.Row(3).starts_with(top) && tmux.Row(24).starts_with(bottom) &&
               tmux.Row(25).starts_with("1TOP") && tmux.Query("#{cursor_x},#{cursor_y}") == "12,1";
      });
    };
    ASSERT_TRUE(shows(c.firstTop, "")) << tmux.LastScreen();
    const std::string pid = tmux.Query("#{pane_pid}");
    const std::optional<long> before = WriteCalls(pid);
    if (!before) GTEST_SKIP() << "the kernel does not count a process's write calls here";

    tmux.SendKeys({"NPage"});
    ASSERT_TRUE(shows(c.nextTop, c.nextBottom)) << tmux.LastScreen();
    EXPECT_EQ(WriteCalls(pid).value_or(0) - *before, 1);
    tmux.SendKeys({"F10"});
  }
}

// Pasted into the command field, eleven characters are drawn in one update.
TEST_F(TerminalWrites, KeysThatArriveTogetherAreOneWrite) {
  Write("file", NumberedLines());
  TmuxSession tmux(ViewerCommand("file"));
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Row(3).starts_with("line 001") && tmux.Row(25).starts_with("1TOP") &&
           tmux.Query("#{cursor_x},#{cursor_y}") == "12,1";
  })) << tmux.LastScreen();
  const std::string pid = tmux.Query("#{pane_pid}");
  const std::optional<long> before = WriteCalls(pid);
  if (!before) GTEST_SKIP() << "the kernel does not count a process's write calls here";

  tmux.Type("down 5 abcd");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Row(2) == "COMMAND ==> down 5 abcd" && tmux.Query("#{cursor_x}") == "23";
  })) << tmux.LastScreen();
  EXPECT_EQ(WriteCalls(pid).value_or(0) - *before, 1);
  tmux.SendKeys({"F10"});
}

// On a terminal that wraps as soon as its last column is written, with no way to stop it, the
// bottom-right cell is drawn all the same, in its colours, and nothing scrolls.
TEST_F(TerminalWrites, TheLastCellIsDrawnWhereWritingItWouldScroll) {
  Write("file", NumberedLines());
  TmuxSession tmux(InFolder("TERM=ansi exec " + ShellQuote(VARDEX_BINARY) + " file"));
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Row(25).ends_with("10END") && tmux.Row(3).starts_with("line 001");
  })) << tmux.LastScreen();
  EXPECT_TRUE(tmux.Row(1).starts_with("VARDEX")) << tmux.LastScreen();
  const std::vector<StyledCell> keys = tmux.RowCells(25);
  ASSERT_EQ(keys.size(), 80u);
  // "END" all in the label's colours.
  for (size_t cell = 77; cell < 80; ++cell) {
    EXPECT_EQ(keys[cell].foreground, keys[77].foreground) << cell;
    EXPECT_EQ(keys[cell].background, keys[77].background) << cell;
  }
  EXPECT_EQ(keys[79].text, "D");
  EXPECT_NE(keys[79].background, -1);
  tmux.SendKeys({"F10"});
}

}  // namespace
}  // namespace vardex
