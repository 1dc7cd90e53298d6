// The key decoder: the key table and the grammar of sequences first, then Alt as Esc before a
// character or a whole key, then characters in the locale's encoding (LC_CTYPE).
#include "terminal/keys/key_decoder.h"

#include <cwchar>

#include "pc/pc_keys.h"
#include "terminal/keys/escape_sequence.h"

namespace vardex {

namespace {

constexpr char kEscape = '\033';
constexpr KeyStroke kEscapeKey = key::kEsc;

}  // namespace

void KeyDecoder::Add(std::string_view bytes) {
  // Decoded bytes are dropped before the buffer grows, so a long paste does not pile up.
  if (start_ == bytes_.size() || start_ > 4096) {
    bytes_.erase(0, start_);
    start_ = 0;
  }
  bytes_ += bytes;
}

void KeyDecoder::Timeout() {
  // The rest of a sequence too long has not come in time: what follows is read anew.
  droppingRest_ = false;
  while (start_ < bytes_.size()) {
    // Nothing waits for more any longer, so every byte decodes.
    const Step step = Decode(std::string_view(bytes_).substr(start_), true).value();
    if (step.key) decided_.emplace_back(*step.key);
    if (step.mouse) decided_.emplace_back(*step.mouse);
    Take(step);
  }
  droppingRest_ = false;
}

void KeyDecoder::Take(const Step& step) {
  start_ += step.length;
  droppingRest_ = step.tooLong;
  DropRest();
}

void KeyDecoder::DropRest() {
  if (!droppingRest_) return;
  bool ended = false;
  start_ += RestOfTooLong(std::string_view(bytes_).substr(start_), ended);
  droppingRest_ = !ended;
}

std::optional<TerminalInput> KeyDecoder::Next() {
  if (!decided_.empty()) {
    const TerminalInput input = decided_.front();
    decided_.pop_front();
    return input;
  }
  DropRest();
  while (start_ < bytes_.size() && !droppingRest_) {
    const std::optional<Step> step = Decode(std::string_view(bytes_).substr(start_), false);
    if (!step) return std::nullopt;
    Take(*step);
    if (step->key) return *step->key;
    if (step->mouse) return *step->mouse;
  }
  return std::nullopt;
}

std::optional<KeyDecoder::Step> KeyDecoder::Decode(std::string_view bytes, bool final) const {
  const Sequence sequence = DecodeSequence(bytes, final);
  switch (sequence.kind) {
    case Sequence::Kind::Waits:
      return std::nullopt;
    case Sequence::Kind::Found:
      return sequence.step;
    case Sequence::Kind::None:
      break;
  }
  if (bytes[0] == kEscape) return DecodeAfterEscape(bytes, final);
  const std::optional<Character> character = DecodeCharacter(bytes, final);
  if (!character) return std::nullopt;
  return Step{character->valid ? PcKeyFor(character->value) : KeyStroke{}, character->length};
}

KeyDecoder::Sequence KeyDecoder::DecodeSequence(std::string_view bytes, bool final) const {
  using Kind = SequenceScan::Kind;
  const KeyMatch match = table_.Match(bytes);
  if (match.longer && !final) return {Sequence::Kind::Waits};
  const size_t tableLength = match.key != nullptr ? match.key->sequence.size() : 0;
  const Sequence tableKey = match.key != nullptr
                                ? Sequence{Sequence::Kind::Found, {match.key->key, tableLength}}
                                : Sequence{};
  const SequenceScan scan = ScanEscapeSequence(bytes);
  if (scan.kind == Kind::None) return tableKey;
  // The description's string wins where it reaches the sequence's final byte, or as far as
  // the sequence has come: c100's Shift-Down, ESC [, gives way to a longer sequence.
  const size_t reach = scan.head != 0 ? scan.head : scan.length;
  if (match.key != nullptr && tableLength >= reach) return tableKey;
  const Sequence refused = {Sequence::Kind::Found, {KeyStroke{}, scan.length}};
  switch (scan.kind) {
    case Kind::Incomplete:
      if (!final) return {Sequence::Kind::Waits};
      // Cut short for good: one key, never typed characters. Esc, ESC [ and ESC O alone are
      // Esc, Alt-[ and Alt-O as before.
      return scan.length > 2 ? refused : tableKey;
    case Kind::Cut:
      return refused;
    case Kind::TooLong:
      return {Sequence::Kind::Found, {KeyStroke{}, scan.length, true}};
    case Kind::Complete:
      if (const std::optional<MouseEvent> mouse = MouseEventOf(scan.sequence)) {
        return {Sequence::Kind::Found, {std::nullopt, scan.length, false, mouse}};
      }
      return {Sequence::Kind::Found, {PcKeyForSequence(scan.sequence), scan.length}};
    case Kind::None:
      break;
  }
  return tableKey;
}

std::optional<KeyDecoder::Step> KeyDecoder::DecodeAfterEscape(std::string_view bytes,
                                                              bool final) const {
  // Alone, Esc may still be the start of Alt with a key.
  if (bytes.size() == 1) return final ? std::optional<Step>(Step{kEscapeKey, 1}) : std::nullopt;
  const std::string_view rest = bytes.substr(1);
  const Sequence sequence = DecodeSequence(rest, final);
  switch (sequence.kind) {
    case Sequence::Kind::Waits:
      return std::nullopt;
    case Sequence::Kind::Found:
      // Esc at once before a whole key is Alt with that key; before a report it is Esc, and the
      // report is dropped on its own.
      if (!sequence.step.key) return Step{kEscapeKey, 1};
      return Step{PcKeyWithAlt(*sequence.step.key), 1 + sequence.step.length,
                  sequence.step.tooLong};
    case Sequence::Kind::None:
      break;
  }
  const std::optional<Character> character = DecodeCharacter(rest, final);
  if (!character) return std::nullopt;
  if (!character->valid) return Step{kEscapeKey, 1};
  return Step{PcAltKeyFor(character->value), 1 + character->length};
}

std::optional<KeyDecoder::Character> KeyDecoder::DecodeCharacter(std::string_view bytes,
                                                                 bool final) {
  std::mbstate_t state{};
  wchar_t value = 0;
  const size_t length = std::mbrtowc(&value, bytes.data(), bytes.size(), &state);
  // The start of a character whose rest has not come: after the delay, one key without code.
  if (length == static_cast<size_t>(-2)) {
    if (!final) return std::nullopt;
    return Character{false, 0, bytes.size()};
  }
  // A byte that starts no character is one key without code; what follows it is read anew.
  if (length == static_cast<size_t>(-1)) return Character{false, 0, 1};
  return Character{true, static_cast<char32_t>(value), length == 0 ? 1 : length};
}

}  // namespace vardex
