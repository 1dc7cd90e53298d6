// The endings caught for the terminal's sake: the signals whose default action ends the process,
// handled on a stack of their own so that a stack overflow still gives the terminal back, and
// std::terminate.
#include "platform/terminal_signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>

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

// What a handler needs to give the terminal back, where ncurses cannot run.
struct SavedTerminal {
  int fd = -1;
  termios modes{};
  std::array<char, 512> restore{};
  size_t restoreLength = 0;
};
SavedTerminal gSaved;
// Set once gSaved is complete; taken by the first ending, so the terminal is given back once.
std::atomic<bool> gArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a handler may use lock-free atomics only");

std::array<struct sigaction, NSIG> gPreviousActions{};
std::array<bool, NSIG> gCaught{};
std::terminate_handler gPreviousTerminate = nullptr;

// A handler's stack when the program's own has overflowed, used unless one is set up already.
alignas(16) std::array<char, size_t{64} * 1024> gHandlerStack;
bool gOwnHandlerStack = false;

void GiveBack() {
  if (!gArmed.exchange(false)) return;
  size_t written = 0;
  while (written < gSaved.restoreLength) {
    const ssize_t n =
        ::write(gSaved.fd, gSaved.restore.data() + written, gSaved.restoreLength - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  ::tcsetattr(gSaved.fd, TCSANOW, &gSaved.modes);
}

void GiveBackAndEnd(int signalNumber) {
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

void Catch(int signalNumber) {
  struct sigaction& previous = gPreviousActions[signalNumber];
  if (::sigaction(signalNumber, nullptr, &previous) != 0) return;
  // A signal the program was started to ignore stays ignored.
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = GiveBackAndEnd;
  action.sa_flags = SA_ONSTACK;
  sigfillset(&action.sa_mask);  // one ending at a time
  gCaught[signalNumber] = ::sigaction(signalNumber, &action, nullptr) == 0;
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

void GiveBackOnEnding(int fd, const termios& modes, std::string_view restore) {
  gArmed = false;
  gSaved.fd = fd;
  gSaved.modes = modes;
  gSaved.restoreLength = std::min(restore.size(), gSaved.restore.size());
  std::copy_n(restore.begin(), gSaved.restoreLength, gSaved.restore.begin());
  gArmed = true;
}

void StopCatchingEndings() {
  gArmed = false;
  std::set_terminate(gPreviousTerminate);
  ForEachEndingSignal([](int signalNumber) {
    if (!gCaught[signalNumber]) return;
    ::sigaction(signalNumber, &gPreviousActions[signalNumber], nullptr);
    gCaught[signalNumber] = false;
  });
  if (gOwnHandlerStack) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
    gOwnHandlerStack = false;
  }
}

}  // namespace vardex
