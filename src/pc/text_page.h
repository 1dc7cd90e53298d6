// The 80x25 text page, which both machines keep as 4,000 bytes of character and attribute
// pairs with the hardware cursor, and the BIOS's window scroll on it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "pc/pc.h"

namespace vardex {

// The page of video memory the viewer writes, and where the hardware cursor shows.
struct TextPage {
  std::array<uint8_t, kVideoPageBytes> cells{};
  int cursorRow = 0;  // counted from 0
  int cursorColumn = 0;
};

using TextPageBytes = std::span<uint8_t, kVideoPageBytes>;

// Scrolls a window up by lines (0, or more than the window's height, blanks it) and fills the
// rows that come free with blanks in attribute. Rows and columns count from 0; a window that
// reaches past the page is cut at its edge, and one that begins past it does nothing.
void ScrollTextPageUp(TextPageBytes page, int lines, uint8_t attribute, int top, int left,
                      int bottom, int right);

// Blanks the whole page in attribute, as setting a video mode does.
void ClearTextPage(TextPageBytes page, uint8_t attribute);

}  // namespace vardex
