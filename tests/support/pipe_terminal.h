// A terminal of a test's own, without a tty: an ncurses screen under a chosen TERM that reads
// its keys from a pipe, so that bytes written into the pipe arrive as that terminal's keys.
// Several may live in one process; each read makes its own screen the current one.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_reader.h"

namespace vardex {

class PipeTerminal {
 public:
  // Whether the system has a description of term.
  static bool Known(const std::string& term) {
    const std::string command = "infocmp " + term + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

  // A screen under term (which must be known). All bytes sent so far are there when a key is
  // read, so no escape delay is needed to tell a lone Esc from a sequence.
  explicit PipeTerminal(const std::string& term, int escapeDelayMs = 0) : term_(term) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
    input_ = ::fdopen(fds[0], "r");
    writeFd_ = fds[1];
    output_ = std::fopen("/dev/null", "w");
    // Characters decode as in the UTF-8 locale the viewer runs in.
    std::setlocale(LC_ALL, "C.UTF-8");
    use_extended_names(TRUE);
    screen_ = newterm(term.c_str(), output_, input_);
    if (screen_ == nullptr) std::abort();
    reader_ = std::make_unique<TerminalKeyReader>(screen_, escapeDelayMs);
  }
  ~PipeTerminal() {
    set_term(screen_);
    endwin();
    delscreen(screen_);
    Hangup();
    std::fclose(input_);
    std::fclose(output_);
  }
  PipeTerminal(const PipeTerminal&) = delete;
  const std::string& Term() const { return term_; }
  PipeTerminal& operator=(const PipeTerminal&) = delete;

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

  KeyRead Read(bool wait) {
    set_term(screen_);
    return reader_->Read(wait);
  }
  // The keys of everything sent so far.
  std::vector<KeyStroke> Keys() {
    std::vector<KeyStroke> keys;
    for (KeyRead read = Read(false); read.kind == KeyReadKind::Key; read = Read(false)) {
      keys.push_back(read.key);
    }
    flushinp_sp(screen_);
    return keys;
  }
  // Whether every byte sent has been read.
  bool Drained() const {
    pollfd input = {::fileno(input_), POLLIN, 0};
    return ::poll(&input, 1, 0) == 0;
  }

 private:
  std::string term_;
  FILE* input_ = nullptr;
  FILE* output_ = nullptr;
  int writeFd_ = -1;
  SCREEN* screen_ = nullptr;
  std::unique_ptr<TerminalKeyReader> reader_;
};

}  // namespace vardex
