// Scrolling and clearing windows of the text page.
#include "pc/text_page.h"

#include <algorithm>
#include <cstring>

namespace vardex {

void ScrollTextPageUp(TextPageBytes page, int lines, uint8_t attribute, int top, int left,
                      int bottom, int right) {
  bottom = std::min(bottom, kScreenRows - 1);
  right = std::min(right, kScreenColumns - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = height;
  const size_t rowBytes = 2 * static_cast<size_t>(right - left + 1);
  for (int row = top; row + lines <= bottom; ++row) {
    std::memmove(&page[CellByte(row, left)], &page[CellByte(row + lines, left)], rowBytes);
  }
  for (int row = bottom - lines + 1; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      page[CellByte(row, column)] = ' ';
      page[CellByte(row, column) + 1] = attribute;
    }
  }
}

void ClearTextPage(TextPageBytes page, uint8_t attribute) {
  // Zero lines becomes the full height, so every row is blanked.
  ScrollTextPageUp(page, 0, attribute, 0, 0, kScreenRows - 1, kScreenColumns - 1);
}

}  // namespace vardex
