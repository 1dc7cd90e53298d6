// The signals caught for the terminal's sake: the signals whose default action ends the
// process, handled on a stack of their own so that a stack overflow still gives the terminal
// back, and std::terminate; the stops of job control, after which the terminal is taken back;
// and the change of size, which wakes the key wait through an eventfd.
#include "terminal/signals.h"

#include <cxxabi.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

#include "host/whole_write.h"

namespace vardex {

namespace {

// Every signal whose default action on Linux ends the process, but SIGKILL, which cannot be
// caught, and the real-time ones, which are counted at run time (the C library keeps the first
// few for itself).
constexpr std::array kEndingSignals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                       SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                       SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                       SIGPROF, SIGIO,   SIGPWR,    SIGSYS};
static_assert(kEndingSignals.size() == 22);

template <typename Action>
void ForEachEndingSignal(Action action) {
  for (const int signalNumber : kEndingSignals) action(signalNumber);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) action(signalNumber);
}

// What a handler needs to give the terminal back, and to take it again. The strings are made
// before the handlers may use them; a handler only reads them.
struct SavedTerminal {
  int fd = -1;
  termios modes{};
  std::string restore;
  std::string resume;
  // The program's own modes, set again on a continue: by then the shell has set its own.
  termios programModes{};
  bool haveProgramModes = false;
};
SavedTerminal gSaved;
// Set once gSaved is complete; taken by the first ending, so the terminal is given back once.
std::atomic<bool> gArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a handler may use lock-free atomics only");
// Set when a stop gave the terminal back, so that the continue takes it again.
std::atomic<bool> gGivenBackByStop{false};

std::array<struct sigaction, NSIG> gPreviousActions{};
std::array<bool, NSIG> gCaught{};
std::terminate_handler gPreviousTerminate = nullptr;

// A handler's stack when the program's own has overflowed, used unless one is set up already.
alignas(16) std::array<char, size_t{64} * 1024> gHandlerStack;
bool gOwnHandlerStack = false;

struct sigaction gStopAction {};  // set again after each continue
struct sigaction gPreviousStopAction {};
bool gStopCaught = false;
struct sigaction gPreviousContinueAction {};
bool gContinueCaught = false;

// Noted by the handler of SIGWINCH, and woken: the eventfd stays readable until drained.
std::atomic<bool> gResized{false};
std::atomic<int> gWake{-1};
pid_t gWakeOwner = 0;  // the process the eventfd was made in: a child after fork makes its own

void NoteResize(int /*signalNumber*/) {
  const int savedErrno = errno;
  gResized = true;
  const uint64_t one = 1;
  const ssize_t written = ::write(gWake.load(), &one, sizeof one);
  static_cast<void>(written);  // full or missing: the wait is woken already, or waits on none
  errno = savedErrno;
}

// How long a signal's give-back or take-back waits for a terminal that takes nothing: a frozen
// window or a stalled connection must not keep the program from ending or stopping.
constexpr int kSignalWriteMs = 200;

// The strings a signal writes, as far as the terminal takes them in time.
void WriteSaved(const std::string& strings) {
  WriteWholeWithin(gSaved.fd, strings, kSignalWriteMs);
}

// Gives the terminal back once; the modes are set back whatever the terminal took of the
// strings. Waiting, a give-back writes the strings whole, however long the terminal takes.
enum class Wait : bool { Bounded, Whole };
void GiveBack(Wait wait) {
  if (!gArmed.exchange(false)) return;
  if (wait == Wait::Whole) {
    WriteWhole(gSaved.fd, gSaved.restore);
  } else {
    WriteSaved(gSaved.restore);
  }
  ::tcsetattr(gSaved.fd, TCSANOW, &gSaved.modes);
}

void GiveBackAndEnd(int signalNumber) {
  if (gPreviousActions[signalNumber].sa_handler == SIG_IGN) return;
  GiveBack(Wait::Bounded);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signalNumber, &byDefault, nullptr);
  // Blocked while the handler runs, so it ends the program as the handler returns, before a
  // faulting instruction could run again.
  ::raise(signalNumber);
}

// Whether std::terminate came for memory that ran out: a bad_alloc that nothing could catch, or
// an exception that could not be made at all, since making it needed memory too. Asked without
// rethrowing, which would take memory of its own.
bool RanOutOfMemory() {
  if (const std::type_info* type = abi::__cxa_current_exception_type()) {
    return *type == typeid(std::bad_alloc) || *type == typeid(std::bad_array_new_length);
  }
  void* room = std::malloc(256);  // a probe, freed at once
  std::free(room);
  return room == nullptr;
}

std::terminate_handler gBeforeMemoryWatch = nullptr;

[[noreturn]] void SayOutOfMemoryOrTerminate() {
  if (RanOutOfMemory()) {
    constexpr std::string_view kSaid = "vardex: out of memory\n";
    const ssize_t written = ::write(STDERR_FILENO, kSaid.data(), kSaid.size());
    static_cast<void>(written);
    ::_exit(1);
  }
  if (gBeforeMemoryWatch != nullptr) gBeforeMemoryWatch();
  std::abort();
}

[[noreturn]] void GiveBackAndTerminate() {
  GiveBack(Wait::Bounded);
  // The C++ library's own says which exception was not caught, now on the normal screen.
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

// Handles a signal by action, and says whether it is now caught. A signal the program was
// started to ignore stays ignored: put back at once, and ignored by the handler should it come
// meanwhile.
bool CatchUnlessIgnored(int signalNumber, const struct sigaction& action,
                        struct sigaction& previous) {
  if (::sigaction(signalNumber, &action, &previous) != 0) return false;
  if (previous.sa_handler != SIG_IGN) return true;
  ::sigaction(signalNumber, &previous, nullptr);
  return false;
}

void Catch(int signalNumber) {
  struct sigaction action {};
  action.sa_handler = GiveBackAndEnd;
  action.sa_flags = SA_ONSTACK;
  sigfillset(&action.sa_mask);  // one ending at a time
  gCaught[signalNumber] = CatchUnlessIgnored(signalNumber, action, gPreviousActions[signalNumber]);
}

// Whichever way the stop came, SIGTSTP or a SIGSTOP that no handler sees, the terminal is
// the shell's when the program goes on, and is taken again; so it is after a SIGTSTP whose stop
// the kernel refused. In the background it stays the shell's: reading it stops the program
// again, until the continue that brings it forward.
void TakeBack(int /*signalNumber*/) {
  if (!gArmed.load() && !gGivenBackByStop.load()) return;
  const int savedErrno = errno;
  const pid_t foreground = ::tcgetpgrp(gSaved.fd);
  if (foreground == -1 || foreground == ::getpgrp()) {
    gArmed = false;
    // Now, not once the output drains: a terminal that reads nothing would never let it.
    if (gSaved.haveProgramModes) ::tcsetattr(gSaved.fd, TCSANOW, &gSaved.programModes);
    WriteSaved(gSaved.resume);
    gGivenBackByStop = false;
    gArmed = true;
    ::raise(SIGWINCH);
  }
  errno = savedErrno;
}

void StopAndGiveBack(int signalNumber) {
  if (gPreviousStopAction.sa_handler == SIG_IGN) return;
  const int savedErrno = errno;
  if (gArmed.load()) {
    GiveBack(Wait::Bounded);
    gGivenBackByStop = true;
  }
  // Stopped by the default action, as if the signal were not caught.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signalNumber, &byDefault, nullptr);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signalNumber);
  ::raise(signalNumber);
  // Stops here until continued; where the process group is orphaned (a session leader: under
  // setsid, a terminal's -e, a new tmux window), the kernel discards the stop and goes on.
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::sigprocmask(SIG_BLOCK, &stop, nullptr);
  ::sigaction(signalNumber, &gStopAction, nullptr);
  // A continue waits, blocked, for this handler to return, and takes the terminal again then.
  // None is pending where the stop was refused, or where continues are not caught: taken now.
  sigset_t pending;
  if (::sigpending(&pending) != 0 || !gContinueCaught || sigismember(&pending, SIGCONT) != 1) {
    TakeBack(SIGCONT);
  }
  errno = savedErrno;
}

void UseOwnHandlerStack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t own{};
  own.ss_sp = gHandlerStack.data();
  own.ss_size = gHandlerStack.size();
  gOwnHandlerStack = ::sigaltstack(&own, nullptr) == 0;
}

}  // namespace

ResizeSignal::ResizeSignal() {
  const pid_t self = ::getpid();
  if (gWakeOwner != self) {
    const int made = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const int before = gWake.exchange(made);
    if (before >= 0) ::close(before);
    gWakeOwner = self;
  }
  struct sigaction action {};
  action.sa_handler = NoteResize;
  // Not restarted, though the wake needs no interruption: a read in progress ends as well.
  action.sa_flags = 0;
  sigemptyset(&action.sa_mask);
  gResized = false;
  ::sigaction(SIGWINCH, &action, &previous_);
}

ResizeSignal::~ResizeSignal() {
  ::sigaction(SIGWINCH, &previous_, nullptr);
}

bool ResizeSignal::Take() {
  return gResized.exchange(false);
}

int ResizeSignal::Descriptor() const {
  return gWake.load();
}

void ResizeSignal::Drain() {
  uint64_t count = 0;
  while (::read(gWake.load(), &count, sizeof count) > 0) {
  }
}

void SayWhenMemoryRunsOut() {
  gBeforeMemoryWatch = std::set_terminate(SayOutOfMemoryOrTerminate);
}

void CatchEndings() {
  UseOwnHandlerStack();
  ForEachEndingSignal(Catch);
  gPreviousTerminate = std::set_terminate(GiveBackAndTerminate);
}

void CatchStops() {
  gStopAction.sa_handler = StopAndGiveBack;
  gStopAction.sa_flags = 0;
  sigfillset(&gStopAction.sa_mask);  // no ending while the terminal is between owners
  gStopCaught = CatchUnlessIgnored(SIGTSTP, gStopAction, gPreviousStopAction);
  struct sigaction continueAction {};
  continueAction.sa_handler = TakeBack;
  // Not restarted: a key being waited for is given up, so the display sees SIGWINCH at once.
  continueAction.sa_flags = 0;
  sigfillset(&continueAction.sa_mask);
  gContinueCaught = CatchUnlessIgnored(SIGCONT, continueAction, gPreviousContinueAction);
}

void GiveBackOnEnding(int fd, const termios& modes, std::string restore) {
  gArmed = false;
  gSaved.fd = fd;
  gSaved.modes = modes;
  gSaved.restore = std::move(restore);
  gArmed = true;
}

void TakeBackOnContinue(std::string resume, const std::optional<termios>& programModes) {
  const bool armed = gArmed.exchange(false);
  gSaved.resume = std::move(resume);
  gSaved.haveProgramModes = programModes.has_value();
  if (programModes) gSaved.programModes = *programModes;
  gArmed = armed;
}

void GiveBackNow() {
  GiveBack(Wait::Whole);
  gGivenBackByStop = false;
}

void StopCatchingEndings() {
  gArmed = false;
  std::set_terminate(gPreviousTerminate);
  ForEachEndingSignal([](int signalNumber) {
    if (!gCaught[signalNumber]) return;
    ::sigaction(signalNumber, &gPreviousActions[signalNumber], nullptr);
    gCaught[signalNumber] = false;
  });
  if (gStopCaught) {
    ::sigaction(SIGTSTP, &gPreviousStopAction, nullptr);
    gStopCaught = false;
  }
  if (gContinueCaught) {
    ::sigaction(SIGCONT, &gPreviousContinueAction, nullptr);
    gContinueCaught = false;
  }
  gGivenBackByStop = false;
  if (gOwnHandlerStack) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
    gOwnHandlerStack = false;
  }
}

}  // namespace vardex
