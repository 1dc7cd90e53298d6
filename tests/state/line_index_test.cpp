// The line index: measuring a portion, the hex choice, the totals, and locating lines.
#include "state/line_index.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/forms.h"
#include "simulated/simulated_pc.h"
#include "support/harness.h"
#include "viewer/viewer.h"

namespace vardex {
namespace {

// The index alone, over a portion held in a string.
class LineIndexTest : public ::testing::Test {
 protected:
  // The fixture keeps its own copy of the bytes, because the index is given just a view of them
  // and a later Locate needs the same portion again.
  PortionMeasures Scan(std::string_view bytes) {
    portion = bytes;
    return index.Scan(Portion());
  }
  // Made anew at each call, since assigning to the string may move its bytes and leave an older
  // span dangling.
  std::span<const uint8_t> Portion() const {
    return {reinterpret_cast<const uint8_t*>(portion.data()), portion.size()};
  }

  LineIndex index;
  std::string portion;
};

// The run's scan: the hex choice, the totals and the frame.
class ScanPortionTest : public ::testing::Test {
 protected:
  ScanPortionTest() { AllocateBuffer(viewer); }

  void Scan(std::string_view bytes) {
    LoadPortionBytes(viewer, bytes);
    viewer.ScanPortion();
  }

  std::string PositionText() {
    std::span<uint8_t> text = viewer.forms.frameForm.Field(kPositionField).Text();
    return {text.begin(), text.end()};
  }

  // The order of these members matters: the viewer is built on the machine, and the reference to
  // its state needs the viewer.
  SimulatedPc pc;
  Viewer viewer{pc};
  ViewerState& state = viewer.state;
};

TEST(TabAdvance, EveryTabEndsOnATabStop) {
  struct Case {
    uint16_t column;
    uint16_t advance;
  };
  // The advance is 8 - (column - 1) % 8: at column 4 it is 8 - 3 = 5, which leads to column 9. At
  // 65535 it is 2, and the column reached would no longer fit in 16 bits, though the advance does.
  constexpr Case kCases[] = {
      {1, 8}, {2, 7}, {4, 5}, {8, 1}, {9, 8}, {16, 1}, {17, 8}, {65521, 8}, {65528, 1}, {65535, 2},
  };
  for (const Case& c : kCases) EXPECT_EQ(TabAdvance(c.column), c.advance) << c.column;
}

TEST_F(LineIndexTest, CountsLinesAndMeasuresWidths) {
  struct Case {
    const char* name;
    // A std::string and not a C string, because one case contains a zero byte.
    std::string bytes;
    uint16_t lineCount;
    uint16_t width;
  };
  // The line count is the number of line feeds plus one, so "abc\n" has 2 lines. In the last case
  // the tab leads to column 9, where the x stands, so the width is 9.
  const Case kCases[] = {
      {"no line feed", "abcde", 1, 5},
      {"three letters and a line feed", "abc\n", 2, 3},
      {"a single line feed", "\n", 2, 0},
      {"CR LF lines", "ab\r\ncdef\r\n", 3, 4},
      {"a CR inside a line takes its glyph's column", "a\rbc\n", 2, 4},
      {"CR-only line ends make one line", "one\rtwo\rthree", 1, 13},
      {"control bytes are ordinary characters", std::string("\x1A\x0C\x00x", 4), 1, 4},
      {"a tab at column 1", "\t", 1, 8},
      {"three characters and a tab", "abc\t", 1, 8},
      {"eight characters and a tab", "abcdefgh\t", 1, 16},
      {"the widest line wins", "ab\n\tx\nabc", 3, 9},
  };
  for (const Case& c : kCases) {
    const PortionMeasures measures = Scan(c.bytes);
    EXPECT_EQ(measures.lineCount, c.lineCount) << c.name;
    EXPECT_EQ(measures.width, c.width) << c.name;
  }
}

TEST(LineIndexCrTest, ACrCountsWhereItIsShown) {
  // Only the CR just before an LF is left out of a line; every other CR is shown as a glyph,
  // so the widths count it as the view lays it out.
  struct Case {
    const char* name;
    std::string bytes;
    uint16_t width;
    // The length in bytes, with a tab counted as one. In "\r\tx" the CR takes column 1, the tab
    // leads from 2 to 9 and x stands there: width 9, raw width 3.
    uint16_t rawWidth;
  };
  const Case kCases[] = {
      {"CR LF", "ab\r\ncd", 2, 2},
      {"a CR inside a line", "a\rbc\n", 4, 4},
      {"two CRs before LF: the first is shown", "third\r\r\n", 6, 6},
      {"a portion ending in CR", "last\r", 5, 5},
      {"a lone CR", "\r", 1, 1},
      {"an empty CR LF line", "\r\n", 0, 0},
      {"a tab after a lone CR stands at column 2", "\r\tx", 9, 3},
      {"X CR pairs then END",
       [] {
         // 120 pairs of 2 characters and the 3 of "END" make 243.
         std::string line;
         for (int i = 0; i < 120; ++i) line += "X\r";
         return line + "END";
       }(),
       243, 243},
  };
  for (const Case& c : kCases) {
    // A new index for each case, because the raw width is kept from one scan to the next and a
    // long case would hide the shorter ones after it.
    LineIndex index;
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
    EXPECT_EQ(index.Scan({bytes, c.bytes.size()}).width, c.width) << c.name;
    EXPECT_EQ(index.RawWidth(), c.rawWidth) << c.name;
    // The widths are the located line's, laid out.
    const std::optional<Line> first = index.Locate({bytes, c.bytes.size()}, 1);
    ASSERT_TRUE(first) << c.name;
    EXPECT_EQ(first->length, c.rawWidth) << c.name;
  }
}

TEST_F(LineIndexTest, RawWidthIsTheLongestLineOfAnyPortionSoFar) {
  EXPECT_EQ(Scan("\tabc\r\nxy").width, 11);
  // The tab makes the difference: 8 + 3 = 11 columns, but 4 bytes.
  EXPECT_EQ(index.RawWidth(), 4);
  const PortionMeasures next = Scan("a\nb");
  EXPECT_EQ(index.RawWidth(), 4);
  // The width and the line count belong to the new portion alone, unlike the raw width.
  EXPECT_EQ(next.width, 1);
  EXPECT_EQ(next.lineCount, 2);
}

TEST_F(LineIndexTest, TabsThatReachTheLimitAreCountedAsOneColumnFromThenOn) {
  // Laid out in full, the tabs would take 8191 * 8 = 65,528 columns. Once blocked, a tab counts as
  // one column, also those before the limit, which gives 8191.
  const PortionMeasures blocked = Scan(std::string(8191, '\t') + "\nabc");
  EXPECT_TRUE(index.TabsBlocked());
  EXPECT_EQ(blocked.width, 8191);
  EXPECT_EQ(blocked.lineCount, 2);

  // The block outlasts the portion that caused it; otherwise this width would be 9.
  EXPECT_EQ(Scan("\tx").width, 2);
}

TEST_F(LineIndexTest, WidthStaysABoundWhenALineIsWiderThan65535Columns) {
  // 8,190 tabs bring the next character to column 65,521, short of the tab limit.
  const std::string tabs(8190, '\t');
  // 65,520 + 15 = 65,535, the largest width that fits in 16 bits.
  EXPECT_EQ(Scan(tabs + std::string(15, 'x')).width, 65535);
  EXPECT_FALSE(index.TabsBlocked());

  // One character more would wrap a 16-bit width to 0. It stays at 65,535 instead, and the short
  // line after it does not lower it.
  EXPECT_EQ(Scan(tabs + std::string(16, 'x') + "\nshort").width, 65535);
  EXPECT_FALSE(index.TabsBlocked());

  EXPECT_EQ(Scan(tabs + std::string(3000, 'x')).width, 65535);
}

TEST_F(ScanPortionTest, OnlyTheFirstLoadChoosesTheHexForm) {
  Scan(std::string(511, 'x'));
  EXPECT_FALSE(state.hexMode);
  // The tab stands at column 505 and advances by 8, so the line is 512 columns wide, one more than
  // the line above that stayed in text form.
  Scan(std::string(504, 'x') + "\t");  // 512 columns through a tab
  EXPECT_TRUE(state.hexMode);

  // Reset by hand, so that a true value afterwards could come only from the scan of the next
  // portion.
  state.hexMode = false;
  state.nextLoad = true;
  Scan(std::string(600, 'x'));
  EXPECT_FALSE(state.hexMode);
}

TEST_F(ScanPortionTest, TotalsGoIntoThePositionText) {
  // Two line feeds make 3 lines, and the tab with "defgh" takes 8 + 5 = 13 columns. The current
  // line and column are left blank, as the scan fills in just the totals.
  Scan("abc\n\tdefgh\n");
  EXPECT_EQ(PositionText(), "Line       of     3; Column       of    13");
  Scan(std::string(65520, '\n'));
  EXPECT_EQ(PositionText(), "Line       of 65521; Column       of     0");
}

TEST_F(ScanPortionTest, TheFrameIsShownAfterAScanButNotOnNextInHexForm) {
  // The video setup and the attributes come first, because the frame is drawn by this scan.
  viewer.Screen().SetupVideo();
  AssignFormAttributes(viewer.forms, viewer.Engine(), viewer.Screen().Attrs());
  Scan("abc");
  EXPECT_EQ(pc.RowText(2).substr(0, 11), "COMMAND ==>");

  // Wipes the frame of the first scan, so that row 2 stays blank unless the second scan draws it
  // again.
  viewer.Screen().ClearScreen(viewer.Screen().Attrs().normal);
  state.nextLoad = true;
  state.hexMode = true;
  Scan("defg");
  EXPECT_EQ(pc.RowText(2), std::string(80, ' '));
}

class LocateLineTest : public LineIndexTest {
 protected:
  // Replaces the portion without scanning it, so the index is not told of the change and keeps the
  // cache of the portion before.
  void Hold(std::string_view bytes) { portion = bytes; }
  // The located line as text, or "(none)".
  std::string Line(uint16_t n) {
    // The type is qualified because the method's own name, Line, hides it here.
    const std::optional<vardex::Line> line = index.Locate(Portion(), n);
    if (!line) return "(none)";
    return portion.substr(line->offset, line->length);
  }
};

TEST_F(LocateLineTest, FindsLinesForwardAndBackFromTheCache) {
  Hold("first\nsecond\r\nthird\r\r\nlast\r");
  EXPECT_EQ(Line(1), "first");
  EXPECT_EQ(Line(2), "second");
  EXPECT_EQ(Line(4), "last\r");   // a CR without an LF after it stays
  EXPECT_EQ(Line(3), "third\r");  // only the CR just before the LF is left out
  EXPECT_EQ(Line(5), "(none)");
  EXPECT_EQ(index.CachedLine(), 3);  // a failed walk keeps the line found last
  EXPECT_EQ(Line(2), "second");
  EXPECT_EQ(Line(1), "first");
}

TEST_F(LocateLineTest, TheEmptyLineAfterAFinalLineFeedCannotBeLocated) {
  Hold("abc\n");
  EXPECT_EQ(Line(1), "abc");
  // Scan counts 2 lines for these bytes, but no bytes follow the line feed, so Locate finds
  // nothing. An empty line that has its own line end, as below, is found.
  EXPECT_EQ(Line(2), "(none)");
  Hold("\r\n");
  EXPECT_EQ(Line(1), "");
}

TEST_F(LocateLineTest, LineZeroIsTheFirstLineAndLeavesTheCacheTrue) {
  Hold("one\ntwo\nthree");
  EXPECT_EQ(Line(3), "three");
  const std::optional<vardex::Line> first = index.Locate(Portion(), 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->offset, 0);
  EXPECT_EQ(first->length, 3);
  // Were the first line cached under number 0, a walk of two lines from it would give "three"
  // here.
  EXPECT_EQ(Line(2), "two");
  EXPECT_EQ(Line(1), "one");
}

TEST_F(LocateLineTest, ACacheLeftFromALongerPortionIsNotFollowed) {
  Hold(std::string(500, 'x') + "\nfar\nfarther");
  EXPECT_EQ(Line(3), "farther");
  Hold("ab\ncd");
  EXPECT_EQ(Line(2), "cd");
  EXPECT_EQ(Line(3), "(none)");
}

}  // namespace
}  // namespace vardex
