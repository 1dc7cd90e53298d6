// The grammar of the sequences terminals send for keys and reports, so that one the key table
// does not hold is still read whole: CSI (ESC [, parameter bytes 30h-3Fh, intermediate bytes
// 20h-2Fh, a final byte 40h-7Eh) and SS3 (ESC O, parameter bytes, a final byte), with the forms
// that go beyond it: rxvt ends its Shift keys with $ after the parameters, an X10 mouse report
// carries three bytes after ESC [ M, and the Linux console sends F1-F5 as ESC [ [ and a letter.
#pragma once

#include <cstddef>
#include <string_view>

namespace vardex {

// A complete sequence, its parts viewing the bytes it was read from.
struct EscapeSequence {
  char introducer = 0;  // '[' for CSI, 'O' for SS3
  std::string_view parameters;
  std::string_view intermediates;
  char final = 0;            // '$' for rxvt's Shift keys
  std::string_view payload;  // the bytes after the final byte (X10 mouse, the console's letter)
};

struct SequenceScan {
  enum class Kind {
    None,        // the bytes start no sequence
    Incomplete,  // all the bytes so far belong to one; more may complete it
    Complete,
    Cut,  // a byte that cannot go on with it ends it early, at length
    // It has grown to kLongestSequence without its final byte: the bytes that follow, up to its
    // final byte or a byte that cannot be in it, are still its own.
    TooLong,
  };
  Kind kind = Kind::None;
  size_t length = 0;  // the bytes it takes (Incomplete: all of them)
  size_t head = 0;    // the bytes up to its final byte, once that has come (0 before)
  EscapeSequence sequence;
};

// Sequences longer than this are cut there, and the rest of them dropped as it comes: nothing a
// terminal sends for a key or report is near it, and a flood of parameter bytes is not held
// without end.
constexpr size_t kLongestSequence = 128;

// The sequence at the start of bytes.
SequenceScan ScanEscapeSequence(std::string_view bytes);

// How many bytes at the start of bytes are the rest of a sequence that was too long: its
// parameter and intermediate bytes and its final byte. ended tells whether its end has come
// (the final byte, or a byte that cannot be in it, which is not counted).
size_t RestOfTooLong(std::string_view bytes, bool& ended);

}  // namespace vardex
