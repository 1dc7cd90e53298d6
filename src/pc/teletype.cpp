// The BIOS teletype over the text page.
#include "pc/teletype.h"

#include <algorithm>
#include <cstring>

namespace vardex {

namespace {

constexpr int kTabStop = 8;

void NewLine(TextPage& page) {
  if (++page.cursorRow < kScreenRows) return;
  page.cursorRow = kScreenRows - 1;
  // Read after the row is clamped, so the index stays on the page, and before the scroll moves the
  // cells. After a wrap the column is already 0, so the fill comes from the last row's first cell.
  const uint8_t fill = page.cells[CellByte(page.cursorRow, page.cursorColumn) + 1];
  ScrollTextPageUp(page.cells, 1, fill, 0, 0, kScreenRows - 1, kScreenColumns - 1);
}

}  // namespace

std::string_view DosStringText(const char* text) {
  // Without a '$' the text ends at its NUL. The view points into the caller's string.
  return {text, std::strcspn(text, "$")};
}

bool Teletype(TextPage& page, uint8_t character) {
  switch (character) {
    case '\r':
      page.cursorColumn = 0;
      return false;
    case '\n':
      NewLine(page);
      return false;
    case '\b':
      page.cursorColumn = std::max(page.cursorColumn - 1, 0);
      return false;
    case '\a':
      return true;
    case '\t':
      // A tab writes at least one blank: column 8 goes on to 16, and column 75 wraps to 0, which
      // ends the loop.
      do Teletype(page, ' ');
      while (page.cursorColumn % kTabStop != 0);
      return false;
    default:
      page.cells[CellByte(page.cursorRow, page.cursorColumn)] = character;
      if (++page.cursorColumn == kScreenColumns) {
        page.cursorColumn = 0;
        NewLine(page);
      }
      return false;
  }
}

}  // namespace vardex
