// The line index: measuring a portion, the hex choice, the totals, and locating lines.
#include "state/line_index.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/forms.h"
#include "simulated/simulated_pc.h"
#include "state/viewer.h"
#include "support/harness.h"

namespace vardex {
namespace {

class LineIndexTest : public ::testing::Test {
 protected:
  LineIndexTest() { AllocateBuffer(viewer); }

  void Scan(std::string_view bytes) {
    LoadPortionBytes(viewer, bytes);
    viewer.ScanPortion();
  }

  std::string PositionText() {
    std::span<uint8_t> text = viewer.forms.frameForm.Field(kPositionText).Text();
    return {text.begin(), text.end()};
  }

  SimulatedPc pc;
  Viewer viewer{pc};
  ViewerState& state = viewer.state;
};

TEST(TabAdvance, EveryTabEndsOnATabStop) {
  struct Case {
    uint16_t column;
    uint16_t advance;
  };
  constexpr Case kCases[] = {
      {1, 8}, {2, 7}, {4, 5}, {8, 1}, {9, 8}, {16, 1}, {17, 8}, {65521, 8}, {65528, 1}, {65535, 2},
  };
  for (const Case& c : kCases) EXPECT_EQ(TabAdvance(c.column), c.advance) << c.column;
}

TEST_F(LineIndexTest, CountsLinesAndMeasuresWidths) {
  struct Case {
    const char* name;
    std::string bytes;
    uint16_t lineCount;
    uint16_t width;
  };
  const Case kCases[] = {
      {"no line feed", "abcde", 1, 5},
      {"three letters and a line feed", "abc\n", 2, 3},
      {"a single line feed", "\n", 2, 0},
      {"CR LF lines", "ab\r\ncdef\r\n", 3, 4},
      {"a CR inside a line takes no column", "a\rbc\n", 2, 3},
      {"CR-only line ends make one line", "one\rtwo\rthree", 1, 11},
      {"control bytes are ordinary characters", std::string("\x1A\x0C\x00x", 4), 1, 4},
      {"a tab at column 1", "\t", 1, 8},
      {"three characters and a tab", "abc\t", 1, 8},
      {"eight characters and a tab", "abcdefgh\t", 1, 16},
      {"the widest line wins", "ab\n\tx\nabc", 3, 9},
  };
  for (const Case& c : kCases) {
    Scan(c.bytes);
    EXPECT_EQ(state.lineCount, c.lineCount) << c.name;
    EXPECT_EQ(state.width, c.width) << c.name;
  }
}

TEST_F(LineIndexTest, RawWidthIsTheLongestLineOfAnyPortionSoFar) {
  Scan("\tabc\r\nxy");
  EXPECT_EQ(state.widthRaw, 4);
  EXPECT_EQ(state.width, 11);
  state.nextLoad = true;
  Scan("a\nb");
  EXPECT_EQ(state.widthRaw, 4);
  EXPECT_EQ(state.width, 1);
  EXPECT_EQ(state.lineCount, 2);
}

TEST_F(LineIndexTest, TabsThatReachTheLimitAreCountedAsOneColumnFromThenOn) {
  Scan(std::string(8191, '\t') + "\nabc");
  EXPECT_TRUE(state.tabsBlocked);
  EXPECT_EQ(state.width, 8191);
  EXPECT_EQ(state.lineCount, 2);

  state.nextLoad = true;
  Scan("\tx");
  EXPECT_EQ(state.width, 2);
}

TEST_F(LineIndexTest, WidthStaysABoundWhenALineIsWiderThan65535Columns) {
  // 8,190 tabs bring the next character to column 65,521, short of the tab limit.
  const std::string tabs(8190, '\t');
  Scan(tabs + std::string(15, 'x'));
  EXPECT_FALSE(state.tabsBlocked);
  EXPECT_EQ(state.width, 65535);

  Scan(tabs + std::string(16, 'x') + "\nshort");
  EXPECT_FALSE(state.tabsBlocked);
  EXPECT_EQ(state.width, 65535);

  Scan(tabs + std::string(3000, 'x'));
  EXPECT_EQ(state.width, 65535);
}

TEST_F(LineIndexTest, OnlyTheFirstLoadChoosesTheHexForm) {
  Scan(std::string(511, 'x'));
  EXPECT_FALSE(state.hexMode);
  Scan(std::string(504, 'x') + "\t");  // 512 columns through a tab
  EXPECT_TRUE(state.hexMode);

  state.hexMode = false;
  state.nextLoad = true;
  Scan(std::string(600, 'x'));
  EXPECT_FALSE(state.hexMode);
}

TEST_F(LineIndexTest, TotalsGoIntoThePositionText) {
  Scan("abc\n\tdefgh\n");
  EXPECT_EQ(PositionText(), "Line       of     3; Column       of    13");
  Scan(std::string(65520, '\n'));
  EXPECT_EQ(PositionText(), "Line       of 65521; Column       of     0");
}

TEST_F(LineIndexTest, TheFrameIsShownAfterAScanButNotOnNextInHexForm) {
  viewer.Display().SetupVideo();
  AssignFormAttributes(viewer.forms, viewer.Engine(), viewer.Display().Attrs());
  Scan("abc");
  EXPECT_EQ(pc.RowText(2).substr(0, 11), "COMMAND ==>");

  viewer.Display().ClearScreen(viewer.Display().Attrs().normal);
  state.nextLoad = true;
  state.hexMode = true;
  Scan("defg");
  EXPECT_EQ(pc.RowText(2), std::string(80, ' '));
}

class LocateLineTest : public LineIndexTest {
 protected:
  // The located line as text, or "(none)".
  std::string Line(uint16_t n) {
    uint16_t offset = 0;
    uint16_t length = 0;
    if (!viewer.LocateLine(n, offset, length)) return "(none)";
    const uint8_t* bytes = viewer.Buffer().data() + offset;
    return {bytes, bytes + length};
  }
};

TEST_F(LocateLineTest, FindsLinesForwardAndBackFromTheCache) {
  LoadPortionBytes(viewer, "first\nsecond\r\nthird\r\r\nlast\r");
  EXPECT_EQ(Line(1), "first");
  EXPECT_EQ(Line(2), "second");
  EXPECT_EQ(Line(4), "last\r");   // a CR without an LF after it stays
  EXPECT_EQ(Line(3), "third\r");  // only the CR just before the LF is left out
  EXPECT_EQ(Line(5), "(none)");
  EXPECT_EQ(state.cachedLine, 3);  // a failed walk keeps the line found last
  EXPECT_EQ(Line(2), "second");
  EXPECT_EQ(Line(1), "first");
}

TEST_F(LocateLineTest, TheEmptyLineAfterAFinalLineFeedCannotBeLocated) {
  LoadPortionBytes(viewer, "abc\n");
  EXPECT_EQ(Line(1), "abc");
  EXPECT_EQ(Line(2), "(none)");
  LoadPortionBytes(viewer, "\r\n");
  EXPECT_EQ(Line(1), "");
}

TEST_F(LocateLineTest, LineZeroIsTheFirstLineAndLeavesTheCacheTrue) {
  LoadPortionBytes(viewer, "one\ntwo\nthree");
  EXPECT_EQ(Line(3), "three");
  uint16_t offset = 99;
  uint16_t length = 99;
  ASSERT_TRUE(viewer.LocateLine(0, offset, length));
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(Line(2), "two");
  EXPECT_EQ(Line(1), "one");
}

TEST_F(LocateLineTest, ACacheLeftFromALongerPortionIsNotFollowed) {
  LoadPortionBytes(viewer, std::string(500, 'x') + "\nfar\nfarther");
  EXPECT_EQ(Line(3), "farther");
  LoadPortionBytes(viewer, "ab\ncd");
  EXPECT_EQ(Line(2), "cd");
  EXPECT_EQ(Line(3), "(none)");
}

}  // namespace
}  // namespace vardex
