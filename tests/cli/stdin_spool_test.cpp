// The copy of standard input: what it holds, where it stops, that it never has a name, and each
// way a copy fails, an interruption included; the named copy of file systems without nameless
// files, and what it removes; also what kind of input is worth copying.
#include "cli/stdin_spool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_folder.h"

namespace vardex {
namespace {

// For the tests in which something other than the limit must end the copy.
constexpr uint64_t kNoLimit = UINT64_MAX;

// Gives each test an empty folder for the copies and a pipe that plays standard input. A slot of
// fds holds -1 once its descriptor has been closed or handed to a thread, and TearDown relies on
// that.
class SpoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = NewTestFolder("spool");
    ASSERT_EQ(::pipe(fds), 0);
  }
  void TearDown() override {
    // Skips the slots set to -1, since closing a number a second time could hit a descriptor that
    // was opened in between.
    for (int fd : fds) {
      if (fd >= 0) ::close(fd);
    }
    std::filesystem::remove_all(folder);
  }

  // With no writer left, a read from the pipe reports the end of input instead of waiting.
  void CloseWriteEnd() {
    ::close(fds[1]);
    fds[1] = -1;
  }
  // Writes bytes into the pipe from a thread of its own, then closes it, optionally after a
  // pause in the middle.
  std::thread Feed(std::string bytes, std::chrono::milliseconds pause = {}) {
    const int fd = fds[1];
    // The thread now owns the write end and closes it, so the fixture must forget it. The caller
    // has to join the returned thread.
    fds[1] = -1;
    return std::thread([fd, bytes = std::move(bytes), pause] {
      // Without a pause the first write takes everything and the loop below has nothing to do.
      // With one, "0123456789" goes out as five bytes, the pause, then the other five.
      const size_t half = pause.count() > 0 ? bytes.size() / 2 : bytes.size();
      EXPECT_EQ(::write(fd, bytes.data(), half), static_cast<ssize_t>(half));
      std::this_thread::sleep_for(pause);
      // A write may take fewer bytes than offered, so the rest is sent from where the last one
      // ended.
      for (size_t at = half; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        ASSERT_GT(n, 0);
        at += static_cast<size_t>(n);
      }
      ::close(fd);
    });
  }
  // Everything the copy holds, read from its start.
  static std::string Contents(const Result<Spooled>& spooled) {
    // Throws if the spooling failed, so tests that expect a possible failure assert the variant
    // first.
    const int descriptor = std::get<Spooled>(spooled).copy.Descriptor();
    std::string bytes;
    char chunk[4096];
    // Reads at an explicit position, the number of bytes gathered so far, so it does not matter
    // where the copying left the file position.
    for (ssize_t n = 0;
         (n = ::pread(descriptor, chunk, sizeof chunk, static_cast<off_t>(bytes.size()))) > 0;) {
      bytes.append(chunk, static_cast<size_t>(n));
    }
    return bytes;
  }
  bool FolderEmpty() const { return std::filesystem::is_empty(folder); }

  std::filesystem::path folder;
  int fds[2] = {-1, -1};
};

TEST_F(SpoolTest, CopiesAPipeWholeIntoAFileWithoutAName) {
  std::string bytes;
  // As 7 is odd, i * 7 runs through all 256 byte values in every 256 steps, zero bytes and line
  // ends included. The total is more than a Linux pipe holds by default, so the feeder needs its
  // own thread: it blocks until Spool reads.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);
  std::thread feeder = Feed(bytes);
  auto spooled = Spool(fds[0], folder.string(), kNoLimit, nullptr);
  // Joined before the first ASSERT, which returns from the test when it fails: destroying a thread
  // that is still joinable ends the program.
  feeder.join();
  ASSERT_TRUE(std::holds_alternative<Spooled>(spooled)) << std::get<Failure>(spooled).reason;
  EXPECT_TRUE(FolderEmpty());
  EXPECT_EQ(Contents(spooled), bytes);
  EXPECT_EQ(std::get<Spooled>(spooled).size, bytes.size());
  EXPECT_FALSE(std::get<Spooled>(spooled).cutShort);
}

TEST_F(SpoolTest, TheCopyHasNoNameWhileItIsWritten) {
  const int fd = fds[1];
  fds[1] = -1;
  // Looks into the folder from the feeding thread while the write end is still open. Spool cannot
  // have met the end of input by then, so the copy is still being made.
  std::thread feeder([&, fd] {
    EXPECT_EQ(::write(fd, "half", 4), 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(FolderEmpty());
    ::close(fd);
  });
  auto spooled = Spool(fds[0], folder.string(), kNoLimit, nullptr);
  feeder.join();
  EXPECT_EQ(Contents(spooled), "half");
}

TEST_F(SpoolTest, TheCopyStopsAtTheLimitAndSaysWhetherMoreCame) {
  // An input of exactly the limit is not cut short, so reaching the limit is not enough to say so:
  // Spool has to find out whether another byte follows. The last two rows ask the same at a limit
  // of 0.
  const struct {
    std::string input;
    uint64_t limit;
    std::string copied;
    bool cutShort;
  } kCases[] = {
      {"0123456789", 10, "0123456789", false},  // ends at the limit: nothing more
      {"0123456789", 4, "0123", true},
      {"", 0, "", false},
      {"x", 0, "", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input + " " + std::to_string(c.limit));
    ASSERT_EQ(::pipe(fds), 0);
    std::thread feeder = Feed(c.input);
    const auto spooled = Spool(fds[0], folder.string(), c.limit, nullptr);
    // The read end stays open until the feeder is done, as writing to a pipe without a reader
    // raises SIGPIPE.
    feeder.join();
    ::close(fds[0]);
    ASSERT_TRUE(std::holds_alternative<Spooled>(spooled));
    EXPECT_EQ(Contents(spooled), c.copied);
    EXPECT_EQ(std::get<Spooled>(spooled).size, c.copied.size());
    EXPECT_EQ(std::get<Spooled>(spooled).cutShort, c.cutShort);
  }
  // The loop closed the last read end itself, so TearDown must not close that number again.
  fds[0] = -1;
}

TEST_F(SpoolTest, AnEmptyInputGivesAnEmptyCopy) {
  CloseWriteEnd();
  auto spooled = Spool(fds[0], folder.string(), kNoLimit, nullptr);
  ASSERT_TRUE(std::holds_alternative<Spooled>(spooled));
  EXPECT_EQ(Contents(spooled), "");
  EXPECT_TRUE(FolderEmpty());
}

TEST_F(SpoolTest, AFailureSaysWhy) {
  // A directory can be opened for reading but not read, which makes the first read fail while the
  // descriptor itself is valid.
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  auto unreadable = Spool(directory, folder.string(), kNoLimit, nullptr);
  ::close(directory);
  ASSERT_TRUE(std::holds_alternative<Failure>(unreadable));
  EXPECT_EQ(std::get<Failure>(unreadable).reason, "Is a directory");
  EXPECT_TRUE(FolderEmpty());

  // Duplicating and closing at once yields a number that no longer refers to an open file.
  const int closed = ::dup(fds[0]);
  ::close(closed);
  auto unopened = Spool(closed, folder.string(), kNoLimit, nullptr);
  ASSERT_TRUE(std::holds_alternative<Failure>(unopened));
  EXPECT_EQ(std::get<Failure>(unopened).reason, "Bad file descriptor");

  // Ends the input, so that the missing folder is the only thing that can go wrong.
  CloseWriteEnd();
  const std::string missing = (folder / "missing").string();
  auto nowhere = Spool(fds[0], missing, kNoLimit, nullptr);
  ASSERT_TRUE(std::holds_alternative<Failure>(nowhere));
  EXPECT_EQ(std::get<Failure>(nowhere).reason,
            "cannot make a temporary file in '" + missing + "': No such file or directory");
}

TEST_F(SpoolTest, AnEndingSignalInterruptsTheCopyAndIsHandedBackAfterwards) {
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    // The signal is aimed at this thread, the one that waits inside Spool, so that it interrupts
    // the waiting read and not the sender.
    const pthread_t spooler = ::pthread_self();
    std::thread sender([spooler, signalNumber] {
      // Gives Spool time to take over the signal; before that, the default action would end the
      // test program.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ::pthread_kill(spooler, signalNumber);
    });
    auto spooled = Spool(fds[0], folder.string(), kNoLimit, nullptr);  // the write end stays open
    sender.join();
    ASSERT_TRUE(std::holds_alternative<Failure>(spooled));
    EXPECT_EQ(std::get<Failure>(spooled).reason, "interrupted");
    EXPECT_TRUE(FolderEmpty());

    // A null new action, like the null set below, only asks for the present state. The signal must
    // be back at its default action and unblocked, or the program could no longer be ended by it
    // after a copy.
    struct sigaction action {};
    ::sigaction(signalNumber, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
    sigset_t blocked;
    ::sigprocmask(SIG_SETMASK, nullptr, &blocked);
    EXPECT_FALSE(sigismember(&blocked, signalNumber));
  }
}

TEST_F(SpoolTest, ASignalIgnoredFromTheStartStaysIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  // Keeps the earlier action, which has to be put back because it belongs to the whole process and
  // not just to this test.
  struct sigaction previous {};
  ::sigaction(SIGHUP, &ignore, &previous);
  // The pause runs from "da" to "ta", and the signal sent after 100 ms falls into it, while Spool
  // is waiting for more.
  std::thread feeder = Feed("data", std::chrono::milliseconds(300));
  std::thread sender([spooler = ::pthread_self()] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::pthread_kill(spooler, SIGHUP);
  });
  auto spooled = Spool(fds[0], folder.string(), kNoLimit, nullptr);
  sender.join();
  feeder.join();
  // The one call below puts the earlier action back and reports the one Spool left behind.
  struct sigaction after {};
  ::sigaction(SIGHUP, &previous, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  ASSERT_TRUE(std::holds_alternative<Spooled>(spooled));
  EXPECT_EQ(Contents(spooled), "data");
}

// What a kill left in the named way is removed by the next start that takes it, and nothing
// else: not the copies of live processes, not what is no regular file of this user, not a name
// of another pattern.
TEST_F(SpoolTest, ANamedCopyRemovesOnlyWhatEndedProcessesOfItsUserLeft) {
  // A process that made its copy and ended before unlinking it, as a kill leaves it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, so it runs neither the fixture's TearDown nor the exit
  // handlers it shares with the parent.
  if (child == 0) {
    // The template carries the child's own process number, and mkostemp writes the final name into
    // this string, which is why it must not be const.
    std::string name = NamedCopyTemplate(folder.string(), ::getpid());
    ::_exit(::mkostemp(name.data(), 0) >= 0 ? 0 : 1);
  }
  int status = 0;
  // Waiting also reaps the child. Until then its number would still belong to a process, and its
  // copy would not count as left behind.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(FolderEmpty());

  // Names built on this belong to an ended process, so the link, the folder and the foreign file
  // below must be kept for what they are, not for their number.
  const std::string gone = "vardex-stdin-" + std::to_string(child);
  const std::filesystem::path outside = folder / "outside";
  std::filesystem::create_directory(outside);
  std::ofstream(outside / "target") << "kept";
  // The names with kind f come close to the pattern but miss it, or name a live process: a leading
  // zero, a number too large for a process, a negative one, five or seven characters at the end
  // instead of six, or a dot among them.
  const struct {
    std::string name;
    char kind;  // f: regular file, l: link to outside/target, d: folder, o: another user's file
  } kKept[] = {
      {"vardex-stdin-" + std::to_string(::getpid()) + "-Ab3xYz", 'f'},  // this process
      {"vardex-stdin-1-Ab3xYz", 'f'},                                   // init, alive
      {gone + "-link00", 'l'},
      {gone + "-dir000", 'd'},
      {gone + "-other0", 'o'},
      {"vardex-stdin-0" + std::to_string(child) + "-Ab3xYz", 'f'},
      {"vardex-stdin-99999999999-Ab3xYz", 'f'},
      {"vardex-stdin--1-Ab3xYz", 'f'},
      {gone + "-Ab3xY", 'f'},
      {gone + "-Ab3xYzz", 'f'},
      {gone + "-Ab.xYz", 'f'},
      {"vardex-stdin-Ab3xYz", 'f'},
      {"notes-" + std::to_string(child) + "-Ab3xYz", 'f'},
  };
  // The child's copy is left out on purpose, so the comparison at the end also proves that it was
  // removed.
  std::set<std::string> expected = {"outside"};
  for (const auto& entry : kKept) {
    const std::filesystem::path path = folder / entry.name;
    if (entry.kind == 'l') std::filesystem::create_symlink(outside / "target", path);
    if (entry.kind == 'd') std::filesystem::create_directory(path);
    if (entry.kind == 'f' || entry.kind == 'o') std::ofstream(path) << "x";
    // Only root can give a file to another user.
    if (entry.kind == 'o' && (::geteuid() != 0 || ::chown(path.c_str(), 65534, 65534) != 0)) {
      // Still owned by this user, the file would be a true leftover of an ended process and would
      // be removed, so without the change of owner the case is dropped.
      std::filesystem::remove(path);
      continue;
    }
    expected.insert(entry.name);
  }

  const int copy = NewNamedCopy(folder.string());
  ASSERT_GE(copy, 0) << std::strerror(errno);
  struct stat info {};
  // Asks through the descriptor, as there is no name left to look up.
  ASSERT_EQ(::fstat(copy, &info), 0);
  ::close(copy);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_nlink, 0u);  // unlinked at once

  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    left.insert(entry.path().filename().string());
  }
  // Comparing whole sets catches a file removed wrongly as well as one left behind, whatever order
  // the folder is listed in.
  EXPECT_EQ(left, expected);
  // The link's target must be untouched as well: neither removed nor emptied through the link.
  std::ifstream target(outside / "target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "kept");
}

// Puts both calls into one list, so that a test can check their order as well as their values.
class RecordedProgress final : public CopyProgress {
 public:
  void Show(uint64_t bytesCopied) override { events.push_back(std::to_string(bytesCopied)); }
  void Clear() override { events.emplace_back("clear"); }
  std::vector<std::string> events;
};

TEST_F(SpoolTest, OnlyALongCopyShowsItsProgressAndClearsItAtTheEnd) {
  RecordedProgress quick;
  std::thread feeder = Feed("quick");
  ASSERT_TRUE(std::holds_alternative<Spooled>(Spool(fds[0], folder.string(), kNoLimit, &quick)));
  feeder.join();
  EXPECT_TRUE(quick.events.empty());

  ::close(fds[0]);
  // The first feeder closed its write end, so that pipe is used up and the slow copy needs a new
  // one.
  ASSERT_EQ(::pipe(fds), 0);
  RecordedProgress slow;
  // Assigning to a thread object is allowed only once its earlier thread is joined, as it was
  // above.
  feeder = Feed("0123456789", std::chrono::milliseconds(800));
  ASSERT_TRUE(std::holds_alternative<Spooled>(Spool(fds[0], folder.string(), kNoLimit, &slow)));
  feeder.join();
  // At least one Show and the Clear. How many times Show comes during the pause is left open.
  ASSERT_GE(slow.events.size(), 2u);
  EXPECT_EQ(slow.events.front(), "5");  // half of it had come before the pause
  EXPECT_EQ(slow.events.back(), "clear");
}

TEST(KindOfInput, OnlyPipesSocketsAndFilesAreWorthViewing) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  int sockets[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  // A regular file that is there on Linux whatever folder the tests run in.
  const int file = ::open("/proc/self/exe", O_RDONLY);
  const int null = ::open("/dev/null", O_RDONLY);
  const int closed = ::dup(null);
  ::close(closed);
  EXPECT_EQ(KindOfInput(pipeFds[0]), InputKind::Data);
  EXPECT_EQ(KindOfInput(sockets[0]), InputKind::Data);
  EXPECT_EQ(KindOfInput(file), InputKind::Data);
  EXPECT_EQ(KindOfInput(null), InputKind::Nothing);
  EXPECT_EQ(KindOfInput(closed), InputKind::Nothing);

  // The far side of a pseudoterminal counts as a terminal, so the case needs no real one. O_NOCTTY
  // keeps it from becoming the controlling terminal, and where none can be made the case is left
  // out.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) {
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    EXPECT_EQ(KindOfInput(terminal), InputKind::Terminal);
    ::close(terminal);
  }
  if (master >= 0) ::close(master);
  for (const int fd : {pipeFds[0], pipeFds[1], sockets[0], sockets[1], file, null}) ::close(fd);
}

TEST(TemporaryFolder, IsTmpdirElseTmp) {
  const char* saved = std::getenv("TMPDIR");
  // Copied at once, because the setenv calls below may invalidate the pointer from getenv.
  const std::string kept = saved != nullptr ? saved : "";
  ::setenv("TMPDIR", "/some/where", 1);
  EXPECT_EQ(TemporaryFolder(), "/some/where");
  ::setenv("TMPDIR", "", 1);
  // An empty TMPDIR counts as none.
  EXPECT_EQ(TemporaryFolder(), "/tmp");
  ::unsetenv("TMPDIR");
  EXPECT_EQ(TemporaryFolder(), "/tmp");
  // If it was not set at the start, the unsetenv above has already restored that.
  if (saved != nullptr) ::setenv("TMPDIR", kept.c_str(), 1);
}

}  // namespace
}  // namespace vardex
