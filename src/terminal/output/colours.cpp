// PC attributes as terminal colours: foreground bits 0-3, background bits 4-6, blink bit 7.
#include "terminal/output/colours.h"

#include <array>

namespace vardex {

namespace {

// The xterm-256 entries nearest to the VGA text colours, by PC colour number. Entries 0-15
// are left out: terminals redefine them.
constexpr std::array<int, 16> kXterm256 = {
    16,   // 0 black        000000h
    19,   // 1 blue         0000AAh -> 0000AFh
    34,   // 2 green        00AA00h -> 00AF00h
    37,   // 3 cyan         00AAAAh -> 00AFAFh
    124,  // 4 red          AA0000h -> AF0000h
    127,  // 5 magenta      AA00AAh -> AF00AFh
    130,  // 6 brown        AA5500h -> AF5F00h
    248,  // 7 light grey   AAAAAAh -> A8A8A8h (grey ramp)
    240,  // 8 dark grey    555555h -> 585858h (grey ramp)
    63,   // 9 light blue   5555FFh -> 5F5FFFh
    83,   // 10 light green 55FF55h -> 5FFF5Fh
    87,   // 11 light cyan  55FFFFh -> 5FFFFFh
    203,  // 12 light red   FF5555h -> FF5F5Fh
    207,  // 13 light magenta FF55FFh -> FF5FFFh
    227,  // 14 yellow      FFFF55h -> FFFF5Fh
    231,  // 15 white       FFFFFFh
};
static_assert(kXterm256.size() == 16);

// ANSI colour numbers of the eight PC colours of the same name (PC brown is ANSI yellow).
constexpr std::array<int, 8> kAnsi = {
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown
    7,  // light grey
};
static_assert(kAnsi.size() == 8);

// The monochrome adapter: foreground 0 on background 0 shows nothing, on background 7 is
// inverse video, foreground 1 on background 0 is underlined; bit 3 is high intensity.
CellLook MonochromeLook(uint8_t attribute) {
  const int foreground = attribute & 0x07;
  const int background = (attribute >> 4) & 0x07;
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  if (foreground == 0 && background == 0) {
    look.invisible = true;
    return look;
  }
  look.bold = (attribute & 0x08) != 0;
  look.reverse = foreground == 0 && background == 7;
  look.underline = foreground == 1 && background == 0;
  return look;
}

}  // namespace

ColourDepth DepthForColours(int colours, bool noColorSet) {
  if (noColorSet || colours < 8) return ColourDepth::Monochrome;
  if (colours >= 256) return ColourDepth::Colours256;
  if (colours >= 16) return ColourDepth::Colours16;
  return ColourDepth::Colours8;
}

CellLook LookFor(uint8_t attribute, ColourDepth depth) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Monochrome:
      return MonochromeLook(attribute);
    case ColourDepth::Colours8:
      look.foreground = kAnsi[foreground & 0x07];
      look.bold = (foreground & 0x08) != 0;
      look.background = kAnsi[background];
      return look;
    case ColourDepth::Colours16:
      look.foreground = kAnsi[foreground & 0x07] + (foreground & 0x08);
      look.background = kAnsi[background];
      return look;
    case ColourDepth::Colours256:
      look.foreground = kXterm256[foreground];
      look.background = kXterm256[background];
      return look;
  }
  return look;
}

}  // namespace vardex
