// The real program in a real terminal (tmux) where the PC's limits meet today's files: a sparse
// file past 16 MiB with its whole offset and size, a file of one portion as ever, and a UTF-8
// name in the PC's characters.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/terminal_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

class TerminalPcLimits : public TerminalFolderTest {
 protected:
  // A file of zeros of the given size, without its blocks; false where that cannot be made.
  bool Sparse(const std::string& name, off_t size) const {
    const int file = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return false;
    const bool made = ::ftruncate(file, size) == 0;
    ::close(file);
    return made;
  }
};

TEST_F(TerminalPcLimits, RowOneHasTheWholeSizeAndRowThreeTheWholeOffset) {
  const std::string zeros = ":    00000000  00000000  00000000  00000000    [................]";
  const struct {
    std::string name;
    off_t size;
    std::string options;
    std::string row1;
    std::string row3;
  } kCases[] = {
      {"big.bin", off_t{32} << 20, "-o 0x1800000 ",
       "VARDEX  big.bin                                 File size is 33554432 Bytes",
       "  01800000" + zeros},
      // One full portion: both as ever.
      {"one.bin", 65520, "",
       "VARDEX  one.bin                                   File size is  65520 Bytes",
       "    000000" + zeros},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (!Sparse(c.name, c.size)) GTEST_SKIP() << "no sparse file of " << c.size << " bytes here";
    TmuxSession tmux(ViewerCommand(c.options + c.name));
    EXPECT_TRUE(tmux.WaitForRow(3, c.row3)) << tmux.LastScreen();
    EXPECT_EQ(tmux.Row(1), c.row1);
  }
}

TEST_F(TerminalPcLimits, AUtf8NameIsTitledInThePcsCharacters) {
  Write("caf\u00E9 \u2615.txt", "coffee\n");
  TmuxSession tmux(ViewerCommand(ShellQuote("caf\u00E9 \u2615.txt")));
  ASSERT_TRUE(tmux.WaitForRow(3, "coffee")) << tmux.LastScreen();
  EXPECT_TRUE(tmux.Row(1).starts_with("VARDEX  caf\u00E9 ?.txt   ")) << tmux.Row(1);
}

}  // namespace
}  // namespace vardex
