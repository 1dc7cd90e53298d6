// The page writer's updates replayed on the test terminal, each from what the one before left:
// for random pages and changes between them (scrolls, edits, looks, the fixed rows), every cell
// shown must look as the page has it, under each description.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "pc/text_page.h"
#include "support/installed_description.h"
#include "support/terminal_interpreter.h"
#include "terminal/output/cell_table.h"
#include "terminal/output/page_writer.h"

namespace vardex {
namespace {

// What a cell looks like: a blank shows only its background (unless underlined), reverse video
// swaps the colours, the terminal's own colours are apart from every numbered one.
auto Seen(const ScreenCell& cell) {
  int foreground = cell.foreground < 0 ? -1 : cell.foreground;
  int background = cell.background < 0 ? -2 : cell.background;
  if (cell.reverse) std::swap(foreground, background);
  bool bold = cell.bold;
  bool blink = cell.blink;
  if (cell.glyph == " " && !cell.underline) {
    foreground = 0;
    bold = bold && cell.reverse;
    blink = false;
  }
  return std::make_tuple(cell.glyph, foreground, background, bold, cell.underline, blink);
}

ScreenCell PageCell(const CellTable& table, const TextPage& page, int row, int column) {
  const uint8_t code = page.cells[CellByte(row, column)];
  const uint8_t attribute = page.cells[CellByte(row, column) + 1];
  const CellLook& look = table.Look(table.LookOf(attribute));
  return {.glyph = std::string(table.GlyphOf(code, attribute).Bytes()),
          .foreground = look.foreground,
          .background = look.background,
          .bold = look.bold,
          .underline = look.underline,
          .reverse = look.reverse,
          .blink = look.blink};
}

// The looks pages have most, and any other now and then.
uint8_t SomeAttribute(std::mt19937& random) {
  constexpr uint8_t kCommon[] = {0x07, 0x17, 0x1F, 0x70, 0x71, 0x0F, 0x00, 0x01, 0x87, 0x4E, 0x30};
  if (random() % 8 == 0) return static_cast<uint8_t>(random());
  return kCommon[random() % std::size(kCommon)];
}

// A row of text on a background: words, blanks, now and then any byte.
void FillRow(std::mt19937& random, TextPage& page, int row, uint8_t background) {
  const int length = static_cast<int>(random() % (kScreenColumns + 1));
  const uint8_t text = random() % 4 == 0 ? SomeAttribute(random) : background;
  for (int column = 0; column < kScreenColumns; ++column) {
    uint8_t code = ' ';
    if (column < length) code = random() % 6 == 0 ? ' ' : static_cast<uint8_t>('a' + random() % 26);
    if (random() % 40 == 0) code = static_cast<uint8_t>(random());
    page.cells[CellByte(row, column)] = code;
    page.cells[CellByte(row, column) + 1] = column < length ? text : background;
  }
  // Runs of one character, as the hex view's and the forms' rules have.
  if (random() % 5 == 0) {
    const int from = static_cast<int>(random() % kScreenColumns);
    const int to = std::min(kScreenColumns, from + static_cast<int>(random() % 60));
    for (int column = from; column < to; ++column) page.cells[CellByte(row, column)] = '-';
  }
}

// One change of the kinds a viewer makes between two updates; with anyRows, the rows that
// scroll are any run of rows, the whole page too, rather than the rows between the fixed ones.
void Change(std::mt19937& random, TextPage& page, uint8_t background, bool anyRows = false) {
  int top = 2;
  int bottom = kScreenRows - 2;
  if (anyRows) {
    top = static_cast<int>(random() % (kScreenRows - 1));
    bottom = top + 1 + static_cast<int>(random() % (kScreenRows - top - 1));
  }
  constexpr size_t kRow = size_t{2} * kScreenColumns;
  switch (random() % 5) {
    case 0:
    case 1: {  // the data rows scroll by 1 to 22 rows (all of them), the line number changes
      const int by = 1 + static_cast<int>(random() % (bottom - top + 1));
      const int rows = bottom - top + 1 - by;
      uint8_t* first = &page.cells[CellByte(top, 0)];
      if (random() % 2 == 0) {
        std::copy_n(first + by * kRow, rows * kRow, first);
        for (int row = bottom - by + 1; row <= bottom; ++row)
          FillRow(random, page, row, background);
      } else {
        std::copy_backward(first, first + rows * kRow, first + (rows + by) * kRow);
        for (int row = top; row < top + by; ++row) FillRow(random, page, row, background);
      }
      page.cells[CellByte(0, 70 + static_cast<int>(random() % 8))] = '0' + random() % 10;
      return;
    }
    case 2:  // some cells
      for (int i = static_cast<int>(random() % 30); i >= 0; --i) {
        const size_t at = CellByte(static_cast<int>(random() % kScreenCells));
        page.cells[at] = static_cast<uint8_t>(random());
        if (random() % 3 == 0) page.cells[at + 1] = SomeAttribute(random);
      }
      return;
    case 3: {  // the look of a stretch of cells
      const int from = static_cast<int>(random() % kScreenCells);
      const int to = std::min(kScreenCells, from + static_cast<int>(random() % 300));
      const uint8_t attribute = SomeAttribute(random);
      for (int cell = from; cell < to; ++cell) page.cells[CellByte(cell) + 1] = attribute;
      return;
    }
    default:  // a fixed row
      FillRow(random, page, std::array{0, 1, kScreenRows - 1}[random() % 3], SomeAttribute(random));
      return;
  }
}

struct ReplayCase {
  const char* type;
  TerminalSize size;
  bool withoutMsgr = false;  // the description as if moving in standout were not safe
};

// Replays 300 changes of a random page under each case.
void Replay(std::span<const ReplayCase> cases, bool anyRows) {
  const std::string locale = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (const ReplayCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.size.columns) + "x" +
                 std::to_string(c.size.rows) + (c.withoutMsgr ? " without msgr" : ""));
    std::optional<Description> description = InstalledDescription(c.type);
    ASSERT_TRUE(description) << c.type << " is not in the terminal database";
    if (c.withoutMsgr) description->moveInStandout = false;
    const ColourDepth depth = DepthForColours(description->colours, false);
    PageWriter writer(*description, depth, true);
    const CellTable table(depth, true);
    TerminalInterpreter terminal(*description, c.size.rows, c.size.columns);
    std::mt19937 random(20270103);
    TextPage page;
    const uint8_t background = 0x17;
    for (int row = 0; row < kScreenRows; ++row) FillRow(random, page, row, background);
    for (int step = 0; step < 300; ++step) {
      SCOPED_TRACE(step);
      if (step > 0) Change(random, page, background, anyRows);
      // Another program drew and left a scroll region set; the writer is told to forget.
      if (step % 97 == 50) {
        writer.Forget();
        ASSERT_TRUE(terminal.Run(Expand(description->scrollRegion, 4, 9)));
      }
      page.cursorRow = static_cast<int>(random() % kScreenRows);
      page.cursorColumn = static_cast<int>(random() % kScreenColumns);
      std::string out;
      writer.Update(page, c.size, out);
      ASSERT_TRUE(terminal.Run(out)) << terminal.Error();
      // Whatever region another program left, every update leaves the whole screen.
      ASSERT_EQ(terminal.Region(), std::make_pair(0, c.size.rows - 1));
      for (int row = 0; row < c.size.rows; ++row) {
        for (int column = 0; column < c.size.columns; ++column) {
          const ScreenCell& shown = terminal.At(row, column);
          if (row >= kScreenRows || column >= kScreenColumns) {
            ASSERT_TRUE(shown.glyph == " " && !shown.reverse && !shown.underline)
                << "outside the page at " << row << "," << column;
            continue;
          }
          ScreenCell wanted = PageCell(table, page, row, column);
          // A rendition the terminal has no string for is not shown.
          wanted.bold = wanted.bold && !description->bold.empty();
          wanted.underline = wanted.underline && !description->underline.empty();
          wanted.reverse = wanted.reverse && !description->reverse.empty();
          wanted.blink = wanted.blink && !description->blink.empty();
          ASSERT_EQ(Seen(shown), Seen(wanted))
              << "at " << row << "," << column << " after " << out.size() << " bytes";
        }
      }
      ASSERT_EQ(terminal.CursorRow(), page.cursorRow);
      ASSERT_EQ(terminal.CursorColumn(), page.cursorColumn);
    }
  }
  std::setlocale(LC_CTYPE, locale.c_str());
}

TEST(TerminalPageWriterReplay, EveryUpdateBringsTheScreenToThePage) {
  const ReplayCase cases[] = {
      {"xterm-256color", {25, 80}},
      {"linux", {25, 80}},
      {"vt100", {25, 80}},
      {"tmux-256color", {25, 80}},
      {"screen", {25, 80}},
      {"ansi", {25, 80}},
      {"xterm-mono", {25, 80}},
      {"xterm-256color", {30, 90}},
      {"tmux-256color", {27, 83}},
      {"ansi", {26, 81}},
      // Bold, reverse and underline are set when the rows scroll and the cursor moves.
      {"xterm-256color", {25, 80}, true},
      {"linux", {25, 80}, true},
      {"vt100", {25, 80}, true},
      {"ansi", {25, 80}, true},
  };
  Replay(cases, false);
}

// The writer knows no rows that are fixed: whichever rows scroll, the first and the last
// among them, it finds them from the pages.
TEST(TerminalPageWriterReplay, AnyRowsThatScrollAreFoundFromThePages) {
  const ReplayCase cases[] = {
      {"xterm-256color", {25, 80}}, {"ansi", {25, 80}}, {"vt100", {25, 80}},
      {"xterm-256color", {30, 90}}, {"ansi", {26, 81}},
  };
  Replay(cases, true);
}

}  // namespace
}  // namespace vardex
