// What a complete sequence stands for when the key table does not hold it, under every
// terminal description: xterm's modified keys (CSI 1 ; m A, CSI n ; m ~, SS3 with a modifier),
// rxvt's $ ^ @ forms and Shift/Ctrl arrows, extended keys (CSI code ; m u, CSI 27 ; m ; code ~),
// the keypad in application mode, Shift-Tab (CSI Z), and the reports of the mouse, of focus and
// of pasting, which are no keys at all (what the mouse did is read apart).
#pragma once

#include <optional>

#include "pc/pc.h"
#include "terminal/keys/escape_sequence.h"

namespace vardex {

// What the mouse did, as a report in SGR's form or X10's tells it, at a cell counted from 1.
struct MouseEvent {
  enum class Kind { WheelUp, WheelDown, LeftPress };
  Kind kind = Kind::LeftPress;
  int row = 0;
  int column = 0;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// A notch of the wheel or a press of the left button; nullopt for any other report (a release,
// motion, another button) and for a sequence that is no mouse report.
std::optional<MouseEvent> MouseEventOf(const EscapeSequence& sequence);

// The PC keystroke of the sequence, as xterm-256color's description gives that key with those
// modifiers; a key without character and scan code where the PC has none (or the sequence
// names no key); nullopt for a report, which is dropped.
std::optional<KeyStroke> PcKeyForSequence(const EscapeSequence& sequence);

}  // namespace vardex
