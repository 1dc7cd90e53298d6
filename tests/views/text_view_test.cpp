// Golden rows of the text view: the window over expanded tabs, glyphs for every byte, and the
// match highlight by character index.
#include "views/text_view.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/screen.h"
#include "simulated/simulated_pc.h"
#include "state/viewer_state.h"

namespace vardex {
namespace {

const std::string kBlankRow(80, ' ');

// A row's text padded with blanks to 80 columns; the text is ASCII.
std::string Row(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

class TextViewTest : public ::testing::Test {
 protected:
  TextViewTest() { screen.SetupVideo(); }

  void Draw(std::string_view bytes, uint16_t firstLine = 1, uint16_t firstColumn = 1) {
    portion = bytes;
    state.portionLen = static_cast<uint16_t>(bytes.size());
    DrawTextView(screen, state, Portion(), firstLine, firstColumn);
  }

  // Attributes of a data-area row: n normal, B bright.
  std::string Attrs(int row) {
    const Attributes& attributes = screen.Attrs();
    return pc.RowAttrs(row, {{attributes.normal, 'n'}, {attributes.bright, 'B'}});
  }

  std::span<const uint8_t> Portion() const {
    return {reinterpret_cast<const uint8_t*>(portion.data()), portion.size()};
  }

  SimulatedPc pc;
  Screen screen{pc};
  ViewerState state;
  std::string portion;
};

TEST_F(TextViewTest, TabsExpandToStopsAndTheWindowCutsThem) {
  const struct {
    const char* line;
    uint16_t firstColumn;
    std::string row;
  } kCases[] = {
      {"\tx", 1, Row("        x")},
      {"\tx", 5, Row("    x")},  // only the tab's blanks from the window's edge on
      {"1234567\tx", 1, Row("1234567 x")},
      {"12345678\tx", 1, Row("12345678        x")},
      {"abc\tdef", 3, Row("c     def")},
      {"abc", 4, kBlankRow},  // the line ends left of the window
      {"", 1, kBlankRow},
  };
  for (const auto& c : kCases) {
    Draw(c.line, 1, c.firstColumn);
    EXPECT_EQ(pc.RowText(3), c.row) << c.line << " from column " << c.firstColumn;
  }
}

TEST_F(TextViewTest, ALongLineIsCutAfter80Cells) {
  const std::string letters = "0123456789abcdefghijklmnopqrstuvwxyz";
  const std::string line = letters + letters + letters + letters;
  Draw(line);
  EXPECT_EQ(pc.RowText(3), line.substr(0, 80));
  Draw(std::string(77, 'a') + "\tz");  // the tab's blanks run past the last cell
  EXPECT_EQ(pc.RowText(3), std::string(77, 'a') + "   ");
  Draw(line, 1, 30);
  EXPECT_EQ(pc.RowText(3), line.substr(29, 80));
}

TEST_F(TextViewTest, EveryByteIsShownAsItsGlyph) {
  using namespace std::string_literals;
  Draw(
      "\x01\x00"
      "A\rB\x1A\r\nnext"s);
  // The CR before the LF is not shown; one elsewhere is the musical note of 0Dh.
  EXPECT_EQ(pc.RowText(3), "\u263A A\u266AB\u2192" + std::string(74, ' '));
  EXPECT_EQ(pc.CharAt(3, 2), 0x00);
  EXPECT_EQ(pc.RowText(4), Row("next"));

  state.tabsOff = true;
  Draw("a\tb");
  EXPECT_EQ(pc.RowText(3), "a\u25CBb" + std::string(77, ' '));
  state.tabsOff = false;
  const std::string tooWide(8191, '\t');
  state.lines.Scan({reinterpret_cast<const uint8_t*>(tooWide.data()), tooWide.size()});
  ASSERT_TRUE(state.lines.TabsBlocked());
  Draw("a\tb");
  EXPECT_EQ(pc.RowText(3), "a\u25CBb" + std::string(77, ' '));
}

TEST_F(TextViewTest, TwentyTwoLinesFromTheFirstLineAndBlankRowsAfterTheLast) {
  std::string lines;
  for (int n = 1; n <= 30; ++n) lines += "line " + std::to_string(n) + "\r\n";
  Draw(lines, 5);
  EXPECT_EQ(pc.RowText(3), Row("line 5"));
  EXPECT_EQ(pc.RowText(24), Row("line 26"));

  Draw(lines, 20);
  EXPECT_EQ(pc.RowText(13), Row("line 30"));
  EXPECT_EQ(pc.RowText(14), kBlankRow);  // the empty line after the last line feed
  EXPECT_EQ(pc.RowText(24), kBlankRow);

  Draw(lines, 40);
  for (int row = 3; row <= 24; ++row) EXPECT_EQ(pc.RowText(row), kBlankRow) << row;
}

TEST_F(TextViewTest, TheMatchIsBrightByCharacterIndexForOneDrawingOnly) {
  const std::string lines = "ab\tcdef\nab\tcdef\n";
  const std::string normal(80, 'n');
  const struct {
    uint16_t firstColumn;
    std::string attrs;
  } kCases[] = {
      // Indices 2 to 5: every blank of the tab, then c, d and e.
      {1, "nnBBBBBBBBBn" + std::string(68, 'n')},
      {5, "BBBBBBBn" + std::string(72, 'n')},
  };
  for (const auto& c : kCases) {
    state.matchShown = true;
    state.searchPos = 2;
    state.searchCol = 3;
    state.findLen = 4;
    Draw(lines, 1, c.firstColumn);
    EXPECT_EQ(Attrs(3), normal);
    EXPECT_EQ(Attrs(4), c.attrs) << c.firstColumn;
    EXPECT_FALSE(state.matchShown);
  }
  Draw(lines);
  EXPECT_EQ(Attrs(4), normal);

  state.matchShown = true;
  state.searchPos = 0;  // no drawn row is line 0
  Draw(lines);
  EXPECT_EQ(Attrs(3), normal);
}

}  // namespace
}  // namespace vardex
