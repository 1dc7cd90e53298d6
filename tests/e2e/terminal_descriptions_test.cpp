// The real program under descriptions that are not what TERM names: a type that is not
// installed is drawn as the nearest one that is, or, with no database at all, as the built-in
// one, the same screens as under xterm-256color, and said on standard error after the screen
// is given back; a hostile or damaged description starts the program or is refused with a
// reason and status 1, never a crash; what is not a regular file in the search is passed over
// at once; a string that would expand without bound is not used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/pty_program.h"
#include "support/terminal_folder.h"
#include "support/tmux_session.h"

namespace vardex {
namespace {

// What a run of the program showed, said and ended with.
struct ProgramRun {
  bool started = false;  // the first screen came
  std::string screen;
  std::vector<StyledCell> titleRow;
  std::string err;
  std::string status;
};

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

class TerminalDescriptions : public TerminalFolderTest {
 protected:
  void SetUp() override {
    TerminalFolderTest::SetUp();
    if (IsSkipped()) return;
    WriteNumberedLines("file.txt", 40);
    std::filesystem::create_directories(folder / "ti");
  }

  // The program on file.txt, with the shell words before it (variables, a wrapper); F10 once
  // its screen is up.
  ProgramRun RunWith(const std::string& before) const {
    TmuxSession tmux(InFolder(before + " " + ShellQuote(VARDEX_BINARY) +
                              " file.txt 2>err; echo $? >status; echo finished; exec sleep 60"));
    ProgramRun run;
    EXPECT_TRUE(tmux.WaitFor([](const std::string& screen) {
      return screen.find("COMMAND ==>") != std::string::npos ||
             screen.find("finished") != std::string::npos;
    })) << tmux.LastScreen();
    run.started = tmux.LastScreen().find("COMMAND ==>") != std::string::npos;
    if (run.started) {
      run.screen = tmux.LastScreen();
      run.titleRow = tmux.RowCells(1);
      tmux.SendKeys({"F10"});
    }
    EXPECT_TRUE(tmux.WaitForText("finished")) << tmux.LastScreen();
    run.err = Read("err");
    run.status = Read("status");
    return run;
  }

  // Compiles terminfo source into the folder's ti/.
  void Compile(const std::string& source) const {
    Write("source.ti", source);
    ASSERT_EQ(std::system(InFolder("tic -x -o ti source.ti >/dev/null 2>&1").c_str()), 0) << source;
  }

  static void ExpectSameScreen(const ProgramRun& run, const ProgramRun& expected) {
    ASSERT_TRUE(run.started) << run.err;
    EXPECT_EQ(run.screen, expected.screen);
    ASSERT_EQ(run.titleRow.size(), expected.titleRow.size());
    for (size_t i = 0; i < run.titleRow.size(); ++i) {
      EXPECT_EQ(run.titleRow[i].foreground, expected.titleRow[i].foreground) << i;
      EXPECT_EQ(run.titleRow[i].background, expected.titleRow[i].background) << i;
    }
  }
};

TEST_F(TerminalDescriptions, AnUnknownTypeIsDrawnAsXterm256colorAndSaidAfterwards) {
  const ProgramRun expected = RunWith("TERM=xterm-256color");
  ASSERT_TRUE(expected.started) << expected.err;
  const ProgramRun run = RunWith("TERMINFO=ti TERM=kitty-vardextest");
  ExpectSameScreen(run, expected);
  EXPECT_EQ(run.err,
            "vardex: TERM 'kitty-vardextest' is not known here; drawn as xterm-256color\n");
  EXPECT_EQ(run.status, "0\n");
}

TEST_F(TerminalDescriptions, WithoutADatabaseTheBuiltInDescriptionDraws) {
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no mount namespace can be made here (unshare -rm)";
  }
  const ProgramRun expected = RunWith("TERM=xterm-256color");
  ASSERT_TRUE(expected.started) << expected.err;
  // Every folder the library searches is empty.
  const std::string empty = ShellQuote((folder / "ti").string());
  const ProgramRun run = RunWith(
      "unshare -rm sh -c 'for d in /etc/terminfo /lib/terminfo /usr/share/terminfo; do "
      "if [ -d $d ]; then mount -t tmpfs none $d || exit 9; fi; done; exec \"$@\"' sh env "
      "TERMINFO=" +
      empty + " TERMINFO_DIRS=" + empty + " HOME=" + empty + " TERM=xterm-kitty");
  ExpectSameScreen(run, expected);
  EXPECT_EQ(run.err,
            "vardex: TERM 'xterm-kitty' is not known here; drawn as the built-in xterm-256color "
            "description\n");
  EXPECT_EQ(run.status, "0\n");
}

TEST_F(TerminalDescriptions, HostileDescriptionsStartOrAreRefusedWithAReason) {
  const std::string rest = "clear=\\E[H\\E[2J, el=\\E[K, cr=\\r, cud1=\\n, bel=^G,";
  const struct {
    const char* name;
    std::string capabilities;
    const char* refusal;  // nullptr: it starts
  } kCases[] = {
      {"h-cup-s", "cup=\\E[%i%p1%d;%p2%sH,", "the terminal type in TERM cannot place the cursor"},
      {"h-cup-l", "cup=\\E[%i%p1%d;%p2%lH,", "the terminal type in TERM cannot place the cursor"},
      {"h-cup-p3", "cup=\\E[%i%p1%d;%p3%dH,", "the terminal type in TERM cannot place the cursor"},
      {"h-colour-s", "cup=\\E[%i%p1%d;%p2%dH, colors#8, setaf=\\E[3%p1%sm, setab=\\E[4%p1%dm,",
       nullptr},
      {"h-sgr0", "cup=\\E[%i%p1%d;%p2%dH, sgr0=" + Repeated("\\E[0m", 203) + "\\E[m,", nullptr},
      {"h-huge", "cup=\\E[%i%p1%d;%p2%dH, smcup=" + Repeated("\\E[0m", 3000) + ", ech=%p1%999dX,",
       nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Compile(std::string(c.name) + "|hostile,\n\t" + c.capabilities + " " + rest + "\n");
    const ProgramRun run = RunWith("TERMINFO=ti TERM=" + std::string(c.name));
    EXPECT_EQ(run.started, c.refusal == nullptr) << run.err;
    EXPECT_EQ(run.err, c.refusal == nullptr ? "" : "vardex: " + std::string(c.refusal) + "\n");
    EXPECT_EQ(run.status, c.refusal == nullptr ? "0\n" : "1\n");
  }
}

TEST_F(TerminalDescriptions, ADamagedDescriptionStartsOrIsRefusedWithAReason) {
  std::string file;
  for (const char* root : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::ifstream in(std::string(root) + "/x/xterm-256color", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!bytes.str().empty()) file = bytes.str();
  }
  if (file.size() < 2784) GTEST_SKIP() << "xterm-256color is not installed as expected";
  std::filesystem::create_directories(folder / "ti" / "x");
  // A cancelled extended name, which the library would take for a pointer: the description is
  // read without its extended part.
  file[2782] = '\xFE';
  file[2783] = '\xFF';
  std::ofstream(folder / "ti" / "x" / "xterm-256color", std::ios::binary) << file;
  const ProgramRun extended = RunWith("TERMINFO=ti TERM=xterm-256color");
  EXPECT_TRUE(extended.started) << extended.err;
  EXPECT_EQ(extended.err, "");
  EXPECT_EQ(extended.status, "0\n");
  // Its first string before its table (the offset -256): refused.
  const auto count = [&](size_t at) {
    return static_cast<size_t>(static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1])
                                                                    << 8);
  };
  const size_t firstString =
      12 + count(2) + count(4) + (count(2) + count(4)) % 2 + count(6) * (count(0) == 01036 ? 4 : 2);
  file[firstString] = '\x00';
  file[firstString + 1] = '\xFF';
  std::ofstream(folder / "ti" / "x" / "xterm-256color", std::ios::binary) << file;
  const ProgramRun standard = RunWith("TERMINFO=ti TERM=xterm-256color");
  EXPECT_FALSE(standard.started);
  EXPECT_EQ(standard.err, "vardex: the description of the terminal type in TERM is damaged\n");
  EXPECT_EQ(standard.status, "1\n");
}

// The program on file.txt on a pseudo-terminal of its own, with these variables besides HOME,
// which is the folder: the bytes of its first screen, when it came within the time, and how
// F10 ended it.
struct PtyRun {
  std::optional<size_t> firstScreen;
  std::optional<int> status;
  std::string err;
};

PtyRun RunOnPty(const std::filesystem::path& folder, std::map<std::string, std::string> environment,
                std::chrono::milliseconds within = std::chrono::seconds(10)) {
  PtySetup setup;
  setup.arguments = {(folder / "file.txt").string()};
  environment["HOME"] = folder.string();
  setup.environment = std::move(environment);
  PtyProgram program(setup);
  PtyRun run;
  if (program.WaitForOutput("COMMAND ==>", 0, within)) {
    // The first screen is one write: the rest of it follows the command line at once.
    program.ReadUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    run.firstScreen = program.Output().size();
    program.Type("\033[21~");
  }
  run.status = program.WaitForEnd(std::chrono::seconds(2));
  run.err = program.Errors();
  return run;
}

// A FIFO or a link to the terminal where the search finds the type's name, in TERMINFO or in
// TERMINFO_DIRS: the search goes on to the next folder (here the system's) at once, and the
// program starts within a second, draws, and ends by F10.
TEST_F(TerminalDescriptions, WhatIsNotARegularFileInTheSearchIsPassedOverAtOnce) {
  if (!std::filesystem::exists("/usr/share/terminfo/x/xterm-256color") &&
      !std::filesystem::exists("/lib/terminfo/x/xterm-256color")) {
    GTEST_SKIP() << "xterm-256color is not installed";
  }
  const std::filesystem::path entry = folder / "ti" / "x" / "xterm-256color";
  std::filesystem::create_directories(entry.parent_path());
  for (const char* kind : {"FIFO", "link to /dev/tty"}) {
    for (const char* variable : {"TERMINFO", "TERMINFO_DIRS"}) {
      SCOPED_TRACE(std::string(kind) + " in " + variable);
      std::filesystem::remove(entry);
      if (std::string(kind) == "FIFO") {
        ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
      } else {
        std::filesystem::create_symlink("/dev/tty", entry);
      }
      const PtyRun run =
          RunOnPty(folder, {{"TERM", "xterm-256color"}, {variable, (folder / "ti").string()}},
                   std::chrono::seconds(1));
      EXPECT_TRUE(run.firstScreen.has_value()) << run.err;
      ASSERT_TRUE(run.status.has_value());
      EXPECT_TRUE(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0) << *run.status;
      EXPECT_EQ(run.err, "");
    }
  }
}

// xterm-256color with a setaf of 4,000 numbers of 99 places each (%p1%99d): the colours cannot
// be set, and the first screen is drawn without them, no larger than xterm-256color's.
TEST_F(TerminalDescriptions, AStringThatWouldExpandWithoutBoundIsNotUsed) {
  std::string setaf;
  for (int i = 0; i < 4000; ++i) setaf += "%p1%99d";
  Compile("vardex-long-setaf|xterm-256color whose setaf is long,\n\tsetaf=" + setaf +
          ", use=xterm-256color,\n");
  ASSERT_GT(std::filesystem::file_size(folder / "ti" / "v" / "vardex-long-setaf"), 30000u);
  const PtyRun expected = RunOnPty(folder, {{"TERM", "xterm-256color"}});
  const PtyRun run =
      RunOnPty(folder, {{"TERM", "vardex-long-setaf"}, {"TERMINFO", (folder / "ti").string()}});
  ASSERT_TRUE(expected.firstScreen.has_value()) << expected.err;
  ASSERT_TRUE(run.firstScreen.has_value()) << run.err;
  EXPECT_LE(*run.firstScreen, *expected.firstScreen);
  ASSERT_TRUE(run.status.has_value());
  EXPECT_TRUE(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0) << *run.status;
}

}  // namespace
}  // namespace vardex
