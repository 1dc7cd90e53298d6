// The real program's texts from the file in a real terminal (tmux): the DOS text on standard
// output, one line on standard error that names the file and the reason, status 1; and DOS's
// line ends, Unix text in a pipe and CR LF on the terminal.
#include <gtest/gtest.h>

#include <string>

#include "support/terminal_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

class TerminalFileReasons : public TerminalFolderTest {};

TEST_F(TerminalFileReasons, EachTextFromTheFileHasItsReasonOnStandardError) {
  const struct {
    std::string name;
    std::string out;
    std::string err;
  } kCases[] = {
      {"somedir", "\nVX05: File not found.\n", "vardex: 'somedir': Is a directory\n"},
      {"nosuch", "\nVX05: File not found.\n", "vardex: 'nosuch': No such file or directory\n"},
      // These two come after the screen is set up, so they need the terminal.
      {"empty", "\nVX08: File is empty.\n", "vardex: 'empty': file is empty\n"},
      {"- <empty", "\nVX08: File is empty.\n", "vardex: standard input: file is empty\n"},
      {"-F empty", "\nVX08: File is empty.\n", "vardex: 'empty': file is empty\n"},
      // The keys come from the terminal: it cannot be the file too.
      {"/dev/tty", "\nVX05: File not found.\n", "vardex: '/dev/tty': not a regular file\n"},
      // Reading the program's own memory at offset 0 fails, as root too: a file whose read fails.
      {"/proc/self/mem", "\nVX07: DOS READ service failed - return code  5.\n",
       "vardex: '/proc/self/mem': Input/output error\n"},
  };
  ASSERT_EQ(std::system(InFolder("mkdir somedir && : >empty").c_str()), 0);
  std::string script;
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const std::string n = std::to_string(i);
    script += ShellQuote(VARDEX_BINARY) + " " + kCases[i].name + " >out" + n + " 2>err" + n +
              "; echo $? >status" + n + "; ";
  }
  TmuxSession tmux(InFolder(script + "echo finished; exec sleep 60"));
  ASSERT_TRUE(tmux.WaitForText("finished")) << tmux.LastScreen();
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].name);
    const std::string n = std::to_string(i);
    EXPECT_EQ(Read("out" + n), kCases[i].out);
    EXPECT_EQ(Read("err" + n), kCases[i].err);
    EXPECT_EQ(Read("status" + n), "1\n");
  }
}

TEST_F(TerminalFileReasons, DosLineEndsAreUnixTextInAPipeAndStayOnTheTerminal) {
  TmuxSession tmux(ShellCommand());
  ASSERT_TRUE(tmux.WaitForText("vx$")) << tmux.LastScreen();
  tmux.Type(ShellQuote(VARDEX_BINARY) + " nosuch 2>/dev/null | od -c >od");
  tmux.SendKeys({"Enter"});
  // The next line is typed at the shell's next prompt: typed earlier, the terminal would echo it
  // before that prompt, and "x" would follow the prompt.
  ASSERT_TRUE(tmux.WaitFor([](const std::string& screen) {
    const size_t first = screen.find("vx$");
    return first != std::string::npos && screen.find("vx$", first + 1) != std::string::npos;
  })) << tmux.LastScreen();
  // Without the terminal's own CR before each LF, only the program's CR LF starts the text's
  // line at column 1; after a bare LF it would go on where "x" left the cursor.
  tmux.Type("stty -onlcr; printf x; " + ShellQuote(VARDEX_BINARY) +
            " nosuch 2>/dev/null; stty onlcr");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor([&](const std::string& screen) {
    return screen.find("VX05: File not found.") != std::string::npos;
  })) << tmux.LastScreen();
  EXPECT_NE(tmux.Screen().find("\nx\nVX05: File not found.\n"), std::string::npos) << tmux.Screen();
  const std::string dump = Read("od");
  EXPECT_NE(dump.find("V   X   0   5"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("\\r"), std::string::npos) << dump;
}

}  // namespace
}  // namespace vardex
