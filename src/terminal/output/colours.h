// How a PC text attribute looks on a terminal: a pure mapping from the attribute byte to
// terminal colours and renditions, for 256-, 16- and 8-colour terminals and for terminals
// shown as the monochrome adapter.
#pragma once

#include <cstdint>

namespace vardex {

enum class ColourDepth {
  Monochrome,  // no colours, or NO_COLOR: the monochrome adapter's renditions
  Colours8,    // ANSI colours 0-7; bright foregrounds by bold
  Colours16,   // ANSI colours 0-15
  Colours256,  // the xterm-256 palette
};

// What a cell is drawn with. Colours are terminal colour numbers; in Monochrome they are
// unused and the renditions alone carry the attribute.
struct CellLook {
  int foreground = 0;
  int background = 0;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool invisible = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The colour depth for a terminal with this many colours.
ColourDepth DepthForColours(int colours, bool noColorSet);

CellLook LookFor(uint8_t attribute, ColourDepth depth);

}  // namespace vardex
