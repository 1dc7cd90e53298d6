// Bytes from a terminal to PC keystrokes, without the terminal: bytes go in as they are read,
// keys come out as soon as they are complete, and what waits for the rest of a key is decided
// when the escape delay has passed without it. Reports of focus and of pasting give no key at
// all; those of the mouse give what the mouse did, where it is something the machine uses.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "pc/pc.h"
#include "terminal/keys/key_table.h"
#include "terminal/keys/sequence_keys.h"

namespace vardex {

// What the terminal sent: a key, or what the mouse did.
using TerminalInput = std::variant<KeyStroke, MouseEvent>;

class KeyDecoder {
 public:
  explicit KeyDecoder(KeyTable table) : table_(std::move(table)) {}

  // Bytes as the terminal sent them.
  void Add(std::string_view bytes);
  // The escape delay has passed: bytes that wait for the rest of a key are keys as they stand
  // (a lone Esc is Esc).
  void Timeout();
  // The next complete key or mouse event; nullopt when no bytes are left or they wait for more.
  std::optional<TerminalInput> Next();
  // Whether bytes wait for the rest of a key (true only once Next has found no complete key).
  bool Waiting() const { return decided_.empty() && (start_ < bytes_.size() || droppingRest_); }

 private:
  // A key, or a report that is none (nullopt), and how many bytes it takes.
  struct Step {
    std::optional<KeyStroke> key;
    size_t length;
    bool tooLong = false;  // a sequence cut at its longest: the bytes of its rest follow
    std::optional<MouseEvent> mouse = std::nullopt;  // a report of the mouse that tells of it
  };
  // What a key string or a sequence at the front of bytes gives.
  struct Sequence {
    enum class Kind {
      None,   // the bytes start neither
      Waits,  // more bytes could make it another, and may still come
      Found,
    };
    Kind kind = Kind::None;
    Step step{};
  };
  // A character in the locale's encoding, or bytes that are none (not valid).
  struct Character {
    bool valid;
    char32_t value;
    size_t length;
  };
  // The key at the front of bytes (not empty); nullopt when more bytes could make it another
  // key and, not final, the rest may still come.
  std::optional<Step> Decode(std::string_view bytes, bool final) const;
  // A key string of the table or, where the table holds none that reaches as far, a sequence
  // read by its grammar.
  Sequence DecodeSequence(std::string_view bytes, bool final) const;
  // The same as Decode for bytes that start with Esc and no sequence: Esc, or Alt with a key.
  std::optional<Step> DecodeAfterEscape(std::string_view bytes, bool final) const;
  static std::optional<Character> DecodeCharacter(std::string_view bytes, bool final);
  // Takes a step's bytes; after a sequence cut at its longest, the rest of it as it comes.
  void Take(const Step& step);
  void DropRest();

  KeyTable table_;
  std::string bytes_;
  size_t start_ = 0;           // the first byte not yet decoded
  bool droppingRest_ = false;  // the rest of a sequence too long is still to come
  std::deque<TerminalInput> decided_;
};

}  // namespace vardex
