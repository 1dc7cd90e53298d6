// The glyphs and looks of the text page's cells as the terminal machine sends them.
#include "terminal/output/cell_table.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <tuple>

#include "pc/cp437.h"

namespace vardex {

namespace {

auto Fields(const CellLook& look) {
  return std::tie(look.foreground, look.background, look.bold, look.underline, look.reverse,
                  look.blink, look.invisible);
}

}  // namespace

Glyph::Glyph(std::string_view bytes) {
  bytes_[kLength] = static_cast<char>(bytes.copy(bytes_.data(), kLength - 3));
}

CellTable::CellTable(ColourDepth depth, bool utf8) : blank_(" ") {
  std::array<CellLook, 256> looks;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<uint8_t>(code);
    glyphs_[code] = Glyph(Cp437Shown(byte, utf8));

    CellLook look = LookFor(byte, depth);
    invisible_[code] = look.invisible;
    if (look.invisible) look = CellLook{.invisible = true};
    if (depth == ColourDepth::Monochrome) look.foreground = look.background = -1;
    looks[code] = look;
  }
  // Numbered in sorted order, where the same looks fall together.
  std::array<uint8_t, 256> order;
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](uint8_t a, uint8_t b) { return Fields(looks[a]) < Fields(looks[b]); });
  // Room for the few looks the page writer numbers of its own (plain, notice, the terminal's
  // default), so that the table is not moved to a block twice its size for them.
  looks_.reserve(looks.size() + 4);
  for (const uint8_t attribute : order) {
    if (looks_.empty() || !(looks_.back() == looks[attribute])) looks_.push_back(looks[attribute]);
    lookOf_[attribute] = static_cast<uint16_t>(looks_.size() - 1);
  }
}

uint16_t CellTable::Number(const CellLook& look) {
  const auto found = std::find(looks_.begin(), looks_.end(), look);
  if (found != looks_.end()) return static_cast<uint16_t>(found - looks_.begin());
  looks_.push_back(look);
  return static_cast<uint16_t>(looks_.size() - 1);
}

}  // namespace vardex
