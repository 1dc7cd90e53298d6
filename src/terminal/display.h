// The terminal machine's screen and keyboard: the controlling terminal under ncursesw, which
// shows the text page and gives keys back as PC keystrokes. Only the terminal machine uses it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "terminal/colours.h"
#include "terminal/terminal_pc.h"

struct screen;  // ncurses' SCREEN, opaque here

namespace vardex {

class TerminalCellTable;
class TerminalKeyReader;

// The controlling terminal under ncurses: the page is shown by sending only the cells that
// changed since the last update, and keys come back as PC keystrokes.
class TerminalPc::Display {
 public:
  explicit Display(const TextPage& page);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  ColourDepth Depth() const { return depth_; }
  void Update();
  // The next key; without waiting, nullopt when none is pending. Waiting, nullopt means the
  // terminal has gone away.
  std::optional<KeyStroke> NextKey(bool wait);
  void Bell();

 private:
  // Hands ncurses the cells of one row that changed since the last update and that the
  // terminal shows, in runs.
  void PaintChanges(int row, int columns);
  // In reverse video across the row: the terminal's size and the size the page needs.
  void ShowSizeNotice(int row, int columns);

  const TextPage& page_;
  FILE* tty_ = nullptr;
  ::screen* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::Monochrome;
  std::unique_ptr<TerminalKeyReader> keys_;
  std::unique_ptr<TerminalCellTable> cells_;
  std::array<uint8_t, kVideoPageBytes> shadow_{};
  bool shadowValid_ = false;
};

// Says on standard error why there is no terminal to run on and ends the program with status 1.
[[noreturn]] void NoTerminal(const char* reason);

}  // namespace vardex
