// The real program in a real terminal (tmux) on what the shell hands it: names with blanks and
// long paths, and standard input from a pipe or a file, copied where nothing is left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/terminal_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

class TerminalInput : public TerminalFolderTest {
 protected:
  void SetUp() override {
    TerminalFolderTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::create_directories(Tmpdir());
  }

  std::filesystem::path Tmpdir() const { return folder / "tmp"; }
  bool TmpdirEmpty() const { return std::filesystem::is_empty(Tmpdir()); }
  // A shell command run in the folder with the program's copies going to the test's own,
  // empty temporary folder; the pane stays once it is done, with its status.
  std::string Command(const std::string& command) const {
    return InFolder(command + "; echo status=$?; exec sleep 60");
  }
  std::map<std::string, std::string> Environment() const { return {{"TMPDIR", Tmpdir().string()}}; }
  static std::string Vardex() { return ShellQuote(VARDEX_BINARY); }

  // The start of row 1: the name's field of 29 characters and what follows it.
  static std::string TitleStart(const std::string& shown) {
    return "VARDEX  " + shown + std::string(29 - shown.size(), ' ') + " Line ";
  }
};

TEST_F(TerminalInput, ANameWithBlanksIsOneName) {
  Write("two  blanks.txt", "found by its whole name\n");
  TmuxSession tmux(Command(Vardex() + " 'two  blanks.txt'"));
  ASSERT_TRUE(tmux.WaitForRow(3, "found by its whole name")) << tmux.LastScreen();
  EXPECT_TRUE(tmux.Row(1).starts_with(TitleStart("two  blanks.txt"))) << tmux.Row(1);
  tmux.SendKeys({"F10"});
  EXPECT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
}

TEST_F(TerminalInput, ALongPathIsOpenedWholeAndShowsItsEnd) {
  std::string path;
  for (char letter = 'a'; letter < 'd'; ++letter) path += std::string(49, letter) + "/";
  std::filesystem::create_directories(folder / path);
  path += "file-" + std::string(37, 'e') + "-end.txt";
  ASSERT_EQ(path.size(), 200u);
  Write(path, "at the end of a long path\n");
  TmuxSession tmux(Command(Vardex() + " " + path));
  ASSERT_TRUE(tmux.WaitForRow(3, "at the end of a long path")) << tmux.LastScreen();
  EXPECT_TRUE(tmux.Row(1).starts_with(TitleStart(path.substr(200 - 29)))) << tmux.Row(1);
}

TEST_F(TerminalInput, APipeIsViewedAsTheFileDash) {
  TmuxSession tmux(Command("printf 'a\\tb\\n' | " + Vardex()), Environment());
  ASSERT_TRUE(tmux.WaitForRow(3, "a       b")) << tmux.LastScreen();
  EXPECT_TRUE(tmux.Row(1).starts_with(TitleStart("-"))) << tmux.Row(1);
  // The copy has no name from the start.
  EXPECT_TRUE(TmpdirEmpty());
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
  EXPECT_TRUE(TmpdirEmpty());
}

// An empty regular file there is an empty file; an empty pipe is nothing to say.
TEST_F(TerminalInput, DashReadsStandardInputAndAnEmptyPipeIsQuiet) {
  Write("text.txt", "redirected text\n");
  TmuxSession tmux(Command(Vardex() + " - < text.txt"), Environment());
  ASSERT_TRUE(tmux.WaitForRow(3, "redirected text")) << tmux.LastScreen();
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();

  Write("empty.txt", "");
  TmuxSession emptyFile(Command(Vardex() + " - < empty.txt"), Environment());
  ASSERT_TRUE(emptyFile.WaitForText("status=1")) << emptyFile.LastScreen();
  EXPECT_NE(emptyFile.LastScreen().find("VX08: File is empty."), std::string::npos)
      << emptyFile.LastScreen();

  TmuxSession emptyPipe(Command("printf '' | " + Vardex()), Environment());
  ASSERT_TRUE(emptyPipe.WaitForText("status=0")) << emptyPipe.LastScreen();
  EXPECT_EQ(emptyPipe.LastScreen().find("VX08"), std::string::npos) << emptyPipe.LastScreen();
  EXPECT_TRUE(TmpdirEmpty());
}

TEST_F(TerminalInput, DashOnATerminalIsRefused) {
  TmuxSession tmux(Command(Vardex() + " -"));
  ASSERT_TRUE(tmux.WaitForText("status=2")) << tmux.LastScreen();
  EXPECT_NE(tmux.LastScreen().find(
                "vardex: standard input is a terminal; pipe something in or name a file"),
            std::string::npos)
      << tmux.LastScreen();
}

// 140,000 bytes: portions of 65,520, 65,520 and 8,960 bytes, each starting with its own line.
TEST_F(TerminalInput, NextCyclesThroughTheCopyOfAPipe) {
  std::string bytes;
  const auto fillTo = [&](size_t size) {
    while (bytes.size() + 24 <= size) bytes += "filler line\n";
    bytes += std::string(size - bytes.size() - 1, '.') + "\n";
  };
  bytes += "portion one\n";
  fillTo(65520);
  bytes += "portion two\n";
  fillTo(131040);
  bytes += "portion three\n";
  fillTo(140000);
  ASSERT_EQ(bytes.size(), 140000u);
  Write("big.txt", bytes);

  TmuxSession tmux(Command("cat big.txt | " + Vardex()), Environment());
  const std::string warned = "COMMAND ==>" + std::string(44, ' ') + "Warning: file exceeds 64K";
  ASSERT_TRUE(tmux.WaitForRow(3, "portion one")) << tmux.LastScreen();
  EXPECT_EQ(tmux.Row(2), warned);
  for (const char* portion : {"portion two", "portion three", "portion one"}) {
    tmux.Type("next");
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForRow(3, portion)) << tmux.LastScreen();
  }
  EXPECT_EQ(tmux.Row(2), warned);
  // The hex form shows the size of the whole copy.
  tmux.Type("hex on");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Row(1).find("File size is 140000 Bytes") != std::string::npos;
  })) << tmux.LastScreen();
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
  EXPECT_TRUE(TmpdirEmpty());
}

TEST_F(TerminalInput, ALongCopyShowsItsProgressUntilItEnds) {
  TmuxSession tmux(Command("(printf abc; sleep 2; printf def) | " + Vardex()), Environment());
  ASSERT_TRUE(tmux.WaitForText("vardex: reading standard input: 3 bytes")) << tmux.LastScreen();
  ASSERT_TRUE(tmux.WaitForRow(3, "abcdef")) << tmux.LastScreen();
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.LastScreen();
  // The line was blanked before the screen came up, so nothing of it is left.
  EXPECT_EQ(tmux.LastScreen().find("reading standard input"), std::string::npos)
      << tmux.LastScreen();
}

// The program among the children of the pane's shell.
pid_t ViewerChild(const TmuxSession& tmux) {
  const std::string shell = tmux.Query("#{pane_pid}");
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  pid_t child = 0;
  while (children >> child) {
    std::error_code error;
    const std::filesystem::path exe =
        std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", error);
    if (!error && std::filesystem::equivalent(exe, VARDEX_BINARY, error)) return child;
  }
  return 0;
}

TEST_F(TerminalInput, SigtermLeavesNoCopyBehind) {
  Write("text.txt", "a file as standard input\n");
  TmuxSession tmux(Command("cat text.txt | " + Vardex()), Environment());
  ASSERT_TRUE(tmux.WaitForRow(3, "a file as standard input")) << tmux.LastScreen();
  const pid_t viewer = ViewerChild(tmux);
  ASSERT_GT(viewer, 0);
  ASSERT_EQ(::kill(viewer, SIGTERM), 0);
  ASSERT_TRUE(tmux.WaitForText("status=143")) << tmux.LastScreen();
  EXPECT_TRUE(TmpdirEmpty());
}

}  // namespace
}  // namespace vardex
