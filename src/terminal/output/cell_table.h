// How every byte and attribute of the text page is drawn, made once: a code's glyph as the
// bytes the terminal is sent, and an attribute's look. Only the terminal machine's output uses it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "terminal/output/colours.h"

namespace vardex {

// The bytes of one glyph, at most four (a character in UTF-8), kept in one word so that two
// glyphs compare at once.
class Glyph {
 public:
  Glyph() = default;
  explicit Glyph(std::string_view bytes);

  std::string_view Bytes() const { return {bytes_.data(), static_cast<size_t>(bytes_[kLength])}; }
  friend bool operator==(const Glyph& a, const Glyph& b) {
    return std::bit_cast<uint64_t>(a.bytes_) == std::bit_cast<uint64_t>(b.bytes_);
  }

 private:
  static constexpr size_t kLength = 7;
  std::array<char, 8> bytes_{};  // the bytes, their count last
};

class CellTable {
 public:
  // Glyphs in UTF-8 when utf8, else as their ASCII stand-ins; looks for depth, with colours
  // -1 (the terminal's own) on the monochrome adapter, which has none.
  CellTable(ColourDepth depth, bool utf8);

  // The glyph a cell shows: a blank where its attribute's look is invisible.
  Glyph GlyphOf(uint8_t code, uint8_t attribute) const {
    return invisible_[attribute] ? blank_ : glyphs_[code];
  }
  // Looks go by numbers, the same number for looks that are the same. An invisible look has no
  // renditions: its cells are drawn as blanks.
  uint16_t LookOf(uint8_t attribute) const { return lookOf_[attribute]; }
  const CellLook& Look(uint16_t number) const { return looks_[number]; }
  // The number of a look that no attribute need have, numbered on when new.
  uint16_t Number(const CellLook& look);

 private:
  std::array<Glyph, 256> glyphs_{};
  Glyph blank_;
  std::array<bool, 256> invisible_{};
  std::array<uint16_t, 256> lookOf_{};
  std::vector<CellLook> looks_;  // by number
};

}  // namespace vardex
