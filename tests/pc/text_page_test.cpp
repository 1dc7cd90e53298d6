// Scrolling windows of the text page up, as the BIOS does for both machines.
#include "pc/text_page.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vardex {
namespace {

using Page = std::array<uint8_t, kVideoPageBytes>;

// A page whose rows read "A..", "B..", ... in attribute 1Fh, so a moved row shows where it came
// from.
Page Lettered() {
  Page page{};
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      // The 25 rows run from 'A' to 'Y', so row 21 reads 'V' and the last row 'Y'; the expected
      // letters below rest on this.
      page[CellByte(row, column)] = static_cast<uint8_t>('A' + row);
      page[CellByte(row, column) + 1] = 0x1F;
    }
  }
  return page;
}

// A row's characters, then '|', then each cell's attribute as '.' (1Fh) or '#' (the fill).
std::string Row(const Page& page, int row) {
  // An attribute other than 1Fh reads as '#', so this shows that a cell was filled but not with
  // which value.
  std::string text;
  for (int column = 0; column < kScreenColumns; ++column) {
    text += static_cast<char>(page[CellByte(row, column)]);
  }
  text += '|';
  for (int column = 0; column < kScreenColumns; ++column) {
    text += page[CellByte(row, column) + 1] == 0x1F ? '.' : '#';
  }
  return text;
}

std::string Expected(const std::string& characters, const std::string& attributes) {
  return characters + '|' + attributes;
}

TEST(TextPage, AWindowScrollsByItsLinesAndTheFreedRowsAreBlank) {
  Page page = Lettered();
  // Rows and columns count from 0 and both window corners are included, so the window is four rows
  // high. Scrolled by 2, rows 5 and 6 (F, G) land on rows 3 and 4, and rows 5 and 6 become blank.
  ScrollTextPageUp(page, 2, 0x70, 3, 10, 6, 19);  // rows D-G, columns 10-19
  const std::string left(10, '.');
  const std::string right(60, '.');
  EXPECT_EQ(Row(page, 2), Expected(std::string(80, 'C'), std::string(80, '.')));
  EXPECT_EQ(Row(page, 3),
            Expected(std::string(10, 'D') + std::string(10, 'F') + std::string(60, 'D'),
                     std::string(80, '.')));
  EXPECT_EQ(Row(page, 4),
            Expected(std::string(10, 'E') + std::string(10, 'G') + std::string(60, 'E'),
                     std::string(80, '.')));
  EXPECT_EQ(Row(page, 5),
            Expected(std::string(10, 'F') + std::string(10, ' ') + std::string(60, 'F'),
                     left + std::string(10, '#') + right));
  EXPECT_EQ(Row(page, 6),
            Expected(std::string(10, 'G') + std::string(10, ' ') + std::string(60, 'G'),
                     left + std::string(10, '#') + right));
  EXPECT_EQ(Row(page, 7), Expected(std::string(80, 'H'), std::string(80, '.')));
}

TEST(TextPage, NoLinesOrMoreThanTheWindowBlanksIt) {
  // The window is three rows high, so 3 is the first count that leaves nothing to move, 200 goes
  // far beyond it, and 0 asks for a blank window rather than for no change.
  for (int lines : {0, 3, 200}) {
    Page page = Lettered();
    ScrollTextPageUp(page, lines, 0x07, 22, 0, 24, 79);
    EXPECT_EQ(Row(page, 21), Expected(std::string(80, 'V'), std::string(80, '.'))) << lines;
    for (int row = 22; row < 25; ++row) {
      EXPECT_EQ(Row(page, row), Expected(std::string(80, ' '), std::string(80, '#'))) << lines;
    }
  }
}

TEST(TextPage, AWindowPastThePageIsCutAtItsEdge) {
  Page page = Lettered();
  // The corner 255, 255 is cut to row 24, column 79, which leaves a window of two by two cells:
  // the last two Ys move up over the Xs and their old cells take the fill.
  ScrollTextPageUp(page, 1, 0x07, 23, 78, 255, 255);
  EXPECT_EQ(Row(page, 23), Expected(std::string(78, 'X') + "YY", std::string(80, '.')));
  EXPECT_EQ(Row(page, 24), Expected(std::string(78, 'Y') + "  ", std::string(78, '.') + "##"));

  // Cutting these windows at the page's edge leaves no cell, so nothing may be moved or filled.
  const auto before = page;
  ScrollTextPageUp(page, 1, 0x07, 25, 0, 30, 79);  // begins below the page
  ScrollTextPageUp(page, 1, 0x07, 0, 80, 24, 90);  // begins right of it
  EXPECT_EQ(page, before);
}

TEST(TextPage, ClearingBlanksEveryCell) {
  Page page = Lettered();
  ClearTextPage(page, 0x07);
  for (int row = 0; row < kScreenRows; ++row) {
    EXPECT_EQ(Row(page, row), Expected(std::string(80, ' '), std::string(80, '#')));
  }
}

}  // namespace
}  // namespace vardex
