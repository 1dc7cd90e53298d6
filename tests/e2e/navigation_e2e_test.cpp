// Navigation run end to end: paging limits in both modes, sideways limits, F8 and Home, as
// the title line, the data rows, the command line and the beeps show them.
#include <gtest/gtest.h>

#include <string>

#include "e2e/viewer_run.h"

namespace vardex::e2e {
namespace {

// Checks how far each movement may go, mostly from tables whose cases give a file size, a key
// script and the view, beeps and command text expected after it. Each case writes its file and
// starts a new run. The limits follow from the 22 data rows: the last top line is the line count
// less 21, and in hex form the last top offset leaves 22 rows of 16 bytes. Sideways, a line wider
// than the screen stops with its last 80 columns in view. A paging or arrow key cut short by a
// limit is accepted, but beeps when it starts there.
struct PagingCase {
  int lines;
  const char* keys;
  unsigned top;  // the line on row 3 afterwards
  int beeps;
  const char* command;  // the command field afterwards
};

class TextPagingRun : public ViewerRun {};

TEST_F(TextPagingRun, LimitsByPortionLength) {
  const PagingCase cases[] = {
      {100, "<PgDn>", 23, 0, ""},
      {100, "<End>", 79, 0, ""},
      {100, "<End>abc<PgDn>", 79, 1, ""},
      {100, "<End>abc<Down>", 79, 1, ""},
      {100, "<End>abc<F2>", 79, 1, ""},
      {100, "<End><F1>", 1, 0, ""},
      {100, "abc<F1>", 1, 1, ""},
      {30, "<PgDn>", 9, 0, ""},
      {30, "<PgDn>abc<PgDn>", 9, 1, ""},
      {22, "abc<PgDn>", 1, 1, ""},
      {22, "abc<Down>", 1, 1, ""},
      {22, "abc<F2>", 1, 1, ""},
      {22, "abc<PgUp>", 1, 1, ""},
      {22, "abc<Up>", 1, 1, ""},
      {100, "down 65535<Enter>", 79, 0, ""},
      {100, "down 99999<Enter>up 70000<Enter>", 1, 0, ""},
      {100, "up 0<Enter>", 1, 0, ""},
      {100, "<PgDn>up 0<Enter>", 23, 0, ""},
      {100, "down x<Enter>", 1, 1, "down x"},
      {100, "<End>90<Enter>", 79, 0, ""},
      {100, "<End>0<Enter>", 1, 0, ""},
  };
  for (const PagingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines: " + c.keys);
    File(NumberedLines(c.lines));
    Run(c.keys);
    EXPECT_EQ(Row(1), TitleRow("file.txt", c.top, c.lines, 1, 8));
    EXPECT_EQ(Row(3), LineRow(c.top));
    EXPECT_EQ(Machine().Beeps(), c.beeps);
    // Only the first 52 columns are compared, because a refusal such as "down x" also writes a
    // message further right.
    EXPECT_EQ(Row(2).substr(0, 52), CommandRow(c.command).substr(0, 52));
  }
}

TEST_F(TextPagingRun, InvalidCountKeepsTheTextAndSaysSo) {
  File(NumberedLines(100));
  Run("down x<Enter>");
  EXPECT_EQ(Row(2), CommandRow("down x", "        Invalid parameter"));
}

struct HexCase {
  int length;
  const char* keys;
  unsigned long top;  // offset on row 3 afterwards
  int beeps;
  const char* command;
};

// Tabs only: its one line is 512 columns or more, so the portion opens in hex form.
std::string TabBytes(int length) {
  return std::string(length, '\t');
}

class HexPagingRun : public ViewerRun {};

TEST_F(HexPagingRun, LimitsByPortionLength) {
  // 1,000 bytes make 63 rows, so 41 rows can go above the last view: 41 x 16 = 656. A page is 352
  // bytes and a half page 176. 353 bytes need a 23rd row, so the view can move by 16, while 352
  // just fit. F8 does not change "down 2", which is still two rows. The function keys refused here
  // leave "abc" in the field; PgDn and Up clear it.
  const HexCase cases[] = {
      {1000, "<End>", 656, 0, ""},
      {1000, "<PgDn>", 352, 0, ""},
      {1000, "<PgDn><PgDn>", 656, 0, ""},
      {1000, "<PgDn><PgDn>abc<PgDn>", 656, 1, ""},
      {1000, "<End>abc<F2>", 656, 1, "abc"},
      {1000, "abc<F1>", 0, 1, "abc"},
      {1000, "abc<Up>", 0, 1, ""},
      {1000, "<End><PgUp>", 304, 0, ""},
      {1000, "down 2<Enter>", 32, 0, ""},
      {1000, "<F8>down 2<Enter>", 32, 0, ""},
      {1000, "<F8><PgDn>", 176, 0, ""},
      {1000, "<F8><PgDn><PgDn><PgUp>", 176, 0, ""},
      {353, "<F2>", 16, 0, ""},
      {353, "<PgDn>", 16, 0, ""},
      {352, "abc<F2>", 0, 1, "abc"},
      {352, "abc<PgDn>", 0, 1, ""},
      {1000, "abc<F3>", 0, 1, "abc"},
      {1000, "abc<F4>", 0, 1, "abc"},
  };
  for (const HexCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " bytes: " + c.keys);
    File(TabBytes(c.length));
    Run(c.keys);
    // Row 1 has the file size in hex form, so only the offset on row 3 tells where the view is.
    EXPECT_EQ(Row(1), SizeRow("file.txt", c.length));
    EXPECT_EQ(Row(3), HexRow(c.top, '\t', '.'));
    EXPECT_EQ(Machine().Beeps(), c.beeps);
    EXPECT_EQ(Row(2).substr(0, 52), CommandRow(c.command).substr(0, 52));
  }
}

TEST_F(HexPagingRun, SidewaysCommandsAreInvalid) {
  File(TabBytes(1000));
  Run("left 5<Enter>");
  EXPECT_EQ(Row(2), CommandRow("left 5", "     Invalid in this mode"));
  Run("right 5<Enter>");
  EXPECT_EQ(Row(2), CommandRow("right 5", "     Invalid in this mode"));
  Run("12<Enter>");
  EXPECT_EQ(Row(2), CommandRow("12", "     Invalid in this mode"));
  // The parameter is checked before the mode, so "5x" gets its own message although LEFT cannot be
  // used here.
  Run("left 5x<Enter>");
  EXPECT_EQ(Row(2), CommandRow("left 5x", "        Invalid parameter"));
}

// One line whose display column c holds the digit c mod 10.
std::string ColumnLine(int width) {
  std::string line;
  for (int c = 1; c <= width; ++c) line += static_cast<char>('0' + c % 10);
  return line;
}

// The data row showing that line from column first.
std::string ColumnRow(int width, int first) {
  return Place({{1, ColumnLine(width).substr(first - 1, 80)}});
}

struct SidewaysCase {
  int width;
  const char* keys;
  unsigned left;
  int beeps;
};

class SidewaysRun : public ViewerRun {};

TEST_F(SidewaysRun, LimitsByWidth) {
  // 100 columns leave 100 - 79 = 21 as the last left column. After F8 the first F4 stops short of
  // it, so the second has room and does not beep. A line of 60 columns fits the screen, yet can
  // move until only its last column shows: "right 59" is accepted, "right 60" is refused without
  // moving. A command without a count moves by 1.
  const SidewaysCase cases[] = {
      {100, "<F4>", 21, 0},
      {100, "<F4><F4>", 21, 1},
      {100, "<F4><F3>", 1, 0},
      {100, "<F3>", 1, 1},
      {100, "<F8><F4><F4>", 21, 0},
      {60, "right 5<Enter>", 6, 0},
      {60, "right 60<Enter>", 1, 1},
      {60, "right 59<Enter>left 100<Enter>", 1, 0},
      {60, "r<Enter>r<Enter>l<Enter>", 2, 0},
  };
  for (const SidewaysCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " columns: " + c.keys);
    File(ColumnLine(c.width) + "\nshort");
    Run(c.keys);
    // The digits repeat every ten columns, so left columns 1, 11 and 21 of the 100-column line
    // look alike on row 3; the title tells them apart.
    EXPECT_EQ(Row(1), TitleRow("file.txt", 1, 2, c.left, c.width));
    EXPECT_EQ(Row(3), ColumnRow(c.width, c.left));
    EXPECT_EQ(Machine().Beeps(), c.beeps);
  }
}

TEST_F(SidewaysRun, LoneCarriageReturnsTakeTheirColumns) {
  // Each CR not before an LF shows as a glyph in a column of its own, so the line's end is
  // reachable: the far right window ends with END.
  std::string line;
  for (int i = 0; i < 120; ++i) line += "X\r";
  File(line + "END");
  Run("<F4><F4><F4>");
  EXPECT_EQ(Row(1), TitleRow("file.txt", 1, 1, 164, 243));
  std::string pairs;
  for (int i = 0; i < 38; ++i) pairs += "\u266AX";
  EXPECT_EQ(Row(3), pairs + "\u266A" + "END");
  EXPECT_EQ(Machine().Beeps(), 0);
}

TEST_F(SidewaysRun, TheWidestLineTheBufferHolds) {
  File(ColumnLine(65520));  // opens in hex form
  Run("hex off<Enter>right 65500<Enter>");
  EXPECT_EQ(Row(1), TitleRow("file.txt", 1, 1, 65441, 65520));
  EXPECT_EQ(Row(3), ColumnRow(65520, 65441));
  // 65441 + 65535 does not fit in 16 bits and would wrap to 65440, which looks like a valid
  // column. The move must be refused at the limit instead.
  Run("hex off<Enter>right 65500<Enter>right 65535<Enter>");
  EXPECT_EQ(Row(1), TitleRow("file.txt", 1, 1, 65441, 65520));
  EXPECT_EQ(Machine().Beeps(), 1);
}

class PageHalfRun : public ViewerRun {
 protected:
  void SetUp() override { File(NumberedLines(100)); }
};

TEST_F(PageHalfRun, F8SwitchesTheLabelAndTheAmounts) {
  Run("abc<F8>");
  EXPECT_EQ(Row(25), KeyRow("HALF"));
  EXPECT_EQ(Row(2), CommandRow("abc"));  // no redraw, no beep
  EXPECT_EQ(Row(3), LineRow(1));
  EXPECT_EQ(Machine().Beeps(), 0);
  Run("<F8><PgDn>");
  EXPECT_EQ(Row(3), LineRow(12));
  Run("<F8><PgDn><F8>");
  EXPECT_EQ(Row(25), KeyRow("PAGE"));
  Run("<F8><PgDn><F8><PgDn>");
  // 1 + 11 = 12 with the half page, then 12 + 22 = 34 with the whole page.
  EXPECT_EQ(Row(3), LineRow(34));
}

class HomeRun : public ViewerRun {};

TEST_F(HomeRun, HomeInBothModes) {
  // 100 lines with a first line wide enough for F4, so Home has both a line and a column to bring
  // back to 1.
  File(ColumnLine(100) + "\n" + NumberedLines(99));
  Run("<PgDn><F4><Home>");
  EXPECT_EQ(Row(1), TitleRow("file.txt", 1, 100, 1, 100));
  EXPECT_EQ(Row(3), ColumnRow(100, 1));
  Run("<Home>");  // already there: redrawn, never refused
  EXPECT_EQ(Machine().Beeps(), 0);

  File(TabBytes(1000));
  Run("<PgDn><PgDn><Home>");
  EXPECT_EQ(Row(3), HexRow(0, '\t', '.'));
  Run("<Home>");
  EXPECT_EQ(Machine().Beeps(), 0);
}

}  // namespace
}  // namespace vardex::e2e
