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
  // The bindings sorted at once by their strings, those of one string in the description's
  // order, which decides between them: a standard string replaces an earlier binding, an
  // extended one only a binding to a key the PC has not.
  struct Binding {
    const std::string* sequence;
    KeyStroke key;
    bool replace;
  };
  std::vector<Binding> bindings;
  bindings.reserve(description.size());
  for (const DescriptionKey& key : description) {
    // kmous is no key but the start of the mouse's reports, which the decoder reads whole.
    if (key.name == "kmous" || key.sequence.empty()) continue;
    bindings.push_back({&key.sequence, PcKeyForCapability(key.name), !key.extended});
  }
  std::stable_sort(bindings.begin(), bindings.end(),
                   [](const Binding& a, const Binding& b) { return *a.sequence < *b.sequence; });
  keys_.reserve(bindings.size());
  for (const Binding& binding : bindings) {
    if (!keys_.empty() && keys_.back().sequence == *binding.sequence) {
      if (binding.replace || keys_.back().key == KeyStroke{}) keys_.back().key = binding.key;
      continue;
    }
    keys_.push_back({*binding.sequence, binding.key});
    firstBytes_.set(static_cast<unsigned char>((*binding.sequence)[0]));
    longest_ = std::max(longest_, binding.sequence->size());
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
