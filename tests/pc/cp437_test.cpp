/*
 * Takes code page 437 both ways: bytes to glyphs, UTF-8 text and plain-ASCII substitutes, then
 * characters back to their bytes.
 */
#include "pc/cp437.h"

#include <gtest/gtest.h>

namespace vardex {
namespace {

TEST(Cp437, GlyphsOfTheControlRangeAndTheUpperHalf) {
  EXPECT_EQ(Cp437Glyph(0x00), U' ');
  EXPECT_EQ(Cp437Utf8(0x01), "\u263A");
  EXPECT_EQ(Cp437Utf8(0x10), "\u25BA");
  EXPECT_EQ(Cp437Utf8(0x11), "\u25C4");
  EXPECT_EQ(Cp437Utf8(0x7F), "\u2302");
  EXPECT_EQ(Cp437Utf8(0xB0), "\u2591");
  EXPECT_EQ(Cp437Utf8(0xDB), "\u2588");
  EXPECT_EQ(Cp437Glyph(0xFF), U'\u00A0');
  EXPECT_EQ(Cp437Utf8('A'), "A");
}

TEST(Cp437, NoByteIsShownAsAControlCharacter) {
  for (int code = 0; code < 256; ++code) {
    char32_t c = Cp437Glyph(static_cast<uint8_t>(code));
    // U+00A0, the glyph of FFh, lies just past the second excluded range and so passes.
    EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0)) << code;
    char ascii = Cp437Ascii(static_cast<uint8_t>(code));
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << code;
  }
}

TEST(Cp437, TypedCharactersMapBackToTheirCodes) {
  EXPECT_EQ(Cp437FromUnicode(U'\u00E9'), 0x82);  // é
  EXPECT_EQ(Cp437FromUnicode(U'a'), 'a');
  EXPECT_EQ(Cp437FromUnicode(U'\u2591'), 0xB0);
  EXPECT_EQ(Cp437FromUnicode(U'\u20AC'), std::nullopt);  // the euro sign has no code
  // FFh is left out of the round trip. Two codes sharing a glyph would fail here, since a glyph
  // maps back to one code only.
  for (int code = 0x80; code < 0xFF; ++code) {
    EXPECT_EQ(Cp437FromUnicode(Cp437Glyph(static_cast<uint8_t>(code))), code);
  }
}

}  // namespace
}  // namespace vardex
