// The real program's command line, without a terminal: each option with its stream and status,
// the statuses and reasons of files that cannot be viewed, standard input and named pipes
// copied and given up, and -F.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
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

constexpr char kTry[] = "Try 'vardex --help' for more information.\n";
const std::string kVersion = std::string("vardex ") + VARDEX_VERSION + "\n";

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
      {{"--help"}, 0, HelpText(), ""},
      {{"-h"}, 0, HelpText(), ""},
      {{"-V"}, 0, kVersion, ""},
      {{"--version"}, 0, kVersion, ""},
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
      // ... but an option that acts on a file wants one (standard input here is /dev/null).
      {{"-o", "5"},
       2,
       "",
       std::string("vardex: '-o' needs a file: name one, or pipe something in\n") + kTry},
      {{"-F"},
       2,
       "",
       std::string("vardex: '-F' needs a file: name one, or pipe something in\n") + kTry},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    const DetachedOutcome run = RunDetached(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

// The viewer's text on standard output, the system's reason on standard error.
TEST_F(CommandLine, AFileThatCannotBeViewedEndsWithStatus1AndItsReason) {
  const std::string locked = Write("locked.txt", "secret\n");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  const std::string missing = (folder / "missing.txt").string();
  const std::string nodir = (folder / "nodir/file.txt").string();
  const struct {
    std::string name;
    std::string err;
  } kCases[] = {
      {missing, "vardex: '" + missing + "': No such file or directory\n"},
      {folder.string(), "vardex: '" + folder.string() + "': Is a directory\n"},
      {nodir, "vardex: '" + nodir + "': No such file or directory\n"},
      // The name as given, with its control characters made harmless.
      {"no\x1B[2Jsuch", "vardex: 'no?[2Jsuch': No such file or directory\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const DetachedOutcome run = RunDetached({c.name});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "\nVX05: File not found.\n");
    EXPECT_EQ(run.err, c.err);
  }

  DetachedSetup setup;
  if (::geteuid() == 0) {
    setup.user = UnprivilegedUser();
    if (!setup.user) GTEST_SKIP() << "root, and no unprivileged user to run as";
    // A checkout in a folder closed to others (mktemp -d makes one) cannot be run as nobody.
    if (RunDetached({"--version"}, setup).status != 0) {
      GTEST_SKIP() << "the unprivileged user cannot run " << VARDEX_BINARY;
    }
    // Nor can it reach a test folder inside a temporary folder closed to others.
    if (!RunDetached({Write("open.txt", "x")}, setup).out.empty()) {
      GTEST_SKIP() << "the unprivileged user cannot reach " << folder;
    }
  }
  const DetachedOutcome run = RunDetached({locked}, setup);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out, "\nVX06: DOS OPEN service failed - return code  5.\n");
  EXPECT_EQ(run.err, "vardex: '" + locked + "': Permission denied\n");
}

TEST_F(CommandLine, AStartOffsetThatCannotBeViewedIsRefusedWithStatus2) {
  const std::string file = Write("five.txt", "12345");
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
  EXPECT_TRUE(TmpdirEmpty());
  // A name that is no file is the viewer's to report, as without the offset.
  const DetachedOutcome missing = RunDetached({"-o", "-1", (folder / "missing").string()});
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
  const std::string kCsi = "\x9b";  // CSI to an 8-bit terminal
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
    SCOPED_TRACE(c.err);
    const DetachedOutcome run = RunDetached(c.arguments);
    EXPECT_EQ(run.err, c.err);
  }
  DetachedSetup setup;
  setup.environment["TMPDIR"] = (folder / "missing").string() + kCsi;
  setup.input = "x";
  EXPECT_EQ(RunDetached({}, setup).err,
            "vardex: standard input: cannot make a temporary file in '" +
                (folder / "missing").string() + "?': No such file or directory\n");
}

TEST_F(CommandLine, StandardInputIsCopiedOnlyWhenItHasSomethingToView) {
  // /dev/null offers nothing: the usage text.
  EXPECT_EQ(RunDetached({}, WithTmpdir()).out, kUsage);

  // A pipe that brings nothing is nothing to say, with any option; so is /dev/null named.
  DetachedSetup empty = WithTmpdir();
  empty.input = "";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"-"}, {"-F"}, {"-o", "5"}, {"/dev/null"}, {"/dev/stdin"}}) {
    SCOPED_TRACE(arguments.empty() ? "(none)" : arguments.back());
    const DetachedOutcome run = RunDetached(arguments, empty);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(TmpdirEmpty());
  }

  DetachedSetup piped = WithTmpdir();
  piped.input = "from a pipe\n";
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
  redirected.inputPath = Write("input.txt", "from a file\n");
  const DetachedOutcome fromFile = RunDetached({}, redirected);
  EXPECT_TRUE(fromFile.err.starts_with(kNoTerminal)) << fromFile.err;
}

// A FIFO named as FILE, with a writer that writes bytes and ends.
class FifoWriter {
 public:
  FifoWriter(const std::string& path, std::string bytes)
      : writer_([path, bytes = std::move(bytes)] {
          const int fifo = ::open(path.c_str(), O_WRONLY);
          if (fifo < 0) return;
          const ssize_t written = ::write(fifo, bytes.data(), bytes.size());
          static_cast<void>(written);
          ::close(fifo);
        }) {}
  ~FifoWriter() { writer_.join(); }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;

 private:
  std::thread writer_;
};

std::string Lines(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += std::to_string(n) + "\n";
  return text;
}

TEST_F(CommandLine, NamedPipesAndDevicesAreReadAsStandardInputIs) {
  const std::string fifo = (folder / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    // Copied, then there is no terminal to show it on.
    const FifoWriter writer(fifo, Lines(40));
    const DetachedOutcome run = RunDetached({fifo}, WithTmpdir());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with(kNoTerminal)) << run.err;
    EXPECT_TRUE(TmpdirEmpty());
  }
  {
    const FifoWriter writer(fifo, Lines(3));
    const DetachedOutcome run = RunDetached({"-F", fifo}, WithTmpdir());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, Lines(3));
    EXPECT_EQ(run.err, "");
  }
  {
    const FifoWriter writer(fifo, "");
    const DetachedOutcome run = RunDetached({fifo}, WithTmpdir());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out + run.err, "");
  }
  DetachedSetup piped = WithTmpdir();
  piped.input = Lines(5);
  for (const char* name : {"/dev/stdin", "/dev/fd/0"}) {
    SCOPED_TRACE(name);
    const DetachedOutcome run = RunDetached({"-F", name}, piped);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, Lines(5));
    // The messages call it by its name.
    const DetachedOutcome past = RunDetached({"-o", "99", name}, piped);
    EXPECT_EQ(past.status, 2);
    EXPECT_EQ(past.err, std::string("vardex: offset '99' is at or past the end of '") + name +
                            "' (10 bytes)\n");
  }
  // A device that only delivers bytes is read as far as the viewer reaches; here a few.
  DetachedSetup small = WithTmpdir();
  small.fileSizeLimit = 4096;
  const DetachedOutcome zeros = RunDetached({"/dev/zero"}, small);
  EXPECT_EQ(zeros.status, 1);
  EXPECT_EQ(zeros.err, "vardex: '/dev/zero': writing its copy in '" + (folder / "tmp").string() +
                           "' failed after 4096 bytes: File too large\n");
  EXPECT_TRUE(TmpdirEmpty());
}

TEST_F(CommandLine, QuitIfOneScreenPrintsInputThatFitsAsTheTextViewShowsIt) {
  const std::string small = Write("small.txt", Lines(10));
  const std::string tall = Write("tall.txt", Lines(300));
  const std::string wide = Write("wide.txt", std::string(81, 'w') + "\n");
  const std::string empty = Write("empty.txt", "");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-F", small},
        {"--quit-if-one-screen", small},
        // The window would open on line 1 whatever the offset: all of it fits.
        {"-F", "-o", "-2", small}}) {
    SCOPED_TRACE(arguments.back());
    const DetachedOutcome run = RunDetached(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, Lines(10));
    EXPECT_EQ(run.err, "");
  }
  // Otherwise the viewer starts: here it finds no terminal; an empty file is its to report.
  for (const std::string& file : {tall, wide, empty}) {
    SCOPED_TRACE(file);
    const DetachedOutcome run = RunDetached({"-F", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with(kNoTerminal)) << run.err;
  }
  EXPECT_EQ(RunDetached({"-F", "-o", "21", small}).status, 2);

  // No byte of the input reaches the terminal as a control: ESC and BEL are the PC's glyphs.
  DetachedSetup piped = WithTmpdir();
  piped.input = "a\033]0;x\007b\n";
  piped.environment["LC_ALL"] = "C.UTF-8";
  const DetachedOutcome glyphs = RunDetached({"-F", "-"}, piped);
  EXPECT_EQ(glyphs.status, 0);
  EXPECT_EQ(glyphs.out, "a\u2190]0;x\u2022b\n");
  piped.environment["LC_ALL"] = "C";
  EXPECT_EQ(RunDetached({"-F"}, piped).out, "a.]0;x.b\n");
  // Tabs expanded, a CR before a LF left out, a lone one shown.
  piped.input = "a\tb\r\nc\rd\n";
  EXPECT_EQ(RunDetached({"-F"}, piped).out, "a       b\nc.d\n");
  // A regular file on standard input, from where it stands.
  DetachedSetup redirected;
  redirected.inputPath = small;
  EXPECT_EQ(RunDetached({"-F"}, redirected).out, Lines(10));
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
