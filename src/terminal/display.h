// The terminal machine's screen and keyboard: the controlling terminal, driven from its
// terminfo description, which shows the text page and gives keys back as PC keystrokes. Only the
// terminal machine uses it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "terminal/colours.h"
#include "terminal/page_writer.h"
#include "terminal/terminal_pc.h"

namespace vardex {

class TerminalKeyReader;

// The controlling terminal, set up in the program's modes: each update sends in one write the
// cells that changed since the last, and keys come back as PC keystrokes.
class TerminalPc::Display {
 public:
  explicit Display(const TextPage& page);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  ColourDepth Depth() const { return depth_; }
  // What stood in for the terminal type, for standard error once the screen is given back;
  // empty when the type's own description is drawn with.
  const std::string& Note() const { return note_; }
  void Update();
  // The next key; without waiting, nullopt when none is pending. Waiting, nullopt means the
  // terminal has gone away.
  std::optional<KeyStroke> NextKey(bool wait);
  void Bell();

 private:
  TerminalSize ReadSize() const;
  // All of bytes in one write, as far as the terminal takes them: a terminal that has gone
  // away is found by the next read of a key.
  void Send(const std::string& bytes) const;

  const TextPage& page_;
  int fd_ = -1;
  ColourDepth depth_ = ColourDepth::Monochrome;
  std::unique_ptr<PageWriter> writer_;
  std::unique_ptr<TerminalKeyReader> keys_;
  TerminalSize size_;
  std::string pending_;  // the set-up's strings, sent with the first update
  std::string update_;   // the bytes of one update, its room kept from one to the next
  std::string note_;
};

// Says on standard error why there is no terminal to run on and ends the program with status 1.
[[noreturn]] void NoTerminal(const char* reason);

}  // namespace vardex
