// The exact bytes of updates under real terminal descriptions from the system's database: the
// expected strings are the descriptions' own (infocmp), chosen as the cheapest way there.
#include "terminal/output/page_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <optional>
#include <string>

#include "pc/cp437.h"
#include "pc/text_page.h"
#include "support/installed_description.h"
#include "support/terminal_interpreter.h"

namespace vardex {
namespace {

ColourDepth DepthOf(const Description& description) {
  return DepthForColours(description.colours, false);
}

// A page of blanks in 17h (normal text), the cursor at row 2, column 12 (counted from 1).
TextPage BlankPage() {
  TextPage page;
  ClearTextPage(page.cells, 0x17);
  page.cursorRow = 1;
  page.cursorColumn = 11;
  return page;
}

void Set(TextPage& page, int row, int column, const char* text, uint8_t attribute) {
  for (size_t i = 0; i < std::strlen(text); ++i) {
    page.cells[CellByte(row, column + static_cast<int>(i))] = static_cast<uint8_t>(text[i]);
    page.cells[CellByte(row, column + static_cast<int>(i)) + 1] = attribute;
  }
}

struct GoldenCase {
  const char* type;
  std::string first;   // the first update
  std::string update;  // the second
  std::string erase;   // the third
  std::string scroll;  // the fourth
};

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Each row from first to last (counted from 1), moved to at its start and sent the same bytes.
std::string Rows(int first, int last, const std::string& bytes) {
  std::string rows;
  for (int row = first; row <= last; ++row) rows += "\033[" + std::to_string(row) + ";1H" + bytes;
  return rows;
}

// On a colour terminal that erases in colour, every row of blanks in 17h erased to its end
// after the clear (in white on black, the look around the page), cud1 being the move down; the
// row of '#' as the terminal repeats it, or written out.
std::string ErasedRows(const std::string& look17, const std::string& hashes) {
  return look17 + "\033[K" + Repeated("\n\033[K", 9) + "\n" + hashes + "\033[12;1H\033[K" +
         Repeated("\n\033[K", 13) + "\033[2;12H";
}

// The first update paints a blank page in 17h with row 11 full of '#' and leaves the cursor
// at row 2, column 12 in the look of 17h. The second has "abc" in 1Fh (bright: a colour, or
// bold) at row 3, column 6; "d" in 17h two cells on; "e" two rows down and one column left;
// the cursor back at row 2, column 12, one cell right of where "e" left it and two rows up.
// The third blanks 20 cells of row 11 from column 11, and the row from column 61 to its end.
// The fourth moves rows 3 to 24 up a row, "new" coming in at the bottom.
const GoldenCase kGolden[] = {
    {"xterm-256color",
     "\033(B\033[m\033[37m\033[40m\033[H\033[2J" +
         ErasedRows("\033[38;5;248m\033[48;5;19m", "#\033[79b"),
     // cud1 and hpa beat cup; setaf alone (the background stays); the blank between written
     // again rather than moved past; cud1 twice and cub1; vpa and the blank written again beat
     // cup and cuf1.
     "\n\033[6G\033[38;5;231mabc\033[38;5;248m d\n\n\be\033[2d ",
     // vpa and cub1; ech, hpa; the rest of the row's text repeated (rep) up to the blanks
     // that el erases.
     "\033[11d\b\033[20X\033[31G#\033[29b\033[K\033[2;12H",
     // dl1 where the rows start, il1 where the keys' row went: the rows between move up.
     "\n\r\033[M\033[24d\033[Lnew\033[2;12H"},
    {"linux",
     "\033[m\017\033[37m\033[40m\033[H\033[J" + ErasedRows("\033[44m", std::string(80, '#')),
     // On 8 colours bright white is bold white; turning bold off is sgr0 and the colours again.
     "\n\033[6G\033[1mabc\033[m\017\033[37m\033[44m d\n\n\be\033[2d ",
     "\033[11d\b\033[20X\033[31G" + std::string(30, '#') + "\033[K\033[2;12H",
     // dl1 where the rows start, il1 where the keys' row went: the rows between move up.
     "\n\r\033[M\033[24d\033[Lnew\033[2;12H"},
    // Without colours 17h is the plain look, which the clear left everywhere; no hpa nor vpa:
    // cup (its padding left out) ties with cud1, cr and cuf; bold for 1Fh; no ech: blanks
    // written.
    {"vt100", "\033[m\017\033[H\033[J\033[11;1H" + std::string(80, '#') + "\033[2;12H",
     "\033[3;6H\033[1mabc\033[m\017 d\n\n\be\033[2;12H",
     "\033[11;11H" + std::string(20, ' ') + std::string(30, '#') + "\033[K\033[2;12H",
     // No il nor dl: a scroll region, a line feed at its bottom, the region set back.
     "\033[3;24r\033[24;1H\n\033[1;25r\033[24;1Hnew\033[2;12H"},
    {"xterm-mono", "\033[m\033[H\033[2J\033[11;1H" + std::string(80, '#') + "\033[2;12H",
     "\033[3;6H\033[1mabc\033[m d\n\n\be\033[2;12H",
     "\033[11;11H" + std::string(20, ' ') + std::string(30, '#') + "\033[K\033[2;12H",
     "\n\r\033[M\033[24;1H\033[Lnew\033[2;12H"},
    // No bce: blanks in colour are written, as repeats. The bottom-right cell, where writing
    // would scroll the page, is written one column to its left and pushed there by inserting
    // the cell before it.
    {"ansi",
     "\033[H\033[0;10m\033[37m\033[44m \033[79b" + Rows(2, 10, " \033[79b") +
         "\033[11;1H#\033[79b" + Rows(12, 24, " \033[79b") +
         "\033[25;1H \033[78b\033[D \033[D\033[1@ \033[2;12H",
     "\033[3;6H\033[1mabc\033[0;10m\033[37m\033[44m d\033[5;10He\033[2d ",
     "\033[11;11H \033[19b\033[61G \033[19b\033[2;12H",
     // The row that comes in is blank in the terminal's own colours, and painted.
     "\033[B\r\033[M\033[24d\033[Lnew \033[76b\033[2;12H"},
};

TEST(TerminalPageWriter, GoldenUpdates) {
  for (const GoldenCase& golden : kGolden) {
    SCOPED_TRACE(golden.type);
    const std::optional<Description> description = InstalledDescription(golden.type);
    if (!description) {
      ADD_FAILURE() << golden.type << " is not in the terminal database";
      continue;
    }
    PageWriter writer(*description, DepthOf(*description), true);
    TextPage page = BlankPage();
    Set(page, 10, 0, std::string(80, '#').c_str(), 0x17);
    std::string first;
    writer.Update(page, {25, 80}, first);
    EXPECT_EQ(first, golden.first);

    Set(page, 2, 5, "abc", 0x1F);
    Set(page, 2, 9, "d", 0x17);
    Set(page, 4, 9, "e", 0x17);
    std::string second;
    writer.Update(page, {25, 80}, second);
    EXPECT_EQ(second, golden.update);

    Set(page, 10, 10, std::string(20, ' ').c_str(), 0x17);
    Set(page, 10, 60, std::string(20, ' ').c_str(), 0x17);
    std::string third;
    writer.Update(page, {25, 80}, third);
    EXPECT_EQ(third, golden.erase);

    // Rows 3 to 24 move up a row, and "new" comes in at the bottom.
    std::memmove(&page.cells[CellByte(2, 0)], &page.cells[CellByte(3, 0)], size_t{2} * 80 * 21);
    Set(page, 23, 0, std::string(80, ' ').c_str(), 0x17);
    Set(page, 23, 0, "new", 0x17);
    std::string fourth;
    writer.Update(page, {25, 80}, fourth);
    EXPECT_EQ(fourth, golden.scroll);

    std::string unchanged;
    writer.Update(page, {25, 80}, unchanged);
    EXPECT_EQ(unchanged, "");
  }
}

// Whichever rows move, the writer finds them from the pages: on vt100, which has no il nor dl,
// a scroll region around them and a line feed at its bottom, whether they are a few rows in the
// middle or the whole page.
TEST(TerminalPageWriter, TheRowsThatScrollAreFoundFromThePages) {
  const std::optional<Description> vt100 = InstalledDescription("vt100");
  ASSERT_TRUE(vt100);
  const struct {
    int top;
    int bottom;
    const char* bytes;
  } cases[] = {
      {5, 15, "\033[6;16r\033[16;1H\n\033[1;25r\033[16;1Hnew\033[2;12H"},
      {0, 24, "\033[1;25r\033[25;1H\n\033[1;25r\033[25;1Hnew\033[2;12H"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.top) + " to " + std::to_string(c.bottom));
    PageWriter writer(*vt100, ColourDepth::Monochrome, true);
    TextPage page = BlankPage();
    for (int row = 0; row < kScreenRows; ++row) {
      Set(page, row, 0, ("row " + std::to_string(row)).c_str(), 0x07);
    }
    std::string first;
    writer.Update(page, {25, 80}, first);
    std::memmove(&page.cells[CellByte(c.top, 0)], &page.cells[CellByte(c.top + 1, 0)],
                 size_t{2} * 80 * (c.bottom - c.top));
    Set(page, c.bottom, 0, std::string(80, ' ').c_str(), 0x07);
    Set(page, c.bottom, 0, "new", 0x07);
    std::string scrolled;
    writer.Update(page, {25, 80}, scrolled);
    EXPECT_EQ(scrolled, c.bytes);
  }
}

// The notice on a terminal too small for the page is the text the writer is given, cut to the
// row; without one its row is blank.
TEST(TerminalPageWriter, TheNoticeIsTheTextItIsGiven) {
  const std::optional<Description> vt100 = InstalledDescription("vt100");
  ASSERT_TRUE(vt100);
  const NoticeText given = [](TerminalSize size) {
    return "only " + std::to_string(size.rows) + " rows " + std::string(80, '.');
  };
  for (const NoticeText notice : {given, NoticeText{}}) {
    PageWriter writer(*vt100, ColourDepth::Monochrome, true, notice);
    std::string out;
    writer.Update(BlankPage(), {24, 60}, out);
    TerminalInterpreter terminal(*vt100, 24, 60);
    ASSERT_TRUE(terminal.Run(out)) << terminal.Error();
    const std::string expected =
        notice != nullptr ? ("only 24 rows " + std::string(47, '.')) : std::string(60, ' ');
    std::string shown;
    for (int column = 0; column < 60; ++column) shown += terminal.At(23, column).glyph;
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(terminal.At(23, 0).reverse);
  }
}

TEST(TerminalPageWriter, GlyphsAreUtf8OrTheirStandIns) {
  const std::optional<Description> description = InstalledDescription("xterm-mono");
  ASSERT_TRUE(description);
  // The glyphs' widths are the locale's.
  const std::string locale = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (const bool utf8 : {true, false}) {
    PageWriter writer(*description, ColourDepth::Monochrome, utf8);
    TextPage page = BlankPage();
    std::string out;
    writer.Update(page, {25, 80}, out);
    Set(page, 2, 0, "\x01\x1b\xdb", 0x07);
    out.clear();
    writer.Update(page, {25, 80}, out);
    // The smiley, Esc's arrow and the full block: never a control character.
    const std::string standIns = {Cp437Ascii(0x01), Cp437Ascii(0x1b), Cp437Ascii(0xdb)};
    EXPECT_EQ(out,
              "\n\r" + (utf8 ? "\xe2\x98\xba\xe2\x86\x90\xe2\x96\x88" : standIns) + "\033[2;12H");
  }
  std::setlocale(LC_CTYPE, locale.c_str());
}

// The bottom-right cell of a terminal that wraps at once (am without xenl) would scroll the
// page: written with the margin off, or one column to its left and pushed into place by an
// insert (a character inserted, or insert mode), or left alone.
TEST(TerminalPageWriter, TheLastCellNeverScrollsThePage) {
  std::optional<Description> vt100 = InstalledDescription("vt100");
  ASSERT_TRUE(vt100);
  vt100->newlineGlitch = false;
  Description marginsOff = *vt100;
  Description insertOne = *vt100;
  insertOne.marginsOff.clear();
  insertOne.insertChar1 = "\033[@";
  Description insertMode = insertOne;
  insertMode.insertChar1.clear();
  insertMode.enterInsert = "\033[4h";
  insertMode.leaveInsert = "\033[4l";
  Description neither = insertMode;
  neither.enterInsert.clear();
  const struct {
    const char* name;
    const Description& description;
    const char* bytes;  // how the row ends; nullptr: Z is never written
  } cases[] = {
      {"margins off", marginsOff, "Y\033[?7lZ\033[?7h\033[2;12H"},
      {"a character inserted", insertOne, "Y\bZ\b\033[@Y\033[2;12H"},
      {"insert mode", insertMode, "Y\bZ\b\033[4hY\033[4l\033[2;12H"},
      {"neither", neither, nullptr},
  };
  TextPage page = BlankPage();
  page.cells[CellByte(0, 0)] = 'A';
  page.cells[CellByte(24, 78)] = 'Y';
  page.cells[CellByte(24, 79)] = 'Z';
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageWriter writer(c.description, ColourDepth::Monochrome, true);
    std::string out;
    writer.Update(page, {25, 80}, out);
    if (c.bytes == nullptr) {
      EXPECT_EQ(out.find('Z'), std::string::npos);
      continue;
    }
    EXPECT_TRUE(out.ends_with(c.bytes)) << out;
    TerminalInterpreter terminal(c.description, 25, 80);
    ASSERT_TRUE(terminal.Run(out)) << terminal.Error();
    EXPECT_EQ(terminal.At(0, 0).glyph, "A");  // nothing scrolled
    EXPECT_EQ(terminal.At(24, 78).glyph, "Y");
    EXPECT_EQ(terminal.At(24, 79).glyph, "Z");
  }
}

}  // namespace
}  // namespace vardex
