// The terminal machine's screen and keyboard: the controlling terminal under ncursesw, which
// shows the text page and gives keys back as PC keystrokes. Only the terminal machine uses it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "platform/terminal_colours.h"
#include "platform/terminal_pc.h"

struct screen;  // ncurses' SCREEN, opaque here

namespace vardex {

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
  void Paint(int row, int column, uint8_t character, uint8_t attribute);
  // In reverse video across the row: the terminal's size and the size the page needs.
  void ShowSizeNotice(int row, int columns);
  short PairFor(int foreground, int background);

  const TextPage& page_;
  FILE* tty_ = nullptr;
  ::screen* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::Monochrome;
  std::unique_ptr<TerminalKeyReader> keys_;
  std::array<wchar_t, 256> glyphs_{};
  std::array<uint8_t, kVideoPageBytes> shadow_{};
  bool shadowValid_ = false;
  std::map<int, short> pairs_;  // foreground * 256 + background -> colour pair
};

// Says on standard error why there is no terminal to run on and ends the program with status 1.
[[noreturn]] void NoTerminal(const char* reason);

}  // namespace vardex
