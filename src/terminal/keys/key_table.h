// The byte strings a terminal sends for its keys, each with its PC keystroke: the key strings of
// the terminal description, looked up by the bytes that arrive. What the description does not
// name is read by the grammar of sequences.
#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"
#include "terminal/keys/keys.h"

namespace vardex {

// A key capability of a terminal description and its string.
struct DescriptionKey {
  std::string name;  // kf1, khome, kHOM5, ...
  std::string sequence;
  bool extended = false;  // a capability of the description's own, beyond terminfo's standard
};

// What bytes begin with.
struct KeyMatch {
  const KeySequence* key = nullptr;  // the longest key string they begin with, if any
  bool longer = false;               // whether they are a proper prefix of a longer key string
};

class KeyTable {
 public:
  // The description's keys, standard ones first. A standard string replaces an earlier binding
  // of the same bytes, as the terminal library binds them; an extended string fills what is
  // free and replaces only a binding to a key the PC has not: rxvt binds its Ctrl-End (kEND5)
  // to the standard kel as well. A string of a key the PC has not is what the grammar reads in
  // it, where that is a key the PC has. kmous is left out: it only starts the mouse's reports,
  // which the decoder reads by their grammar.
  explicit KeyTable(const std::vector<DescriptionKey>& description);

  KeyMatch Match(std::string_view bytes) const;

 private:
  std::vector<KeySequence> keys_;  // sorted by their sequence
  std::bitset<256> firstBytes_;    // the bytes a key string starts with
  size_t longest_ = 0;
};

}  // namespace vardex
