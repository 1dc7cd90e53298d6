// PC attributes as terminal colours on each kind of terminal.
#include "terminal/output/colours.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace vardex {
namespace {

// The standard VGA text colours by PC colour number.
constexpr std::array<uint32_t, 16> kVga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The colour of an xterm-256 entry from 16 up: the 6x6x6 cube, then the grey ramp.
uint32_t XtermRgb(int entry) {
  if (entry >= 232) {
    const uint32_t grey = 8 + 10 * (entry - 232);
    return grey << 16 | grey << 8 | grey;
  }
  constexpr std::array<uint32_t, 6> kLevels = {0, 95, 135, 175, 215, 255};
  const int cube = entry - 16;
  return kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 | kLevels[cube % 6];
}

int Distance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

TEST(TerminalColours, On256ColoursEachPcColourIsTheNearestXtermEntry) {
  for (int colour = 0; colour < 16; ++colour) {
    const int got = LookFor(static_cast<uint8_t>(colour), ColourDepth::Colours256).foreground;
    ASSERT_GE(got, 16) << colour;  // entries 0-15 are the terminal's own
    for (int entry = 16; entry < 256; ++entry) {
      EXPECT_LE(Distance(XtermRgb(got), kVga[colour]), Distance(XtermRgb(entry), kVga[colour]))
          << "PC colour " << colour << ": entry " << entry << " is nearer than " << got;
    }
  }
  // The viewer's own attributes: light grey and white on blue, red on brown.
  EXPECT_EQ(LookFor(0x17, ColourDepth::Colours256),
            (CellLook{.foreground = 248, .background = 19}));
  EXPECT_EQ(LookFor(0x1F, ColourDepth::Colours256),
            (CellLook{.foreground = 231, .background = 19}));
  EXPECT_EQ(LookFor(0x64, ColourDepth::Colours256),
            (CellLook{.foreground = 124, .background = 130}));
}

TEST(TerminalColours, On8And16ColoursTheAnsiColourOfTheSameName) {
  struct Case {
    uint8_t attribute;
    ColourDepth depth;
    CellLook expected;
  };
  const Case cases[] = {
      // Blue is ANSI 4, brown ANSI yellow (3), red ANSI 1, light grey ANSI 7.
      {0x17, ColourDepth::Colours16, {.foreground = 7, .background = 4}},
      {0x1F, ColourDepth::Colours16, {.foreground = 15, .background = 4}},
      {0x64, ColourDepth::Colours16, {.foreground = 1, .background = 3}},
      {0x3E, ColourDepth::Colours16, {.foreground = 11, .background = 6}},
      // Eight colours: a bright foreground is bold.
      {0x1F, ColourDepth::Colours8, {.foreground = 7, .background = 4, .bold = true}},
      {0x17, ColourDepth::Colours8, {.foreground = 7, .background = 4}},
      {0x25, ColourDepth::Colours8, {.foreground = 5, .background = 2}},
      // Bit 7 blinks; the background has only bits 4-6.
      {0x9C, ColourDepth::Colours16, {.foreground = 9, .background = 4, .blink = true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookFor(c.attribute, c.depth), c.expected) << std::hex << int{c.attribute};
  }
}

TEST(TerminalColours, MonochromeShowsTheAdaptersRenditions) {
  struct Case {
    uint8_t attribute;
    CellLook expected;
  };
  const Case cases[] = {
      {0x07, {}},
      {0x0F, {.bold = true}},
      {0x70, {.reverse = true}},
      {0x00, {.invisible = true}},
      {0x01, {.underline = true}},
      {0x87, {.blink = true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookFor(c.attribute, ColourDepth::Monochrome), c.expected)
        << std::hex << int{c.attribute};
  }
}

TEST(TerminalColours, DepthFollowsTheTerminalAndNoColor) {
  EXPECT_EQ(DepthForColours(256, false), ColourDepth::Colours256);
  EXPECT_EQ(DepthForColours(16777216, false), ColourDepth::Colours256);
  EXPECT_EQ(DepthForColours(16, false), ColourDepth::Colours16);
  EXPECT_EQ(DepthForColours(88, false), ColourDepth::Colours16);
  EXPECT_EQ(DepthForColours(8, false), ColourDepth::Colours8);
  EXPECT_EQ(DepthForColours(0, false), ColourDepth::Monochrome);
  EXPECT_EQ(DepthForColours(256, true), ColourDepth::Monochrome);
}

}  // namespace
}  // namespace vardex
