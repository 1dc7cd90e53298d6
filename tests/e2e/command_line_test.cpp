// The real program's command line, without a terminal: each option with its stream and status,
// the statuses and reasons of files that cannot be viewed, and standard input copied and given
// up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "support/detached_run.h"
#include "support/test_folder.h"

namespace vardex {
namespace {

// DOS's texts as a pipe receives them: Unix text.
constexpr char kUsage[] =
    "\nVARDEX: Program to vardex an IBM PC disk(ette) file. Syntax:\n\n"
    "\tVARDEX  [d:][path]filename[.ext]\n";
// Only the beginning of the message. The tests compare it with starts_with, so whatever follows it
// is left open.
constexpr char kNoTerminal[] = "vardex: no terminal to show the file on";

// Turns the help text's CR LF pairs into bare line feeds, as a pipe gets them. Erasing the CR
// leaves at on the line feed, where the next search can resume; a CR with no line feed after it
// stays.
std::string HelpInAPipe() {
  std::string text = HelpText();
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = NewTestFolder("cli");
    std::filesystem::create_directories(folder / "tmp");
    // The permission test may run the program as another user, who must be able to pass through
    // this folder to reach the files in it.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // The stream is a temporary that ends with its statement, so the bytes are flushed and the file
  // closed before a caller starts the program on it.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return (folder / name).string();
  }
  // A setup whose temporary folder is the test's own, empty one.
  DetachedSetup WithTmpdir(DetachedSetup setup = {}) const {
    // Replaces only TMPDIR, so other settings the caller made in setup are kept.
    setup.environment["TMPDIR"] = (folder / "tmp").string();
    return setup;
  }
  // Shows that no copy was left behind. It holds just as well when none was made, so the tests
  // pair it with a message that tells how far the program got.
  bool TmpdirEmpty() const { return std::filesystem::is_empty(folder / "tmp"); }

  std::filesystem::path folder;
};

TEST_F(CommandLine, EachOptionHasItsStreamAndStatus) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
  } kCases[] = {
      {{"--help"}, 0, HelpInAPipe(), ""},
      {{"-h"}, 0, HelpInAPipe(), ""},
      {{"-V"}, 0, "vardex 1.00\n", ""},
      {{"--version"}, 0, "vardex 1.00\n", ""},
      {{"-x"}, 2, "", "vardex: unknown option '-x'\nTry 'vardex --help' for more information.\n"},
      {{"--foo"},
       2,
       "",
       "vardex: unknown option '--foo'\nTry 'vardex --help' for more information.\n"},
      {{"--help=3"},
       2,
       "",
       "vardex: option '--help' doesn't allow an argument\n"
       "Try 'vardex --help' for more information.\n"},
      // After "--" a name that looks like an option is a name.
      {{"--", "-x"}, 1, "\nVX05: File not found.\n", "vardex: '-x': No such file or directory\n"},
      // No name at all: the usage text, as the viewer always printed it.
      {{}, 0, kUsage, ""},
      {{""}, 0, kUsage, ""},
      {{"   "}, 0, kUsage, ""},
  };
  for (const auto& c : kCases) {
    // The row without arguments has no first element to name.
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    const DetachedOutcome run = RunDetached(c.arguments);
    // Status and both streams are compared whole, so text that strays to the wrong stream fails a
    // row even if its wording is right.
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

// The viewer's text on standard output, the system's reason on standard error.
TEST_F(CommandLine, AFileThatCannotBeViewedEndsWithStatus1AndItsReason) {
  const std::string locked = Write("locked.txt", "secret\n");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  const std::string fifo = (folder / "fifo").string();
  // Nothing has the fifo open for writing, so an ordinary blocking open for reading would wait
  // without end. The row passes only if the program refuses the fifo without such a wait.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string missing = (folder / "missing.txt").string();
  const std::string nodir = (folder / "nodir/file.txt").string();
  const struct {
    std::string name;
    std::string err;
  } kCases[] = {
      {missing, "vardex: '" + missing + "': No such file or directory\n"},
      {folder.string(), "vardex: '" + folder.string() + "': Is a directory\n"},
      {nodir, "vardex: '" + nodir + "': No such file or directory\n"},
      {fifo, "vardex: '" + fifo + "': not a regular file\n"},
      // The name as given, with its control characters made harmless.
      {"no\x1B[2Jsuch", "vardex: 'no?[2Jsuch': No such file or directory\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const DetachedOutcome run = RunDetached({c.name});
    EXPECT_EQ(run.status, 1);
    // The viewer's own text is the same for these names, whether missing, a directory or a fifo;
    // only standard error tells them apart.
    EXPECT_EQ(run.out, "\nVX05: File not found.\n");
    EXPECT_EQ(run.err, c.err);
  }

  DetachedSetup setup;
  // Root is not held back by permission bits and would open the locked file, so the run has to be
  // made as an ordinary user. The skips below come after the table, whose rows have been checked
  // by then.
  if (::geteuid() == 0) {
    setup.user = UnprivilegedUser();
    if (!setup.user) GTEST_SKIP() << "root, and no unprivileged user to run as";
    // A checkout in a folder closed to others (mktemp -d makes one) cannot be run as nobody.
    if (RunDetached({"--version"}, setup).status != 0) {
      GTEST_SKIP() << "the unprivileged user cannot run " << VARDEX_BINARY;
    }
    // Nor can it reach a test folder inside a temporary folder closed to others.
    if (!RunDetached({Write("open.txt", "x")}, setup).out.empty()) {
      // A file that opens leaves standard output empty, since the program then stops for want of a
      // terminal. Text there means that even a readable file was out of reach, and the locked one
      // would prove nothing.
      GTEST_SKIP() << "the unprivileged user cannot reach " << folder;
    }
  }
  const DetachedOutcome run = RunDetached({locked}, setup);
  EXPECT_EQ(run.status, 1) << run.err;
  // A file that exists but may not be read gets a different text from a missing one, with the
  // return code in it.
  EXPECT_EQ(run.out, "\nVX06: DOS OPEN service failed - return code  5.\n");
  EXPECT_EQ(run.err, "vardex: '" + locked + "': Permission denied\n");
}

TEST_F(CommandLine, AStartOffsetThatCannotBeViewedIsRefusedWithStatus2) {
  // Five bytes put both limits next to the rows: offset 5 is the first one past the end, and -6,
  // counted back from the end, falls one byte before the start. 99999999999999999999 exceeds even
  // 64 bits and has its own message, while 1000000000 is a valid number that is compared with the
  // size.
  const std::string file = Write("five.txt", "12345");
  constexpr char kTry[] = "Try 'vardex --help' for more information.\n";
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } kCases[] = {
      {{"-o", "x", file}, std::string("vardex: invalid offset 'x'\n") + kTry},
      {{"-o", "1e9", file}, std::string("vardex: invalid offset '1e9'\n") + kTry},
      {{file, "-o"}, std::string("vardex: option '-o' requires an argument\n") + kTry},
      {{"--offset", "99999999999999999999", file},
       std::string("vardex: offset '99999999999999999999' is too large\n") + kTry},
      {{"-o", "1000000000", file},
       "vardex: offset '1000000000' is at or past the end of '" + file + "' (5 bytes)\n"},
      {{"-o", "5", file}, "vardex: offset '5' is at or past the end of '" + file + "' (5 bytes)\n"},
      {{"-o", "-6", file}, "vardex: offset '-6' is before the start of '" + file + "' (5 bytes)\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments[1]);
    const DetachedOutcome run = RunDetached(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }

  // Standard input is measured once copied.
  DetachedSetup piped = WithTmpdir();
  piped.input = "abc";
  const DetachedOutcome fromInput = RunDetached({"-o", "3"}, piped);
  EXPECT_EQ(fromInput.status, 2);
  EXPECT_EQ(fromInput.err,
            "vardex: offset '3' is at or past the end of standard input (3 bytes)\n");
  // The copy has been made by the time the offset is refused, so this path has to remove it too.
  EXPECT_TRUE(TmpdirEmpty());
  // A name that is no file is the viewer's to report, as without the offset.
  const DetachedOutcome missing = RunDetached({"-o", "-1", (folder / "missing").string()});
  // Without a file there is no size to judge the offset by, so the status is 1 for the file and
  // not 2 for the option.
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "\nVX05: File not found.\n");
}

TEST_F(CommandLine, ASecondFileIsNamedAsIgnored) {
  // The "--" keeps "-missing" from being read as an option. "b c" is a single argument, and its
  // quotes in the message show where it ends.
  const DetachedOutcome run = RunDetached({"--", "-missing", "b c", "d"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\nVX05: File not found.\n");
  EXPECT_EQ(run.err,
            "vardex: only the first file is viewed; 'b c', 'd' are ignored\n"
            "vardex: '-missing': No such file or directory\n");
}

TEST_F(CommandLine, NoControlByteOfAnArgumentReachesStandardError) {
  const std::string file = Write("five.txt", "12345");
  // Kept as a string of its own because a hex escape takes in the hex digits that follow: written
  // together with "2J", the 2 would become part of the escape.
  const std::string kCsi = "\x9b";  // CSI to an 8-bit terminal
  constexpr char kTry[] = "Try 'vardex --help' for more information.\n";
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } kCases[] = {
      {{"a", kCsi},
       "vardex: only the first file is viewed; '?' is ignored\n"
       "vardex: 'a': No such file or directory\n"},
      {{"-o", kCsi + "2J", file}, std::string("vardex: invalid offset '?2J'\n") + kTry},
      {{"--x" + kCsi}, std::string("vardex: unknown option '--x?'\n") + kTry},
  };
  for (const auto& c : kCases) {
    // Labelled by the expected message, since the arguments hold the raw byte that must not reach
    // a terminal.
    SCOPED_TRACE(c.err);
    const DetachedOutcome run = RunDetached(c.arguments);
    EXPECT_EQ(run.err, c.err);
  }
  DetachedSetup setup;
  setup.environment["TMPDIR"] = (folder / "missing").string() + kCsi;
  // Without input there would be nothing to copy, and the unusable TMPDIR would not come up.
  setup.input = "x";
  EXPECT_EQ(RunDetached({}, setup).err,
            "vardex: standard input: cannot make a temporary file in '" +
                (folder / "missing").string() + "?': No such file or directory\n");
}

TEST_F(CommandLine, StandardInputIsCopiedOnlyWhenItHasSomethingToView) {
  // /dev/null offers nothing: the usage text.
  EXPECT_EQ(RunDetached({}, WithTmpdir()).out, kUsage);

  DetachedSetup piped = WithTmpdir();
  piped.input = "from a pipe\n";
  // No name at all and "-" must both lead to standard input when it has bytes to offer.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"-"}}) {
    const DetachedOutcome run = RunDetached(arguments, piped);
    // Copied, then there is no terminal to show it on.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with(kNoTerminal)) << run.err;
    EXPECT_TRUE(TmpdirEmpty());
  }

  DetachedSetup redirected = WithTmpdir();
  // Standard input is a regular file here, not a pipe, and must be accepted in the same way.
  redirected.inputPath = Write("input.txt", "from a file\n");
  const DetachedOutcome fromFile = RunDetached({}, redirected);
  EXPECT_TRUE(fromFile.err.starts_with(kNoTerminal)) << fromFile.err;
}

TEST_F(CommandLine, AnInterruptedCopyLeavesNothingBehind) {
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    DetachedSetup setup = WithTmpdir();
    setup.input = "some bytes and then a long wait";
    setup.signal = signalNumber;
    const DetachedOutcome run = RunDetached({}, setup);
    EXPECT_EQ(run.status, 1);
    // By default these signals end a process at once, with no message and no clean-up. The message
    // and the empty folder show that the program catches them and gives up the copy in order.
    EXPECT_EQ(run.err, "vardex: standard input: interrupted\n");
    EXPECT_TRUE(TmpdirEmpty());
  }
}

TEST_F(CommandLine, ACopyThatCannotBeWrittenSaysWhy) {
  const std::string missing = (folder / "missing").string();
  DetachedSetup nowhere;
  nowhere.environment["TMPDIR"] = missing;
  nowhere.input = "x";
  const DetachedOutcome unmade = RunDetached({"-"}, nowhere);
  EXPECT_EQ(unmade.status, 1);
  EXPECT_EQ(unmade.err, "vardex: standard input: cannot make a temporary file in '" + missing +
                            "': No such file or directory\n");

  // A limit on the size of files stands in for a full disk: the write fails the same way.
  DetachedSetup full = WithTmpdir();
  // Well over the limit below, so the copy fails partway: 4096 bytes are written and reported, and
  // that partial file must be gone afterwards.
  full.input = std::string(100000, 'z');
  // A write past the limit also raises SIGXFSZ, which ends a process by default. The reason can be
  // reported only while that signal is ignored or handled.
  full.fileSizeLimit = 4096;
  const DetachedOutcome unwritten = RunDetached({}, full);
  EXPECT_EQ(unwritten.status, 1);
  EXPECT_EQ(unwritten.err, "vardex: standard input: writing its copy in '" +
                               (folder / "tmp").string() +
                               "' failed after 4096 bytes: File too large\n");
  EXPECT_TRUE(TmpdirEmpty());
}

}  // namespace
}  // namespace vardex
