// The real program on a pseudo-terminal of its own, with no shell: it leads a session whose
// controlling terminal the pty is, so its process group is orphaned, as under setsid, a new
// tmux window or a terminal's -e. A test types into it, changes its size, signals it, and reads
// what it writes to the terminal, its modes and how it ended.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardex {

struct PtySetup {
  std::vector<std::string> arguments;
  // Added to the test's own; TERM is xterm-256color unless set here.
  std::map<std::string, std::string> environment;
  unsigned short rows = 25;
  unsigned short columns = 80;
  std::optional<rlim_t> addressSpace;  // a limit on its address space (RLIMIT_AS), in bytes
  bool hangupIgnored = false;          // started with SIGHUP ignored, as under nohup
};

class PtyProgram {
 public:
  explicit PtyProgram(const PtySetup& setup);
  // Kills it when it still runs.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t Id() const { return child_; }
  // Bytes as the terminal sends them for keys.
  void Type(std::string_view bytes) const;
  // The terminal goes away, as when its window closes: reads of it fail from now on.
  void Hangup();
  // The terminal changes size; the kernel tells the program by SIGWINCH.
  void Resize(unsigned short rows, unsigned short columns) const;
  // The terminal's modes now, and before the program started.
  termios Modes() const;
  const termios& ModesBefore() const { return before_; }

  // Everything it has written to the terminal so far.
  const std::string& Output() const { return output_; }
  // Reads what it writes until the time.
  void ReadUntil(std::chrono::steady_clock::time_point until);
  // Reads what it writes until text is in the output from offset from on; false when it is
  // not within the timeout.
  bool WaitForOutput(std::string_view text, size_t from = 0,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits for it to end, reading what it writes meanwhile: the status from waitpid, or none
  // when it runs on past the timeout.
  std::optional<int> WaitForEnd(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // The same, with nothing it writes read meanwhile: a terminal that takes no output.
  std::optional<int> WaitForEndUnread(std::chrono::milliseconds timeout);
  // What it wrote to standard error, a pipe of its own.
  const std::string& Errors() const { return errors_; }

 private:
  // Reads what is there, waiting up to timeout for something.
  void Pump(std::chrono::milliseconds timeout);

  int master_ = -1;
  int tty_ = -1;
  int errorPipe_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  termios before_{};
  std::string output_;
  std::string errors_;
};

// Whether modes are the same in everything a program sets.
bool SameModes(const termios& a, const termios& b);

}  // namespace vardex
