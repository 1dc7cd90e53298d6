// Keys from the terminal as PC keystrokes: what is pending is read with one read(2) into the
// key decoder, which decodes it against the terminal description's key strings; the reader
// also learns of changes of the terminal's size (SIGWINCH).
#pragma once

#include "pc/pc.h"
#include "terminal/keys/key_decoder.h"
#include "terminal/signals.h"

namespace vardex {

// How long bytes that may start a longer key wait for the rest, in milliseconds, for a setting
// of ESCDELAY (nullptr where it is not set): 25 unless it is a number, at most 10000.
int EscapeDelayMs(const char* setting);

// What one read gives.
enum class KeyReadKind {
  Key,      // a keystroke
  Mouse,    // a notch of the wheel or a click
  NoKey,    // nothing pending (only when not waiting)
  Resized,  // the terminal changed its size
  Gone,     // the terminal hung up or cannot be read (only when waiting)
};

struct KeyRead {
  KeyReadKind kind = KeyReadKind::NoKey;
  KeyStroke key{};
  MouseEvent mouse{};
};

class TerminalKeyReader {
 public:
  // Reads keys from fd under the current terminal description (with its extended names, so
  // that Ctrl-Home and Ctrl-End, kHOM5 and kEND5, are known). escapeDelayMs is how long
  // bytes that may start a longer key (a lone Esc) wait for the rest. Catches SIGWINCH until
  // destroyed, when the handler found is put back.
  TerminalKeyReader(int fd, int escapeDelayMs);
  ~TerminalKeyReader() = default;
  TerminalKeyReader(const TerminalKeyReader&) = delete;
  TerminalKeyReader& operator=(const TerminalKeyReader&) = delete;

  // The next key; when not waiting, NoKey if none is pending. Keys already read cost no system
  // call; bytes that may start a longer key wait up to the escape delay for the rest, also when
  // not waiting. After a SIGWINCH, Resized once, also while waiting, whenever it lands.
  KeyRead Read(bool wait);

 private:
  // How reading what is pending went.
  enum class Fill { Read, Nothing, Interrupted, Failed };
  // Waits up to timeoutMs (-1: without limit) for bytes or a change of size, then reads what
  // is there.
  Fill ReadPending(int timeoutMs);

  int fd_;
  int escapeDelayMs_;
  KeyDecoder decoder_;
  ResizeSignal resizes_;
};

}  // namespace vardex
