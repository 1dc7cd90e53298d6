// One run of a full-screen program on a pseudo-terminal of its own (80x25 unless -s says
// otherwise), for bench/side_by_side.sh: times its first screen and its answer to each key (each
// answer ends with the last byte before a quiet spell, which is not counted), and reports the
// bytes of each answer and the program's peak resident memory.
//   vardex_pty_run [-i IDLE_MS] [-s COLUMNSxROWS] [-w TEXT] [-k NAME=KEYS]... -q KEYS --
//                  PROGRAM [ARGUMENT]...
// -w waits for TEXT in the output before the first screen may end (for programs that pause
// while they load); the keys of -k are written in one write(2) each, in order; -q ends the
// program. Output, one figure a line:
//   first MS BYTES / key NAME MS BYTES / quit MS BYTES / status N / maxrss_kb N
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned short kRows = 25;
constexpr unsigned short kColumns = 80;
// Long enough for a program that reads a whole large file before its first screen.
constexpr std::chrono::seconds kLongestWait{120};

struct Key {
  std::string name;
  std::string bytes;
};

struct Plan {
  std::chrono::milliseconds idle{40};
  unsigned short rows = kRows;
  unsigned short columns = kColumns;
  std::string firstText;
  std::vector<Key> keys;
  std::string quit;
  std::vector<char*> command;
};

struct Answer {
  Clock::duration time{};
  std::size_t bytes = 0;
  bool ended = false;  // the program closed the terminal
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "vardex_pty_run: %s\n", message.c_str());
  std::exit(2);
}

std::optional<Plan> ReadPlan(int argc, char** argv) {
  Plan plan;
  int option = 0;
  while ((option = ::getopt(argc, argv, "+i:s:w:k:q:")) != -1) {
    const std::string_view value = optarg != nullptr ? optarg : "";
    switch (option) {
      case 'i':
        plan.idle = std::chrono::milliseconds(std::atoi(optarg));
        break;
      case 's': {
        unsigned columns = 0;
        unsigned rows = 0;
        if (std::sscanf(optarg, "%ux%u", &columns, &rows) != 2 || columns == 0 || rows == 0 ||
            columns > USHRT_MAX || rows > USHRT_MAX) {
          return std::nullopt;
        }
        plan.columns = static_cast<unsigned short>(columns);
        plan.rows = static_cast<unsigned short>(rows);
        break;
      }
      case 'w':
        plan.firstText = value;
        break;
      case 'k': {
        const auto equals = value.find('=');
        if (equals == std::string_view::npos || equals == 0) return std::nullopt;
        plan.keys.push_back(
            {std::string(value.substr(0, equals)), std::string(value.substr(equals + 1))});
        break;
      }
      case 'q':
        plan.quit = value;
        break;
      default:
        return std::nullopt;
    }
  }
  if (optind >= argc || plan.quit.empty() || plan.idle.count() <= 0) return std::nullopt;
  plan.command.assign(argv + optind, argv + argc);
  plan.command.push_back(nullptr);
  return plan;
}

// Reads what the program writes from `start` on, until `text` has come (when given) and then
// nothing more for `idle`, or until the program closes the terminal.
Answer ReadAnswer(int master, Clock::time_point start, std::chrono::milliseconds idle,
                  std::string_view text = {}) {
  Answer answer;
  Clock::time_point last = start;
  bool textSeen = text.empty();
  std::string tail;  // the end of the output so far, where `text` may begin
  char buffer[65536];
  for (;;) {
    const Clock::time_point now = Clock::now();
    const auto wait = textSeen ? idle - (now - last) : kLongestWait - (now - start);
    if (wait <= Clock::duration::zero()) {
      if (!textSeen) Fail("the program never showed: " + std::string(text));
      break;
    }
    pollfd ready{master, POLLIN, 0};
    const int waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
    const int polled = ::poll(&ready, 1, waitMs);
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) Fail("poll failed");
    if (polled == 0) continue;
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {  // EIO once the program has closed its side
      answer.ended = true;
      break;
    }
    last = Clock::now();
    answer.bytes += static_cast<std::size_t>(got);
    if (!textSeen) {
      tail.append(buffer, static_cast<std::size_t>(got));
      textSeen = tail.find(text) != std::string::npos;
      if (tail.size() > text.size()) tail.erase(0, tail.size() - text.size());
    }
  }
  answer.time = last - start;
  return answer;
}

double Milliseconds(Clock::duration time) {
  return std::chrono::duration<double, std::milli>(time).count();
}

void WriteAll(int master, std::string_view bytes) {
  if (::write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    Fail("a key could not be written in one piece");
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Plan> plan = ReadPlan(argc, argv);
  if (!plan) {
    std::fprintf(
        stderr,
        "usage: vardex_pty_run [-i IDLE_MS] [-s COLUMNSxROWS] [-w TEXT] [-k NAME=KEYS]... -q "
        "KEYS -- "
        "PROGRAM [ARGUMENT]...\n");
    return 2;
  }
  winsize size{plan->rows, plan->columns, 0, 0};
  int master = -1;
  const Clock::time_point start = Clock::now();
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) Fail("forkpty failed");
  if (child == 0) {
    ::execvp(plan->command[0], plan->command.data());
    std::perror(plan->command[0]);
    ::_exit(127);
  }

  const Answer first = ReadAnswer(master, start, plan->idle, plan->firstText);
  std::printf("first %.3f %zu\n", Milliseconds(first.time), first.bytes);
  bool ended = first.ended;
  for (const Key& key : plan->keys) {
    if (ended) break;
    const Clock::time_point sent = Clock::now();
    WriteAll(master, key.bytes);
    const Answer answer = ReadAnswer(master, sent, plan->idle);
    std::printf("key %s %.3f %zu\n", key.name.c_str(), Milliseconds(answer.time), answer.bytes);
    ended = answer.ended;
  }
  if (!ended) {
    const Clock::time_point sent = Clock::now();
    WriteAll(master, plan->quit);
    const Answer answer = ReadAnswer(master, sent, std::chrono::seconds(10));
    std::printf("quit %.3f %zu\n", Milliseconds(answer.time), answer.bytes);
    ended = answer.ended;
  }
  if (!ended) ::kill(child, SIGKILL);

  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) Fail("wait4 failed");
  ::close(master);
  std::printf("status %d\nmaxrss_kb %ld\n",
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), usage.ru_maxrss);
  return ended ? 0 : 1;
}
