// The pty run: openpty, a child that leads a session on it (login_tty), its standard error
// sent to a pipe, exec; the test reads both as it waits, so the program never blocks on them.
#include "support/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace vardex {

// A failure before the fork aborts the test. In the child a failure shows only as exit status 126
// (login_tty) or 127 (exec).
PtyProgram::PtyProgram(const PtySetup& setup) {
  winsize size{};
  size.ws_row = setup.rows;
  size.ws_col = setup.columns;
  int errors[2] = {-1, -1};
  if (::openpty(&master_, &tty_, nullptr, nullptr, &size) != 0 || ::pipe(errors) != 0) {
    std::abort();
  }
  ::tcgetattr(tty_, &before_);
  child_ = ::fork();
  if (child_ == 0) {
    ::close(master_);
    ::close(errors[0]);
    // login_tty puts the pty on descriptors 0, 1 and 2, so the pipe must replace standard error
    // after it, not before.
    if (::login_tty(tty_) != 0) ::_exit(126);
    ::dup2(errors[1], STDERR_FILENO);
    ::close(errors[1]);
    ::setenv("TERM", "xterm-256color", 1);
    // Set after the default TERM and with overwriting on, so a TERM in the environment wins.
    for (const auto& [name, value] : setup.environment) ::setenv(name.c_str(), value.c_str(), 1);
    // An ignored signal stays ignored across exec.
    if (setup.hangupIgnored) std::signal(SIGHUP, SIG_IGN);
    if (setup.addressSpace) {
      const rlimit limit{*setup.addressSpace, *setup.addressSpace};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    std::vector<char*> argv = {const_cast<char*>(VARDEX_BINARY)};
    for (const std::string& argument : setup.arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(VARDEX_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(errors[1]);
  // With the parent's write end closed, this pipe reaches its end once no process holds the other
  // one; WaitForEnd counts on that.
  errorPipe_ = errors[0];
}

PtyProgram::~PtyProgram() {
  // Once the child is reaped its id may belong to another process, and a kill of -1 would signal
  // everything the test may signal.
  if (!ended_ && child_ > 0) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  ::close(tty_);
  if (errorPipe_ >= 0) ::close(errorPipe_);
}

void PtyProgram::Hangup() {
  ::close(master_);
  // Keeps the destructor from closing it twice, and makes poll in Pump pass over it.
  master_ = -1;
}

void PtyProgram::Type(std::string_view bytes) const {
  // A write may take only part of the bytes. An error, as after Hangup, drops the rest silently.
  while (!bytes.empty()) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void PtyProgram::Resize(unsigned short rows, unsigned short columns) const {
  winsize size{};
  size.ws_row = rows;
  size.ws_col = columns;
  ::ioctl(master_, TIOCSWINSZ, &size);
}

termios PtyProgram::Modes() const {
  termios modes{};
  ::tcgetattr(tty_, &modes);
  return modes;
}

// Makes at most one read from each descriptor, so callers loop. Poll skips a descriptor of -1,
// leaving its revents 0.
void PtyProgram::Pump(std::chrono::milliseconds timeout) {
  pollfd ready[2] = {{master_, POLLIN, 0}, {errorPipe_, POLLIN, 0}};
  if (::poll(ready, 2, static_cast<int>(timeout.count())) <= 0) return;
  char chunk[65536];
  if (ready[0].revents != 0) {
    const ssize_t got = ::read(master_, chunk, sizeof chunk);
    if (got > 0) output_.append(chunk, static_cast<size_t>(got));
  }
  // Any event counts, not just POLLIN: the end of a pipe can come as POLLHUP alone. Closing it at
  // its end stops poll from returning at once forever after.
  if (ready[1].revents != 0) {
    const ssize_t got = ::read(errorPipe_, chunk, sizeof chunk);
    if (got > 0) {
      errors_.append(chunk, static_cast<size_t>(got));
    } else {
      ::close(errorPipe_);
      errorPipe_ = -1;
    }
  }
}

void PtyProgram::ReadUntil(std::chrono::steady_clock::time_point until) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    // Less than a millisecond left rounds to 0 and ends the wait; a negative timeout would make
    // poll wait without limit.
    if (left.count() <= 0) return;
    Pump(left);
  }
}

bool PtyProgram::WaitForOutput(std::string_view text, size_t from,
                               std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Searched again from the same offset after each read, so text split between two reads is
    // found. Checked before the clock, so text already read succeeds even with a timeout of 0.
    if (output_.size() > from && output_.find(text, from) != std::string::npos) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    Pump(left);
  }
}

std::optional<int> PtyProgram::WaitForEnd(std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) == child_) {
      // waitpid has reaped the child, so the destructor must not signal that id.
      ended_ = true;
      // What it wrote last: the pty keeps it after the end; the pipe reads to its end.
      for (size_t before = SIZE_MAX; before != output_.size() + errors_.size();) {
        // One Pump may leave output behind; it is repeated until a pass adds nothing.
        before = output_.size() + errors_.size();
        Pump(std::chrono::milliseconds(0));
      }
      while (errorPipe_ >= 0) Pump(std::chrono::milliseconds(100));
      return status;
    }
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    // Short waits, so that the end is noticed soon even when nothing is written.
    Pump(std::chrono::milliseconds(5));
  }
}

// Sleeps where WaitForEnd pumps, so a program that fills the pty's buffer blocks in its write, and
// output_ and errors_ do not grow.
std::optional<int> PtyProgram::WaitForEndUnread(std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) == child_) {
      ended_ = true;
      return status;
    }
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    ::usleep(5000);
  }
}

// Compared by field, since the whole structs may differ in padding.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace vardex
