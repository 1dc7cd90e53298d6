// DOS's console output through the BIOS teletype, on a page of its own.
#include "pc/teletype.h"

#include <gtest/gtest.h>

#include <string>

namespace vardex {
namespace {

std::string RowText(const TextPage& page, int row) {
  std::string text;
  for (int column = 0; column < kScreenColumns; ++column) {
    text += static_cast<char>(page.cells[CellByte(row, column)]);
  }
  return text;
}

void Print(TextPage& page, std::string_view text) {
  for (char c : text) Teletype(page, static_cast<uint8_t>(c));
}

TextPage BlankPage(uint8_t attribute) {
  TextPage page;
  ClearTextPage(page.cells, attribute);
  return page;
}

TEST(Teletype, ControlCharactersMoveTheCursorAndOthersKeepTheAttribute) {
  TextPage page = BlankPage(0x17);
  page.cursorRow = 1;
  page.cursorColumn = 12;
  Print(page, "\r\nab\bc\td\b\b\b\b\b\b\b\b\b\bX");
  EXPECT_EQ(RowText(page, 2), "Xc      d" + std::string(71, ' '));
  EXPECT_EQ(page.cells[CellByte(2, 0) + 1], 0x17);
  EXPECT_EQ(page.cursorRow, 2);
  EXPECT_EQ(page.cursorColumn, 1);
  EXPECT_TRUE(Teletype(page, '\a'));  // rung by the caller; nothing moves
  EXPECT_FALSE(Teletype(page, 'y'));
  EXPECT_EQ(page.cursorColumn, 2);
  EXPECT_EQ(DosStringText("text$more"), "text");
  EXPECT_EQ(DosStringText("no end"), "no end");
}

TEST(Teletype, TheLastColumnWrapsAndTheLastRowScrollsInTheAttributeUnderTheCursor) {
  TextPage page = BlankPage(0x07);
  page.cells[CellByte(0, 0)] = 'T';
  page.cursorRow = 24;
  page.cursorColumn = 78;
  Print(page, "ab");  // b fills the last cell: on to a new row
  EXPECT_EQ(page.cursorRow, 24);
  EXPECT_EQ(page.cursorColumn, 0);
  EXPECT_EQ(RowText(page, 23), std::string(78, ' ') + "ab");
  EXPECT_EQ(RowText(page, 0), std::string(80, ' '));  // the top row went
  EXPECT_EQ(page.cells[CellByte(24, 0) + 1], 0x07);
  page.cells[CellByte(24, 5) + 1] = 0x70;
  page.cursorColumn = 5;
  Print(page, "\n");
  EXPECT_EQ(page.cells[CellByte(23, 5) + 1], 0x70);
  EXPECT_EQ(page.cells[CellByte(24, 70) + 1], 0x70);
}

}  // namespace
}  // namespace vardex
