// How every byte and attribute of the text page is drawn, made once: a code's glyph as the
// bytes the terminal is sent, and an attribute's look. Only the terminal machine's output uses it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "terminal/colours.h"

namespace vardex {

class CellTable {
 public:
  // Glyphs in UTF-8 when utf8, else as their ASCII stand-ins; looks for depth, with colours
  // -1 (the terminal's own) on the monochrome adapter, which has none.
  CellTable(ColourDepth depth, bool utf8);

  std::string_view Glyph(uint8_t code) const {
    return {glyphs_[code].bytes.data(), glyphs_[code].length};
  }
  // An invisible look has no renditions: its cells are drawn as blanks.
  const CellLook& Look(uint8_t attribute) const { return looks_[attribute]; }

 private:
  struct GlyphBytes {
    std::array<char, 4> bytes{};
    uint8_t length = 0;
  };
  std::array<GlyphBytes, 256> glyphs_{};
  std::array<CellLook, 256> looks_{};
};

}  // namespace vardex
