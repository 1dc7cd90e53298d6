// The key table, kept sorted by its byte strings so that a lookup is a few binary searches, and
// skipped at once for a typed character that starts no key string.
#include "terminal/keys/key_table.h"

#include <algorithm>

#include "terminal/keys/escape_sequence.h"
#include "terminal/keys/sequence_keys.h"

namespace vardex {

namespace {

bool BySequence(const KeySequence& key, std::string_view sequence) {
  return key.sequence < sequence;
}

}  // namespace

KeyTable::KeyTable(const std::vector<DescriptionKey>& description) {
  for (const DescriptionKey& key : description) {
    // kmous is no key but the start of the mouse's reports, which the decoder reads whole.
    if (key.name == "kmous") continue;
    Bind(key.sequence, PcKeyForCapability(key.name), !key.extended);
  }
  // A string of a key the PC has not names no key: where the grammar reads its bytes whole as
  // a key the PC has, that key it is (st's ked is its Ctrl-End, ESC [1;5F).
  for (KeySequence& bound : keys_) {
    if (bound.key != KeyStroke{}) continue;
    const SequenceScan scan = ScanEscapeSequence(bound.sequence);
    if (scan.kind != SequenceScan::Kind::Complete || scan.length != bound.sequence.size()) continue;
    bound.key = PcKeyForSequence(scan.sequence).value_or(KeyStroke{});
  }
}

void KeyTable::Bind(const std::string& sequence, KeyStroke key, bool replace) {
  if (sequence.empty()) return;
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), sequence, BySequence);
  if (at != keys_.end() && at->sequence == sequence) {
    if (replace || at->key == KeyStroke{}) at->key = key;
    return;
  }
  keys_.insert(at, {sequence, key});
  firstBytes_.set(static_cast<unsigned char>(sequence[0]));
  longest_ = std::max(longest_, sequence.size());
}

KeyMatch KeyTable::Match(std::string_view bytes) const {
  KeyMatch match;
  if (bytes.empty() || !firstBytes_.test(static_cast<unsigned char>(bytes[0]))) return match;
  const auto from = std::lower_bound(keys_.begin(), keys_.end(), bytes, BySequence);
  for (auto at = from; at != keys_.end() && at->sequence.starts_with(bytes); ++at) {
    if (at->sequence.size() > bytes.size()) {
      match.longer = true;
      break;
    }
  }
  for (size_t length = std::min(bytes.size(), longest_); length > 0; --length) {
    const std::string_view front = bytes.substr(0, length);
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), front, BySequence);
    if (at != keys_.end() && at->sequence == front) {
      match.key = &*at;
      break;
    }
  }
  return match;
}

}  // namespace vardex
