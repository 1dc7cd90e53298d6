// A terminal of a test's own, without a tty: the key reader under a chosen TERM, reading from a
// pipe, so that bytes written into the pipe arrive as that terminal's keys. Several may live in
// one process; each has its own key table.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_reader.h"
#include "terminal/keys/key_table.h"

namespace vardex {

// The key strings of the description of term (which must be known); the description current
// before stays current.
std::vector<DescriptionKey> DescriptionKeysOf(const std::string& term);

// The terminal types whose descriptions the system has installed and vardex can read.
std::vector<std::string> InstalledTerms();

// A key reader of fd under the description of term (which must be known).
std::unique_ptr<TerminalKeyReader> KeyReaderUnder(const std::string& term, int fd,
                                                  int escapeDelayMs);

class PipeTerminal {
 public:
  // Whether the system has a description of term.
  static bool Known(const std::string& term) {
    const std::string command = "infocmp " + term + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

  // A reader under term (which must be known). Without an escape delay, all bytes sent so far
  // are there when a key is read, and a lone Esc is Esc at once.
  explicit PipeTerminal(const std::string& term, int escapeDelayMs = 0) : term_(term) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
    readFd_ = fds[0];
    writeFd_ = fds[1];
    // Characters decode as in the UTF-8 locale the viewer runs in.
    std::setlocale(LC_ALL, "C.UTF-8");
    reader_ = KeyReaderUnder(term, readFd_, escapeDelayMs);
  }
  ~PipeTerminal() {
    reader_.reset();
    Hangup();
    ::close(readFd_);
  }
  PipeTerminal(const PipeTerminal&) = delete;
  PipeTerminal& operator=(const PipeTerminal&) = delete;
  const std::string& Term() const { return term_; }

  // Bytes as the terminal sends them; at most what the pipe holds (64 KiB).
  void Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(writeFd_, bytes.data(), bytes.size());
      if (written <= 0) std::abort();
      bytes.remove_prefix(static_cast<size_t>(written));
    }
  }
  // The terminal goes away: reads find the end of the pipe.
  void Hangup() {
    if (writeFd_ >= 0) ::close(writeFd_);
    writeFd_ = -1;
  }

  KeyRead Read(bool wait) { return reader_->Read(wait); }
  // The keys of everything sent so far.
  std::vector<KeyStroke> Keys() {
    std::vector<KeyStroke> keys;
    for (KeyRead read = Read(false); read.kind == KeyReadKind::Key; read = Read(false)) {
      keys.push_back(read.key);
    }
    return keys;
  }
  // Whether every byte sent has been read.
  bool Drained() const {
    pollfd input = {readFd_, POLLIN, 0};
    return ::poll(&input, 1, 0) == 0;
  }

 private:
  std::string term_;
  int readFd_ = -1;
  int writeFd_ = -1;
  std::unique_ptr<TerminalKeyReader> reader_;
};

}  // namespace vardex
