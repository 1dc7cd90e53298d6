// The glyphs and looks of the text page's cells as the terminal machine sends them.
#include "terminal/cell_table.h"

#include <cwchar>
#include <string>

#include "platform/cp437.h"

namespace vardex {

CellTable::CellTable(ColourDepth depth, bool utf8) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<uint8_t>(code);
    const auto glyph = static_cast<wchar_t>(Cp437Glyph(byte));
    // A glyph the locale cannot show in one column would shift the rest of the row.
    const std::string text =
        utf8 && ::wcwidth(glyph) == 1 ? Cp437Utf8(byte) : std::string(1, Cp437Ascii(byte));
    GlyphBytes& entry = glyphs_[code];
    entry.length = static_cast<uint8_t>(text.copy(entry.bytes.data(), entry.bytes.size()));

    CellLook look = LookFor(byte, depth);
    if (look.invisible) look = CellLook{.invisible = true};
    if (depth == ColourDepth::Monochrome) look.foreground = look.background = -1;
    looks_[code] = look;
  }
}

}  // namespace vardex
