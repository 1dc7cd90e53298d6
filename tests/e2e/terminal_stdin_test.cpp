// Standard input and the reach of the real program in a real terminal (tmux): a regular file on
// standard input viewed in place, a pipe copied without /proc, named pipes, a copy that fills
// its file system, a closed standard output, -F and an empty pipe, and NEXT after the last
// portion the viewer reaches.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/terminal_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

constexpr uint64_t kReach = 4293853200;  // 65,535 portions of 65,520 bytes
constexpr char kFirstRow[] = "[first row here.]";
constexpr char kLastRow[] = "[last row in rch]";

class TerminalStdin : public TerminalFolderTest {
 protected:
  void SetUp() override {
    TerminalFolderTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::create_directory(folder / "tmp");
  }
  void TearDown() override {
    if (mounted) std::system(("umount " + ShellQuote((folder / "tmp").string())).c_str());
    TerminalFolderTest::TearDown();
  }

  // big.bin: a sparse file of 5 GiB, its first row and the last row in reach marked.
  bool MakeBigFile() const {
    const std::string path = (folder / "big.bin").string();
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return false;
    const std::string first = std::string(kFirstRow).substr(1, 16);
    const std::string last = std::string(kLastRow).substr(1, 16);
    const bool made = ::ftruncate(file, off_t{5} << 30) == 0 &&
                      ::pwrite(file, first.data(), 16, 0) == 16 &&
                      ::pwrite(file, last.data(), 16, static_cast<off_t>(kReach - 16)) == 16;
    ::close(file);
    return made;
  }
  // A command's shell in the pane: it runs, then its status is shown.
  std::string ThenStatus(const std::string& command) const {
    return InFolder(command + "; echo status=$?; exec sleep 60");
  }
  bool TmpEmpty() const { return std::filesystem::is_empty(folder / "tmp"); }

  bool mounted = false;
};

TEST_F(TerminalStdin, ARegularFileIsViewedInPlaceAtOnce) {
  if (!MakeBigFile()) GTEST_SKIP() << "no sparse file of 5 GiB here";
  TmuxSession tmux(ThenStatus("TMPDIR=tmp " + ShellQuote(VARDEX_BINARY) + " - <big.bin 2>err"));
  // A copy of 5 GiB would take far longer than the wait.
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Row(3).find(kFirstRow) != std::string::npos;
  })) << tmux.LastScreen();
  EXPECT_TRUE(tmux.Row(1).starts_with("VARDEX  - ")) << tmux.Row(1);
  EXPECT_TRUE(TmpEmpty());
  EXPECT_EQ(Read("err"), "");  // held while the screen is up
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
  EXPECT_EQ(Read("err"),
            "vardex: only the first 4293853200 bytes of standard input are shown, as far as "
            "vardex reaches\n");
  EXPECT_TRUE(TmpEmpty());
}

TEST_F(TerminalStdin, NextAfterTheLastPortionInReachComesRoundToPortion1) {
  if (!MakeBigFile()) GTEST_SKIP() << "no sparse file of 5 GiB here";
  TmuxSession tmux(ThenStatus(ShellQuote(VARDEX_BINARY) + " -o " + std::to_string(kReach - 1) +
                              " big.bin 2>err"));
  // The start byte's row is the page's last.
  ASSERT_TRUE(tmux.WaitForText(kLastRow)) << tmux.LastScreen();
  tmux.Type("next");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Row(3).find(kFirstRow) != std::string::npos;
  })) << tmux.LastScreen();
  EXPECT_NE(tmux.Row(2).find("Warning: file exceeds 64K"), std::string::npos) << tmux.Row(2);
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
  EXPECT_EQ(Read("err"),
            "vardex: only the first 4293853200 bytes of 'big.bin' are shown, as far as vardex "
            "reaches\n");
}

TEST_F(TerminalStdin, APipeIsViewedWithoutProc) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' runtime needs /proc for itself";
#endif
  if (std::system("unshare -m true 2>/dev/null") != 0) {
    GTEST_SKIP() << "no mount namespace of its own here";
  }
  const std::string inside =
      "umount -l /proc && printf 'from a pipe' | exec " + ShellQuote(VARDEX_BINARY) + " 2>err";
  TmuxSession tmux(ThenStatus("TMPDIR=tmp unshare -m sh -c " + ShellQuote(inside)));
  ASSERT_TRUE(tmux.WaitForText("from a pipe")) << tmux.LastScreen();
  EXPECT_TRUE(TmpEmpty());
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
  EXPECT_EQ(Read("err"), "");
}

TEST_F(TerminalStdin, ACopyThatFillsItsFileSystemSaysSoAndLeavesNothing) {
  const std::string tmp = ShellQuote((folder / "tmp").string());
  if (std::system(("mount -t tmpfs -o size=8m tmpfs " + tmp + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no small tmpfs can be mounted here";
  }
  mounted = true;
  TmuxSession tmux(ThenStatus("head -c 5000000000 /dev/zero | TMPDIR=tmp " +
                              ShellQuote(VARDEX_BINARY) + " 2>err"));
  ASSERT_TRUE(tmux.WaitForText("status=1")) << tmux.LastScreen();
  EXPECT_EQ(Read("err"),
            "vardex: standard input: writing its copy in 'tmp' failed after 8388608 "
            "bytes: No space left on device\n");
  EXPECT_TRUE(TmpEmpty());
}

TEST_F(TerminalStdin, AClosedStandardOutputIsSaidRatherThanWrittenIntoTheCopy) {
  TmuxSession tmux(
      ThenStatus("echo x | TMPDIR=tmp " + ShellQuote(VARDEX_BINARY) + " -F >&- 2>err"));
  ASSERT_TRUE(tmux.WaitForText("status=1")) << tmux.LastScreen();
  EXPECT_EQ(Read("err"), "vardex: cannot write to standard output: Bad file descriptor\n");
  EXPECT_TRUE(TmpEmpty());
}

// Process substitution, /dev/stdin and a FIFO, each named as FILE: copied as a pipe on - is,
// its name on the title row, paged as a file is.
TEST_F(TerminalStdin, NamedPipesAreViewedAndPagedAsFilesAre) {
  ASSERT_EQ(std::system(InFolder("mkfifo fifo").c_str()), 0);
  const std::string vardex = "TMPDIR=tmp " + ShellQuote(VARDEX_BINARY);
  const struct {
    std::string command;
    std::string name;
    int lines;
  } kCases[] = {
      {"bash -c " + ShellQuote(vardex + " <(seq 1 300)"), "/dev/fd/", 301},
      {"seq 1 50 | " + vardex + " /dev/stdin", "/dev/stdin", 51},
      {"(seq 1 40 >fifo &); " + vardex + " fifo", "fifo", 41},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    TmuxSession tmux(ThenStatus(c.command + " 2>err"));
    char total[16];
    std::snprintf(total, sizeof total, "of %5d;", c.lines);
    ASSERT_TRUE(tmux.WaitForText(total)) << tmux.LastScreen();
    EXPECT_TRUE(tmux.Row(1).starts_with("VARDEX  " + c.name)) << tmux.Row(1);
    EXPECT_EQ(tmux.Row(3), "1");
    // A page down, or to the last window.
    const std::string below = std::to_string(std::min(23, c.lines - 21));
    tmux.SendKeys({"NPage"});
    ASSERT_TRUE(tmux.WaitForRow(3, below)) << tmux.LastScreen();
    tmux.SendKeys({"End"});
    const std::string last = std::to_string(c.lines - 1);
    ASSERT_TRUE(tmux.WaitForRow(23, last)) << tmux.LastScreen();
    tmux.SendKeys({"F10"});
    ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
    EXPECT_EQ(Read("err"), "");
    EXPECT_TRUE(TmpEmpty());
  }
}

// -F on what does not fit one screen starts the viewer; a pipe with nothing in it is quiet.
TEST_F(TerminalStdin, QuitIfOneScreenViewsWhatDoesNotFitAndAnEmptyPipeSaysNothing) {
  TmuxSession tmux(ThenStatus("seq 1 300 | " + ShellQuote(VARDEX_BINARY) + " -F 2>err"));
  ASSERT_TRUE(tmux.WaitForText("of   301;")) << tmux.LastScreen();
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
  TmuxSession quiet(ThenStatus("true | " + ShellQuote(VARDEX_BINARY) + " >out 2>err"));
  ASSERT_TRUE(quiet.WaitForText("status=0")) << quiet.LastScreen();
  EXPECT_EQ(Read("out") + Read("err"), "");
  EXPECT_EQ(quiet.Query("#{alternate_on}"), "0");
}

}  // namespace
}  // namespace vardex
