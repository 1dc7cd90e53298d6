// What a PC keyboard would have delivered for a key the terminal sent: a pure mapping from typed
// characters and from the key capabilities of a terminal description to keystrokes, kept apart
// from the terminal so that tables of inputs can test it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"

namespace vardex {

// The keystroke of a typed character: its PC code and the scan code of the key that types it. A
// character the PC character set lacks is a key without character and scan code (the viewer
// refuses it with a beep).
KeyStroke PcKeyFor(char32_t typed);

// Alt with a character key, which terminals send as Esc followed by the character: on the PC
// such a key has no character, only the scan code of the key (the viewer refuses it).
KeyStroke PcAltKeyFor(char32_t typed);

// Alt with a key that came as a whole sequence right after Esc, as rxvt and xterm's
// metaSendsEscape send it: a key with a character keeps only its scan code, F1-F10 are
// Alt-F1..F10 (and Alt-F1..F10 stay so), and Alt with any other key without a character is a key
// the PC has not, as xterm-256color's description gives Alt with them.
KeyStroke PcKeyWithAlt(KeyStroke key);

// The keystroke a key capability of a terminal description (kf1, khome, kHOM5, ...) stands
// for; a key the PC keyboard does not have (kf11, kmous, kUP5, ...) is a key without character
// and scan code. The keypad's names (ka1, kpADD, ...) and the names of grey keys with
// modifiers (kUP, kDN5, kHOM, ...) give what the grammar gives the sequences they stand for.
KeyStroke PcKeyForCapability(std::string_view name);

// A key as a terminal sends it.
struct KeySequence {
  std::string sequence;
  KeyStroke key;
};

}  // namespace vardex
