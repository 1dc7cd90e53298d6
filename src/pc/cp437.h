// The PC character set (code page 437): every byte has a glyph, and no byte is a control.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vardex {

// The Unicode code point shown for a byte.
char32_t Cp437Glyph(uint8_t code);
// The same glyph as UTF-8.
std::string Cp437Utf8(uint8_t code);
// A printable ASCII stand-in, for locales that cannot show the glyphs.
char Cp437Ascii(uint8_t code);
// What a terminal is sent for the byte: its glyph in UTF-8 when the locale is UTF-8 and the
// glyph takes one column in it (wcwidth, in the current LC_CTYPE locale), else the stand-in.
std::string Cp437Shown(uint8_t code, bool utf8);
// The byte whose glyph a typed character is: ASCII 20h-7Eh as itself, other characters
// through the upper half of the table; nullopt for a character the set does not have.
std::optional<uint8_t> Cp437FromUnicode(char32_t c);

}  // namespace vardex
