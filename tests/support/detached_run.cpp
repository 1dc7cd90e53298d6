// The detached run: fork, a new session, the pipes, exec; the parent feeds standard input and
// reads both outputs at once, so that neither pipe can fill up and stall the program.
#include "support/detached_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace vardex {

// The child redirects its descriptors, applies the environment and the file size limit, and
// changes user last, just before exec. In the parent a second thread writes the input, which
// leaves the loop below free to drain both outputs meanwhile. That loop ends when both have
// reached their end; then the thread is joined and the child is waited for, which gives the
// status.
DetachedOutcome RunDetached(const std::vector<std::string>& arguments, const DetachedSetup& setup) {
  int out[2];
  int err[2];
  int in[2] = {-1, -1};
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  if (setup.input && ::pipe(in) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    if (setup.input) {
      ::dup2(in[0], STDIN_FILENO);
      ::close(in[1]);
    } else {
      // Opened before the change of user, so the test's own rights decide whether the file can be
      // read.
      const char* path = setup.inputPath.empty() ? "/dev/null" : setup.inputPath.c_str();
      ::dup2(::open(path, O_RDONLY), STDIN_FILENO);
    }
    for (const auto& [name, value] : setup.environment) ::setenv(name.c_str(), value.c_str(), 1);
    if (setup.fileSizeLimit) {
      const rlimit limit{static_cast<rlim_t>(*setup.fileSizeLimit),
                         static_cast<rlim_t>(*setup.fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      // Passing the limit raises SIGXFSZ, which by default would end the program; while it is
      // ignored the write fails instead, and exec keeps it ignored.
      std::signal(SIGXFSZ, SIG_IGN);
    }
    if (setup.user) {
      // Groups and gid go before uid, since after setuid the process may no longer change them.
      if (::setgroups(0, nullptr) != 0 || ::setgid(setup.user->gid) != 0 ||
          ::setuid(setup.user->uid) != 0) {
        ::_exit(126);
      }
    }
    std::vector<char*> argv = {const_cast<char*>(VARDEX_BINARY)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(VARDEX_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  std::thread feeder;
  if (setup.input) {
    ::close(in[0]);
    feeder = std::thread([&setup, fd = in[1], child] {
      // A program that stops reading makes the write fail here rather than end the tests.
      sigset_t pipeSignal;
      sigemptyset(&pipeSignal);
      sigaddset(&pipeSignal, SIGPIPE);
      ::pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
      for (size_t at = 0; at < setup.input->size();) {
        const ssize_t n = ::write(fd, setup.input->data() + at, setup.input->size() - at);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
      if (setup.signal) {
        int waiting = 1;
        // FIONREAD gives the bytes still unread in the pipe; at 0 the signal goes out, before the
        // close lets the program see the end of its input.
        while (::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(child, *setup.signal);
      }
      ::close(fd);
    });
  }
  DetachedOutcome outcome;
  pollfd reading[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&outcome.out, &outcome.err};
  for (int open = 2; open > 0;) {
    if (::poll(reading, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      // A hangup without data also sets revents; read then returns 0 and the stream is closed
      // below.
      if (reading[i].fd < 0 || reading[i].revents == 0) continue;
      char chunk[4096];
      const ssize_t n = ::read(reading[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        texts[i]->append(chunk, static_cast<size_t>(n));
        continue;
      }
      ::close(reading[i].fd);
      // poll skips negative descriptors, so the other stream can go on alone.
      reading[i].fd = -1;
      --open;
    }
  }
  if (feeder.joinable()) feeder.join();
  int status = 0;
  ::waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

std::optional<DetachedSetup::User> UnprivilegedUser() {
  if (::geteuid() != 0) return std::nullopt;
  const passwd* nobody = ::getpwnam("nobody");
  // An entry with uid 0 would drop no rights, so it counts as no user.
  if (nobody == nullptr || nobody->pw_uid == 0) return std::nullopt;
  return DetachedSetup::User{nobody->pw_uid, nobody->pw_gid};
}

}  // namespace vardex
