// What a PC keyboard would have delivered for a key that ncurses decoded: a pure mapping from
// get_wch's key codes and wide characters to keystrokes, kept apart from the terminal so that
// a table of inputs can test it.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace vardex {

// One result of get_wch: a key code (function, cursor and editing keys) or a typed character.
struct TerminalInput {
  bool keyCode = false;
  uint32_t value = 0;
};

// Key codes that the terminal description defines at run time (extended capabilities), 0 when
// the terminal has none.
struct ExtendedKeyCodes {
  int ctrlHome = 0;
  int ctrlEnd = 0;
};

// The keystroke for an input: a character key carries its PC code and the scan code of the key
// that types it; a key the PC keyboard does not have, or a character the PC character set
// lacks, is a key without character and scan code (the viewer refuses it with a beep).
KeyStroke PcKeyFor(TerminalInput input, const ExtendedKeyCodes& extended);

}  // namespace vardex
