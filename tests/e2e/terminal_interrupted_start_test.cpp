// The real program ended by SIGTERM at moments spread over the first milliseconds of its start,
// on a plain pseudo-terminal with no shell to tidy up after it: whenever the signal comes, the
// terminal is left in the modes it had before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_folder.h"

namespace vardex {
namespace {

constexpr int kRuns = 150;
constexpr auto kLatest = std::chrono::microseconds(12000);  // well past the set-up

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Reads what the program writes, so that it never waits on a full terminal, until the time.
void DrainUntil(int master, std::chrono::steady_clock::time_point until) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd readable = {master, POLLIN, 0};
    if (::poll(&readable, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) return;
    char chunk[4096];
    if (::read(master, chunk, sizeof chunk) <= 0) return;
  }
}

TEST(TerminalInterruptedStart, TheModesAreThoseOfBeforeWheneverTheStartIsEnded) {
  const std::filesystem::path folder = NewTestFolder("interrupted-start");
  const std::filesystem::path file = folder / "words.txt";
  std::ofstream(file) << "some words\n";
  for (int run = 0; run < kRuns; ++run) {
    const auto delay = kLatest * run / kRuns;
    SCOPED_TRACE("SIGTERM after " + std::to_string(delay.count()) + " us");
    int master = -1;
    int tty = -1;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(::openpty(&master, &tty, nullptr, nullptr, &size), 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(tty, &before), 0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(master);
      // A session of its own, whose controlling terminal the pseudo-terminal is.
      if (::login_tty(tty) != 0) ::_exit(126);
      ::setenv("TERM", "xterm-256color", 1);
      ::execl(VARDEX_BINARY, VARDEX_BINARY, file.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(child, 0);
    DrainUntil(master, start + delay);
    ::kill(child, SIGTERM);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
      DrainUntil(master, std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    termios after{};
    ASSERT_EQ(::tcgetattr(tty, &after), 0);
    EXPECT_TRUE(SameModes(before, after));
    ::close(master);
    ::close(tty);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vardex
