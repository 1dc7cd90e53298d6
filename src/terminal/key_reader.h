// Keys from an ncurses screen as PC keystrokes: the ncurses side of the key decoder. It binds
// the sequences terminals send that the terminal description leaves free and reads one key at
// a time, Alt and Esc included, on any screen that newterm made, whether on the controlling
// terminal, a pty or a pipe.
#pragma once

#include "platform/pc.h"
#include "terminal/keys.h"

// ncurses without the macro forms of its calls (clear, move, timeout, ...).
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS
#endif
#include <curses.h>

namespace vardex {

// What one read gives.
enum class KeyReadKind {
  Key,      // a keystroke
  NoKey,    // nothing pending (only when not waiting)
  Resized,  // the terminal changed its size
  Gone,     // the terminal hung up or cannot be read (only when waiting)
};

struct KeyRead {
  KeyReadKind kind = KeyReadKind::NoKey;
  KeyStroke key{};
};

class TerminalKeyReader {
 public:
  // Sets key decoding up on screen, which must be the current one (newterm leaves the screen
  // it made current) and must have been made after use_extended_names(TRUE), so that the
  // description's Ctrl-Home and Ctrl-End (kHOM5, kEND5) are known. escapeDelayMs is how long
  // a lone Esc waits for the rest of a sequence.
  TerminalKeyReader(SCREEN* screen, int escapeDelayMs);

  // The next key; when not waiting, NoKey if none is pending.
  KeyRead Read(bool wait);

 private:
  // Whether a key is waiting, which is left to be read next.
  bool KeyPutBack(bool wait);

  SCREEN* screen_;
  WINDOW* window_;
  ExtendedKeyCodes extended_;
};

}  // namespace vardex
