// tmux driven through its command line: every call runs the tmux client against the test's
// own server socket.
#include "support/tmux_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace vardex {

namespace {

// The same name does for every session, as each TmuxSession talks to a server of its own.
constexpr const char* kSessionName = "term";

// Runs a program with arguments (no shell) and returns what it wrote to standard output. When
// it cannot be started the output is empty and the status a failure, so that the destructor's
// clean-up can run it too.
std::string RunProgram(const std::vector<std::string>& arguments, int* status = nullptr) {
  // Set before anything can fail: the early returns leave -1, which WIFEXITED does not take for a
  // normal exit.
  if (status != nullptr) *status = -1;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "";
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return "";
  }
  if (child == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    // The pointers borrow the strings of arguments, and execvp needs the null at the end. If it
    // fails, _exit ends the child without running exit handlers or flushing buffers copied from
    // the test.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  // Read to the end before waiting: a child that fills the pipe would otherwise block while the
  // parent waits for it. The end comes only because the parent has closed its own writing end.
  std::string output;
  char chunk[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0) output.append(chunk, n);
  ::close(pipeFds[0]);
  int childStatus = 0;
  ::waitpid(child, &childStatus, 0);
  if (status != nullptr) *status = childStatus;
  return output;
}

std::string StripTrailingBlanks(const std::string& line) {
  const size_t end = line.find_last_not_of(' ');
  return end == std::string::npos ? "" : line.substr(0, end + 1);
}

// Applies one SGR sequence's parameters ("38;5;231") to a cell's style.
void ApplySgr(const std::string& parameters, StyledCell& style) {
  std::vector<int> codes;
  std::stringstream stream(parameters);
  std::string item;
  while (std::getline(stream, item, ';')) codes.push_back(item.empty() ? 0 : std::stoi(item));
  // "ESC [m" has no parameters and means 0, a reset.
  if (codes.empty()) codes.push_back(0);
  // Codes work from left to right on the style so far: "0;1;38;5;231" resets, turns bold on, then
  // sets foreground 231.
  for (size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) {
      style = {};
    } else if (code == 1) {
      style.bold = true;
    } else if (code == 22) {
      style.bold = false;
    } else if (code == 7) {
      style.reverse = true;
    } else if (code == 27) {
      style.reverse = false;
    } else if (code >= 30 && code <= 37) {
      style.foreground = code - 30;
    } else if (code >= 90 && code <= 97) {
      // The bright colours follow the first eight: 91 becomes 9.
      style.foreground = code - 90 + 8;
    } else if (code >= 40 && code <= 47) {
      style.background = code - 40;
    } else if (code >= 100 && code <= 107) {
      style.background = code - 100 + 8;
    } else if (code == 39) {
      style.foreground = -1;
    } else if (code == 49) {
      style.background = -1;
    } else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      (code == 38 ? style.foreground : style.background) = codes[i + 2];
      // Steps over the 5 and the colour number; otherwise the 7 of "38;5;7" would also turn on
      // reverse video.
      i += 2;
    }
  }
}

}  // namespace

bool TmuxSession::Available() {
  int status = 0;
  RunProgram({"sh", "-c", "command -v tmux >/dev/null"}, &status);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TmuxSession::TmuxSession(const std::string& command,
                         const std::map<std::string, std::string>& environment, PaneSize size) {
  // The process id keeps test processes apart, the counter the sessions within one process.
  static std::atomic<int> sessions{0};
  socket_ = "term-" + std::to_string(::getpid()) + "-" + std::to_string(sessions++);
  configPath_ = "/tmp/" + socket_ + ".conf";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // tmux reads it. A status line would take a row from the pane.
  std::ofstream(configPath_) << "set -g status off\n"
                                "set -g default-terminal tmux-256color\n"
                                "set -g history-limit 0\n";
  std::vector<std::string> arguments = {
      "env", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "tmux", "-L", socket_,
      "-f",  configPath_,    "new-session",    "-d",   "-s", kSessionName};
  arguments.insert(arguments.end(),
                   {"-x", std::to_string(size.columns), "-y", std::to_string(size.rows)});
  for (const auto& [name, value] : environment) {
    arguments.push_back("-e");
    arguments.push_back(name + "=" + value);
  }
  // Last, and as one argument: tmux hands it to a shell.
  arguments.push_back(command);
  RunProgram(arguments);
}

TmuxSession::~TmuxSession() {
  // A killed server leaves its socket behind.
  const std::string socketPath = Tmux({"display-message", "-p", "#{socket_path}"});
  // Comes after the question for the path, which only a live server can answer.
  Tmux({"kill-server"});
  // The answer ends in a newline, cut off here; it is empty if the server had already gone.
  if (!socketPath.empty()) std::remove(socketPath.substr(0, socketPath.size() - 1).c_str());
  std::remove(configPath_.c_str());
}

// The exit status is dropped, so to callers a failed command looks like one that printed nothing.
std::string TmuxSession::Tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> all = {"tmux", "-L", socket_};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return RunProgram(all);
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", kSessionName};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

void TmuxSession::Type(const std::string& text) {
  // With -l tmux looks up no key names: "Enter" arrives as five letters, where SendKeys would
  // press the key.
  Tmux({"send-keys", "-t", kSessionName, "-l", text});
}

void TmuxSession::SendBytes(const std::string& bytes) {
  std::vector<std::string> arguments = {"send-keys", "-t", kSessionName, "-H"};
  for (const char byte : bytes) {
    char hex[3];
    // Without the cast, a signed char such as E9h would be widened to a negative int and print as
    // "ffffffe9", cut to "ff".
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
    arguments.emplace_back(hex);
  }
  Tmux(arguments);
}

void TmuxSession::Resize(PaneSize size) {
  Tmux({"resize-window", "-t", kSessionName, "-x", std::to_string(size.columns), "-y",
        std::to_string(size.rows)});
}

std::string TmuxSession::Screen() const {
  std::stringstream captured(Tmux({"capture-pane", "-p", "-t", kSessionName}));
  std::string screen;
  std::string line;
  // The newline goes before each row but the first, so blank rows keep their place and none trails
  // at the end.
  for (bool first = true; std::getline(captured, line); first = false) {
    if (!first) screen += '\n';
    screen += StripTrailingBlanks(line);
  }
  return screen;
}

std::string TmuxSession::Row(int row) const {
  // tmux counts the visible rows from 0, and negative numbers reach into the history, so row must
  // be at least 1.
  const std::string number = std::to_string(row - 1);
  std::string line = Tmux({"capture-pane", "-p", "-t", kSessionName, "-S", number, "-E", number});
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return StripTrailingBlanks(line);
}

std::vector<StyledCell> TmuxSession::RowCells(int row) const {
  const std::string number = std::to_string(row - 1);
  // -e keeps the colours as escape sequences; -N keeps trailing blanks, so coloured ones at the
  // row's end become cells too.
  const std::string line =
      Tmux({"capture-pane", "-p", "-e", "-N", "-t", kSessionName, "-S", number, "-E", number});
  std::vector<StyledCell> cells;
  // Carried from cell to cell, as a sequence holds until another changes it.
  StyledCell style;
  for (size_t i = 0; i < line.size() && line[i] != '\n';) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      // Finds the letter that ends the sequence. Only 'm' changes the style; others are skipped,
      // and one without an end stops the reading with the cells found so far.
      const size_t end = line.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
      if (end == std::string::npos) break;
      if (line[end] == 'm') ApplySgr(line.substr(i + 2, end - i - 2), style);
      i = end + 1;
      continue;
    }
    // One UTF-8 character: a lead byte and its continuation bytes.
    size_t length = 1;
    // Continuation bytes have 10 as their top bits: E2 96 91 makes one cell of three bytes. A
    // double-width character is also one cell, so an index counts characters, not columns.
    while (i + length < line.size() &&
           (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80) {
      ++length;
    }
    StyledCell cell = style;
    cell.text = line.substr(i, length);
    cells.push_back(cell);
    i += length;
  }
  return cells;
}

std::string TmuxSession::Query(const std::string& format) const {
  std::string value = Tmux({"display-message", "-p", "-t", kSessionName, format});
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

bool TmuxSession::WaitFor(const std::function<bool(const std::string&)>& condition,
                          std::chrono::milliseconds timeout) {
  // The condition is tried before the clock, so even a zero timeout looks once. The steady clock
  // ignores changes to the system's time.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    lastScreen_ = Screen();
    if (condition(lastScreen_)) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool TmuxSession::WaitForText(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitFor([&](const std::string& screen) { return screen.find(text) != std::string::npos; },
                 timeout);
}

bool TmuxSession::WaitForRow(int row, const std::string& expected,
                             std::chrono::milliseconds timeout) {
  // Row takes a capture of its own, later than the one kept in lastScreen_. As it strips trailing
  // blanks, an expected text that ends in one never matches.
  return WaitFor([&](const std::string&) { return Row(row) == expected; }, timeout);
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped within single quotes, so a quote closes the word, adds \' and opens it
  // again: it's becomes 'it'\''s'. An empty text gives '', still one word.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace vardex
