// The endings caught for the terminal's sake: the signals whose default action ends the process,
// handled on a stack of their own so that a stack overflow still gives the terminal back, and
// std::terminate; and the stops of job control, after which the terminal is taken back.
#include "terminal/signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <optional>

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

// Terminal strings kept where a handler can write them.
struct SavedStrings {
  std::array<char, 512> text{};
  size_t length = 0;

  void Keep(std::string_view strings) {
    length = std::min(strings.size(), text.size());
    std::copy_n(strings.begin(), length, text.begin());
  }
};

// What a handler needs to give the terminal back, and to take it again.
struct SavedTerminal {
  int fd = -1;
  termios modes{};
  SavedStrings restore;
  SavedStrings resume;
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

void WriteSaved(const SavedStrings& strings) {
  size_t written = 0;
  while (written < strings.length) {
    const ssize_t n = ::write(gSaved.fd, strings.text.data() + written, strings.length - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
}

void GiveBack() {
  if (!gArmed.exchange(false)) return;
  WriteSaved(gSaved.restore);
  ::tcsetattr(gSaved.fd, TCSANOW, &gSaved.modes);
}

void GiveBackAndEnd(int signalNumber) {
  if (gPreviousActions[signalNumber].sa_handler == SIG_IGN) return;
  GiveBack();
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signalNumber, &byDefault, nullptr);
  // Blocked while the handler runs, so it ends the program as the handler returns, before a
  // faulting instruction could run again.
  ::raise(signalNumber);
}

[[noreturn]] void GiveBackAndTerminate() {
  GiveBack();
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

void StopAndGiveBack(int signalNumber) {
  if (gPreviousStopAction.sa_handler == SIG_IGN) return;
  const int savedErrno = errno;
  if (gArmed.load()) {
    GiveBack();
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
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stops here until continued
  ::sigprocmask(SIG_BLOCK, &stop, nullptr);
  ::sigaction(signalNumber, &gStopAction, nullptr);
  errno = savedErrno;
}

// Whichever way the stop came, SIGTSTP or a SIGSTOP that no handler sees, the terminal is
// the shell's when the program goes on, and is taken again. In the background it stays the
// shell's: reading it stops the program again, until the continue that brings it forward.
void TakeBack(int /*signalNumber*/) {
  if (!gArmed.load() && !gGivenBackByStop.load()) return;
  const int savedErrno = errno;
  const pid_t foreground = ::tcgetpgrp(gSaved.fd);
  if (foreground == -1 || foreground == ::getpgrp()) {
    gArmed = false;
    if (gSaved.haveProgramModes) ::tcsetattr(gSaved.fd, TCSADRAIN, &gSaved.programModes);
    WriteSaved(gSaved.resume);
    gGivenBackByStop = false;
    gArmed = true;
    ::raise(SIGWINCH);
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

void GiveBackOnEnding(int fd, const termios& modes, std::string_view restore) {
  gArmed = false;
  gSaved.fd = fd;
  gSaved.modes = modes;
  gSaved.restore.Keep(restore);
  gArmed = true;
}

void TakeBackOnContinue(std::string_view resume, const std::optional<termios>& programModes) {
  const bool armed = gArmed.exchange(false);
  gSaved.resume.Keep(resume);
  gSaved.haveProgramModes = programModes.has_value();
  if (programModes) gSaved.programModes = *programModes;
  gArmed = armed;
}

void GiveBackNow() {
  GiveBack();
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
