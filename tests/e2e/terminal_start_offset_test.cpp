// The real program in a real terminal (tmux), started deep inside a large sparse file: the first
// screen shows the byte asked for, with the file's own offset, and NEXT goes on from there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/terminal_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

class TerminalStartOffset : public TerminalFolderTest {};

TEST_F(TerminalStartOffset, TheFirstScreenOfA200MBFileShowsTheMarkerAt150MB) {
  const std::string path = (folder / "big.bin").string();
  const std::string marker = "MARKER@150000000";
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  const bool made = ::ftruncate(file, 200000000) == 0 &&
                    ::pwrite(file, marker.data(), marker.size(), 150000000) ==
                        static_cast<ssize_t>(marker.size());
  ::close(file);
  if (!made) GTEST_SKIP() << "no sparse file of 200 MB here";

  TmuxSession tmux(ViewerCommand("-o 150000000 big.bin"));
  // No line feed in the portion: the hex form, its first row the marker's. 150,000,000 is
  // 8F0D180h, past 16 MiB: eight digits.
  const std::string row3 =
      "  08F0D180:    4D41524B  45524031  35303030  30303030    [" + marker + "]";
  ASSERT_TRUE(tmux.WaitForRow(3, row3)) << tmux.LastScreen();
  EXPECT_TRUE(tmux.Row(1).starts_with("VARDEX  big.bin ")) << tmux.Row(1);
  EXPECT_EQ(tmux.Row(4),
            "  08F0D190:    00000000  00000000  00000000  00000000    [................]");
  // NEXT goes on with the following portion, which begins at 2,290 x 65,520 = 150,040,800.
  tmux.Type("next");
  tmux.SendKeys({"Enter"});
  EXPECT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Row(3) ==
           "  08F170E0:    00000000  00000000  00000000  00000000    [................]";
  })) << tmux.LastScreen();
}

}  // namespace
}  // namespace vardex
