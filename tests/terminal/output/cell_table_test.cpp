// The cell table's numbering: looks and glyphs are the same exactly when they are drawn the same.
#include "terminal/output/cell_table.h"

#include <gtest/gtest.h>

namespace vardex {
namespace {

// Goes through all 256 attributes at each depth, first checking the look stored for each, then
// comparing its number with those of the attributes before it.
TEST(TerminalCellTable, LooksShareANumberExactlyWhenTheyAreTheSame) {
  for (const ColourDepth depth : {ColourDepth::Monochrome, ColourDepth::Colours8,
                                  ColourDepth::Colours16, ColourDepth::Colours256}) {
    SCOPED_TRACE(static_cast<int>(depth));
    CellTable table(depth, true);
    for (int a = 0; a < 256; ++a) {
      const auto attribute = static_cast<uint8_t>(a);
      CellLook expected = LookFor(attribute, depth);
      // An invisible cell shows no text, so its other renditions are dropped and all such
      // attributes share one look, drawn as a blank even for 'A'.
      if (expected.invisible) expected = CellLook{.invisible = true};
      if (depth == ColourDepth::Monochrome) expected.foreground = expected.background = -1;
      EXPECT_EQ(table.Look(table.LookOf(attribute)), expected) << a;
      if (expected.invisible) {
        EXPECT_EQ(table.GlyphOf('A', attribute), Glyph(" ")) << a;
      }
      // Taking b below a meets each pair once, 32640 per depth; equal looks under two numbers
      // would fail here.
      for (int b = 0; b < a; ++b) {
        const auto other = static_cast<uint8_t>(b);
        EXPECT_EQ(table.LookOf(attribute) == table.LookOf(other),
                  table.Look(table.LookOf(attribute)) == table.Look(table.LookOf(other)));
      }
    }
    const uint16_t normal = table.LookOf(0x07);
    EXPECT_EQ(table.Number(table.Look(normal)), normal);
    // Colours 300 and 301 lie past the 256 entries, so no attribute gives this look and Number
    // must add it, then find it again.
    const CellLook odd{.foreground = 300, .background = 301, .underline = true};
    const uint16_t added = table.Number(odd);
    EXPECT_EQ(table.Look(added), odd);
    EXPECT_EQ(table.Number(odd), added);
  }
}

TEST(TerminalCellTable, GlyphsAreTheSameExactlyWhenTheirBytesAre) {
  EXPECT_EQ(Glyph("\xe2\x96\x88"), Glyph("\xe2\x96\x88"));
  EXPECT_EQ(Glyph("\xe2\x96\x88").Bytes(), "\xe2\x96\x88");
  EXPECT_FALSE(Glyph("\xe2\x96\x88") == Glyph("\xe2\x96\x89"));
  EXPECT_FALSE(Glyph(" ") == Glyph(""));
  // One is a prefix of the other, so the length must count too.
  EXPECT_FALSE(Glyph("a") == Glyph("ab"));
  CellTable table(ColourDepth::Colours256, false);
  // Codes with one ASCII stand-in are drawn alike.
  EXPECT_EQ(table.GlyphOf(0x00, 0x07), table.GlyphOf(' ', 0x07));
  EXPECT_EQ(table.GlyphOf(0xdb, 0x07).Bytes(), ".");
}

}  // namespace
}  // namespace vardex
