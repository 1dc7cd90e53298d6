// The key decoder: the key table first, then Alt as Esc before a character or a key string
// with a character, then characters in the locale's encoding (LC_CTYPE).
#include "terminal/key_decoder.h"

#include <cwchar>

namespace vardex {

namespace {

constexpr char kEscape = '\033';
constexpr KeyStroke kEscapeKey = {0x1B, 0x01};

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
  while (start_ < bytes_.size()) {
    // Nothing waits for more any longer, so every byte decodes.
    const Step step = Decode(std::string_view(bytes_).substr(start_), true).value();
    decided_.push_back(step.key);
    start_ += step.length;
  }
}

std::optional<KeyStroke> KeyDecoder::Next() {
  if (!decided_.empty()) {
    const KeyStroke key = decided_.front();
    decided_.pop_front();
    return key;
  }
  if (start_ == bytes_.size()) return std::nullopt;
  const std::optional<Step> step = Decode(std::string_view(bytes_).substr(start_), false);
  if (!step) return std::nullopt;
  start_ += step->length;
  return step->key;
}

std::optional<KeyDecoder::Step> KeyDecoder::Decode(std::string_view bytes, bool final) const {
  const KeyMatch match = table_.Match(bytes);
  if (match.longer && !final) return std::nullopt;
  if (match.key != nullptr) return Step{match.key->key, match.key->sequence.size()};
  if (bytes[0] == kEscape) return DecodeAfterEscape(bytes, final);
  const std::optional<Character> character = DecodeCharacter(bytes, final);
  if (!character) return std::nullopt;
  return Step{character->valid ? PcKeyFor(character->value) : KeyStroke{}, character->length};
}

std::optional<KeyDecoder::Step> KeyDecoder::DecodeAfterEscape(std::string_view bytes,
                                                              bool final) const {
  // Alone, Esc may still be the start of Alt with a key.
  if (bytes.size() == 1) return final ? std::optional<Step>(Step{kEscapeKey, 1}) : std::nullopt;
  const std::string_view rest = bytes.substr(1);
  const KeyMatch match = table_.Match(rest);
  if (match.longer && !final) return std::nullopt;
  if (match.key != nullptr) {
    // A key string that stands for a key with a character (Backspace as kbs, linux's Ctrl-Z) is
    // Alt with that key; before any other key string, Esc is Esc.
    if (match.key->key.character == 0) return Step{kEscapeKey, 1};
    return Step{{0x00, match.key->key.scan}, 1 + match.key->sequence.size()};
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
