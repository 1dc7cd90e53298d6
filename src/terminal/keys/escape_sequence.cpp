// Reading a sequence by its grammar, byte class by byte class: parameters, then intermediates
// (CSI only), then the final byte and any payload that follows it.
#include "terminal/keys/escape_sequence.h"

#include <algorithm>

namespace vardex {

namespace {

constexpr char kEscape = '\033';

bool IsParameter(char byte) {
  return byte >= 0x30 && byte <= 0x3F;
}
bool IsIntermediate(char byte) {
  return byte >= 0x20 && byte <= 0x2F;
}
bool IsFinal(char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

// The bytes a CSI takes after its final byte: the X10 mouse report's button, column and row,
// and the letter of the Linux console's ESC [ [.
size_t PayloadLength(const EscapeSequence& sequence) {
  if (sequence.introducer != '[' || !sequence.parameters.empty() ||
      !sequence.intermediates.empty()) {
    return 0;
  }
  if (sequence.final == 'M') return 3;
  if (sequence.final == '[') return 1;
  return 0;
}

// A scan that found no complete sequence.
SequenceScan Unfinished(SequenceScan::Kind kind, size_t length, size_t head = 0) {
  SequenceScan scan;
  scan.kind = kind;
  scan.length = length;
  scan.head = head;
  return scan;
}

}  // namespace

size_t RestOfTooLong(std::string_view bytes, bool& ended) {
  size_t at = 0;
  while (at < bytes.size() && (IsParameter(bytes[at]) || IsIntermediate(bytes[at]))) ++at;
  ended = at < bytes.size();
  if (ended && IsFinal(bytes[at])) ++at;
  return at;
}

SequenceScan ScanEscapeSequence(std::string_view bytes) {
  using Kind = SequenceScan::Kind;
  if (bytes.empty() || bytes[0] != kEscape) return {};
  if (bytes.size() == 1) return Unfinished(Kind::Incomplete, 1);
  const char introducer = bytes[1];
  if (introducer != '[' && introducer != 'O') return {};
  const bool csi = introducer == '[';
  const size_t end = std::min(bytes.size(), kLongestSequence);
  // What has come so far is all of the sequence, unless it has grown too long.
  const auto ranOut = [&](size_t at) {
    return Unfinished(at == bytes.size() ? Kind::Incomplete : Kind::TooLong, at);
  };

  size_t at = 2;
  while (at < end && IsParameter(bytes[at])) ++at;
  const size_t parametersEnd = at;
  // rxvt's Shift keys put $ where other keys have their final byte.
  const bool dollar = csi && at < end && bytes[at] == '$';
  if (!dollar) {
    while (csi && at < end && IsIntermediate(bytes[at])) ++at;
  }
  if (at == end) return ranOut(at);
  if (!dollar && !IsFinal(bytes[at])) {
    // Right after ESC [ or ESC O, such a byte makes no sequence at all (Alt-[ and what follows).
    if (at == 2) return {};
    return Unfinished(Kind::Cut, at);
  }

  EscapeSequence sequence;
  sequence.introducer = introducer;
  sequence.parameters = bytes.substr(2, parametersEnd - 2);
  sequence.intermediates = bytes.substr(parametersEnd, at - parametersEnd);
  sequence.final = bytes[at];
  const size_t head = at + 1;
  const size_t payload = PayloadLength(sequence);
  if (bytes.size() < head + payload) return Unfinished(Kind::Incomplete, bytes.size(), head);
  // The console's letter is a final byte; another ends ESC [ [ before it.
  if (payload != 0 && sequence.final == '[' && !IsFinal(bytes[head])) {
    return Unfinished(Kind::Cut, head);
  }
  sequence.payload = bytes.substr(head, payload);
  return {Kind::Complete, head + payload, head, sequence};
}

}  // namespace vardex
