// The endings caught for the terminal, each tried in a child process whose "terminal" is a
// pipe: what reaches the pipe, and how the child ends, compared with a child left alone.
#include "terminal/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "support/stack_overflow.h"

namespace vardex {
namespace {

constexpr const char* kGivenBack = "given back";

struct Ending {
  int status = 0;  // from waitpid; a stopped child is killed and reads as stopped
  bool stopped = false;
  std::string written;  // what reached the pipe
};

// Every signal the C library lets a program use, but SIGKILL and SIGSTOP, which cannot be caught.
std::vector<int> CatchableSignals() {
  std::vector<int> signals;
  for (int signalNumber = 1; signalNumber < 32; ++signalNumber) {
    if (signalNumber != SIGKILL && signalNumber != SIGSTOP) signals.push_back(signalNumber);
  }
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    signals.push_back(signalNumber);
  }
  return signals;
}

// Starts body in a child in which every catchable signal starts at its default action (the test
// binary may run under a sanitizer that catches some), with the write end of a pipe whose read
// end is left in fds[0].
pid_t StartChild(const std::function<void(int fd)>& body, int (&fds)[2]) {
  if (::pipe(fds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    for (const int signalNumber : CatchableSignals()) std::signal(signalNumber, SIG_DFL);
    body(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  return child;
}

// Everything that reaches the pipe until it is closed, or only what is there now.
std::string Drain(int fd, bool untilClosed = true) {
  ::fcntl(fd, F_SETFL, untilClosed ? 0 : O_NONBLOCK);
  std::string written;
  char chunk[256];
  ssize_t n;
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0) written.append(chunk, n);
  return written;
}

// Runs body in a child started by StartChild.
Ending InChild(const std::function<void(int fd)>& body) {
  int fds[2];
  const pid_t child = StartChild(body, fds);
  if (child < 0) return {};
  Ending ending;
  // Waited for first: a stopped child still holds the pipe open.
  ::waitpid(child, &ending.status, WUNTRACED);
  if (WIFSTOPPED(ending.status)) {
    ending.stopped = true;
    ::kill(child, SIGKILL);
    ::waitpid(child, &ending.status, 0);
  }
  ending.written = Drain(fds[0]);
  ::close(fds[0]);
  return ending;
}

void Put(int fd, const char* text) {
  const ssize_t written = ::write(fd, text, std::strlen(text));
  static_cast<void>(written);
}

// The pipe stands for the tty: setting its modes fails, the restore strings still reach it.
void Guard(int fd) {
  CatchEndings();
  GiveBackOnEnding(fd, termios{}, kGivenBack);
}

TEST(TerminalSignals, EverySignalThatWouldEndTheProgramGivesTheTerminalBackAndStillEndsIt) {
  for (const int signalNumber : CatchableSignals()) {
    SCOPED_TRACE(std::string("signal ") + std::to_string(signalNumber) + " (" +
                 strsignal(signalNumber) + ")");
    const Ending alone = InChild([&](int) { ::raise(signalNumber); });
    const Ending guarded = InChild([&](int fd) {
      Guard(fd);
      ::raise(signalNumber);
    });
    EXPECT_EQ(guarded.status, alone.status);
    EXPECT_EQ(guarded.stopped, alone.stopped);
    const bool ends = WIFSIGNALED(alone.status) && WTERMSIG(alone.status) == signalNumber;
    EXPECT_EQ(guarded.written, ends ? kGivenBack : "");
  }
}

TEST(TerminalSignals, ASignalTheProgramWasStartedToIgnoreStaysIgnored) {
  const Ending ending = InChild([](int fd) {
    std::signal(SIGUSR1, SIG_IGN);
    Guard(fd);
    ::raise(SIGUSR1);
    Put(fd, "still running");
  });
  EXPECT_TRUE(WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 0) << ending.status;
  EXPECT_EQ(ending.written, "still running");
}

TEST(TerminalSignals, AStackOverflowStillGivesTheTerminalBack) {
  const Ending ending = InChild([](int fd) {
    Guard(fd);
    Put(fd, std::to_string(OverflowTheStack()).c_str());
  });
  EXPECT_TRUE(WIFSIGNALED(ending.status) && WTERMSIG(ending.status) == SIGSEGV) << ending.status;
  EXPECT_EQ(ending.written, kGivenBack);
}

// However long the strings that give the terminal back and take it again, they arrive whole.
TEST(TerminalSignals, TheStringsOfAnEndingAndAContinueArriveWhole) {
  std::string restore(5000, 'r');
  restore.back() = '.';
  std::string resume(3000, 't');
  resume.back() = '.';
  const Ending ending = InChild([&](int fd) {
    ::setsid();  // the stop is refused and the terminal taken again at once
    CatchStops();
    CatchEndings();
    GiveBackOnEnding(fd, termios{}, restore);
    TakeBackOnContinue(resume);
    ::raise(SIGTSTP);
    ::raise(SIGTERM);
  });
  EXPECT_TRUE(WIFSIGNALED(ending.status) && WTERMSIG(ending.status) == SIGTERM) << ending.status;
  EXPECT_EQ(ending.written, restore + resume + restore);
}

int gTerminateFd = -1;

TEST(TerminalSignals, StdTerminateGivesTheTerminalBackThenRunsTheHandlerBefore) {
  const Ending ending = InChild([](int fd) {
    gTerminateFd = fd;
    std::set_terminate([] {
      Put(gTerminateFd, ", then the handler before");
      ::_exit(3);
    });
    Guard(fd);
    std::terminate();
  });
  EXPECT_TRUE(WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 3) << ending.status;
  EXPECT_EQ(ending.written, std::string(kGivenBack) + ", then the handler before");
}

void ThrowBadAlloc() {
  throw std::bad_alloc();
}

void CallWithoutExceptions(void (*call)()) noexcept {
  call();
}

// Memory that ran out where nothing can catch it is said, not aborted.
TEST(TerminalSignals, StdTerminateForMemoryThatRanOutSaysSoAndEndsWithStatus1) {
  const Ending ending = InChild([](int fd) {
    ::dup2(fd, STDERR_FILENO);
    SayWhenMemoryRunsOut();
    Guard(fd);
    CallWithoutExceptions(ThrowBadAlloc);
  });
  EXPECT_TRUE(WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 1) << ending.status;
  EXPECT_EQ(ending.written, std::string(kGivenBack) + "vardex: out of memory\n");
}

int gOwnHandlerFd = -1;

TEST(TerminalSignals, StoppingPutsBackWhatWasThereAndLeavesTheTerminalAlone) {
  const Ending ending = InChild([](int fd) {
    gOwnHandlerFd = fd;
    std::signal(SIGUSR1, [](int) { Put(gOwnHandlerFd, "own handler; "); });
    Guard(fd);
    StopCatchingEndings();
    ::raise(SIGUSR1);
    ::raise(SIGTERM);
  });
  EXPECT_TRUE(WIFSIGNALED(ending.status) && WTERMSIG(ending.status) == SIGTERM) << ending.status;
  EXPECT_EQ(ending.written, "own handler; ");
}

int gRepaintFd = -1;

struct StopCase {
  std::string name;
  std::function<void(int fd)> setUp;
  bool stops;
  std::string whileStopped;    // what reached the pipe by the time the child stopped
  std::string afterwards;      // and after it went on
  bool sessionLeader = false;  // whose group is orphaned: the kernel refuses its stops
};

TEST(TerminalSignals, AStopGivesTheTerminalBackAndAContinueTakesItAgainForARepaint) {
  const StopCase cases[] = {
      {"the terminal guarded",
       [](int fd) {
         CatchStops();
         Guard(fd);
         TakeBackOnContinue("taken back");
       },
       true, kGivenBack, "taken back; repaint; running"},
      {"no terminal to give back yet", [](int) { CatchStops(); }, true, "", "; running"},
      {"no longer caught",
       [](int fd) {
         CatchStops();
         Guard(fd);
         StopCatchingEndings();
       },
       true, "", "; running"},
      {"started to ignore stops",
       [](int fd) {
         std::signal(SIGTSTP, SIG_IGN);
         CatchStops();
         Guard(fd);
       },
       false, "", "; running"},
      {"a session leader",
       [](int fd) {
         CatchStops();
         Guard(fd);
         TakeBackOnContinue("taken back");
       },
       false, "", std::string(kGivenBack) + "taken back; repaint; running", true},
  };
  for (const StopCase& stop : cases) {
    SCOPED_TRACE(stop.name);
    int fds[2];
    const pid_t child = StartChild(
        [&](int fd) {
          // A group of its own under the test's: the kernel drops a stop sent to an orphaned
          // group, as the test's own may be when the tests run in the background. A session
          // leader's group is orphaned.
          if (stop.sessionLeader) {
            ::setsid();
          } else {
            ::setpgid(0, 0);
          }
          gRepaintFd = fd;
          // Where the display would repaint.
          std::signal(SIGWINCH, [](int) { Put(gRepaintFd, "; repaint"); });
          stop.setUp(fd);
          ::raise(SIGTSTP);
          Put(fd, "; running");
        },
        fds);
    ASSERT_GE(child, 0);
    int status = 0;
    ::waitpid(child, &status, WUNTRACED);
    EXPECT_EQ(WIFSTOPPED(status), stop.stops) << status;
    if (WIFSTOPPED(status)) {
      EXPECT_EQ(Drain(fds[0], false), stop.whileStopped);
      ::kill(child, SIGCONT);
      ::waitpid(child, &status, 0);
    }
    EXPECT_EQ(Drain(fds[0]), stop.afterwards);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(fds[0]);
  }
}

// A SIGSTOP runs no handler: the shell then sets the terminal's modes to its own, and the
// continue has to set the program's again from what it was told beforehand.
TEST(TerminalSignals, AContinueAfterAStopNoHandlerSeesTakesTheTerminalAgain) {
  int master = -1;
  int tty = -1;
  ASSERT_EQ(::openpty(&master, &tty, nullptr, nullptr, nullptr), 0);
  termios shellModes{};
  ASSERT_EQ(::tcgetattr(tty, &shellModes), 0);
  termios programModes = shellModes;
  programModes.c_lflag &= ~(ICANON | ECHO | ISIG);
  programModes.c_oflag &= ~ONLCR;
  int fds[2];
  const pid_t child = StartChild(
      [&](int fd) {
        ::setpgid(0, 0);
        gRepaintFd = fd;
        std::signal(SIGWINCH, [](int) { Put(gRepaintFd, "repaint; "); });
        CatchStops();
        CatchEndings();
        GiveBackOnEnding(tty, shellModes, kGivenBack);
        TakeBackOnContinue("taken back", programModes);
        ::tcsetattr(tty, TCSANOW, &programModes);
        ::raise(SIGSTOP);
        Put(fd, "running");
      },
      fds);
  ASSERT_GE(child, 0);
  int status = 0;
  ::waitpid(child, &status, WUNTRACED);
  ASSERT_TRUE(WIFSTOPPED(status)) << status;
  EXPECT_EQ(Drain(master, false), "");
  ASSERT_EQ(::tcsetattr(tty, TCSANOW, &shellModes), 0);
  ::kill(child, SIGCONT);
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Drain(fds[0]), "repaint; running");
  EXPECT_EQ(Drain(master, false), "taken back");
  termios after{};
  ASSERT_EQ(::tcgetattr(tty, &after), 0);
  EXPECT_EQ(after.c_lflag, programModes.c_lflag);
  EXPECT_EQ(after.c_oflag, programModes.c_oflag);
  ::close(fds[0]);
  ::close(master);
  ::close(tty);
}

// A change of size leaves the descriptor readable until it is drained, so that a wait that
// begins after the signal, however shortly, still ends at once.
TEST(TerminalSignals, AChangeOfSizeWakesUntilDrained) {
  const auto readable = [](const ResizeSignal& resizes) {
    pollfd wake = {resizes.Descriptor(), POLLIN, 0};
    return ::poll(&wake, 1, 0) == 1;
  };
  ResizeSignal resizes;
  EXPECT_FALSE(readable(resizes));
  ASSERT_EQ(::raise(SIGWINCH), 0);
  ASSERT_EQ(::raise(SIGWINCH), 0);
  EXPECT_TRUE(resizes.Take());
  EXPECT_FALSE(resizes.Take());
  EXPECT_TRUE(readable(resizes));
  resizes.Drain();
  EXPECT_FALSE(readable(resizes));
}

}  // namespace
}  // namespace vardex
