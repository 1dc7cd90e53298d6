// What a PC keyboard would have delivered for a key that ncurses decoded: a pure mapping from
// get_wch's key codes and wide characters to keystrokes, kept apart from the terminal so that
// a table of inputs can test it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Alt with a character key, which terminals send as Esc followed by the character: on the PC
// such a key has no character, only the scan code of the key (the viewer refuses it).
KeyStroke PcAltKeyFor(uint32_t character);

// A key as a terminal sends it, and the ncurses key code that stands for it.
struct KeySequence {
  std::string sequence;
  int code;
};

// The keys the viewer tells apart as xterm-like terminals send them, and tmux whatever TERM
// says inside it, with the rxvt and Linux console forms of some. The terminal machine binds
// those that its terminal description leaves free or gives a code of no PC key, so that a TERM
// naming an older terminal (screen, vt100, linux) still gets F1-F10, Shift/Ctrl/Alt-F1-F10,
// the cursor keys and Ctrl-Home/Ctrl-End instead of an Esc and the rest typed into the command
// field. Ctrl-Home and Ctrl-End are left out while their codes are 0.
std::vector<KeySequence> CommonKeySequences(const ExtendedKeyCodes& extended);

}  // namespace vardex
