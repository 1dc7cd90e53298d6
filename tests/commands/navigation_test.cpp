// Navigation limits on a viewer whose portion metrics are set directly: where each move lands,
// which refusal it gives at a limit, and what it leaves in searchPos.
#include "commands/navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "commands/outcome_printer.h"
#include "screen/forms.h"
#include "simulated/simulated_pc.h"
#include "state/messages.h"
#include "state/window.h"
#include "viewer/viewer.h"

namespace vardex {
namespace {

using Move = Outcome (*)(ViewerState&);

// These endings carry no message, so the tables can share them; a refusal with a message is
// spelled out where it is expected.
constexpr Outcome kRedraw{Ending::Redraw};
constexpr Outcome kRejectClear{Ending::RejectClear};
constexpr Outcome kRejectKeep{Ending::RejectKeep};

// The vertical keys, which the text and hex tables share.
constexpr Move kPgDn = &KeyPageDown;
constexpr Move kPgUp = &KeyPageUp;
constexpr Move kDown = &KeyDown;
constexpr Move kUp = &KeyUp;
// The rows call this move both End and F2, and the next one F1; the names differ, the function
// under test does not.
constexpr Move kBottom = &KeyBottom;
constexpr Move kTop = &KeyTop;

// A searchPos no move would produce, to show that a refusal leaves it alone.
constexpr uint16_t kUntouched = 4321;

// The tables run each row on a ViewerState of their own. The fixture's viewer serves the tests
// that need command parsing, the page label or several moves in a row.
class NavigationTest : public ::testing::Test {
 protected:
  // Sets only the metrics and the searchPos marker. topLine, leftCol and hexMode stay as they
  // were, so a test can shrink the portion under an existing position, but must leave hex mode
  // itself.
  void TextPortion(uint16_t lines, uint16_t width = 80) {
    viewer.state.lineCount = lines;
    viewer.state.width = width;
    viewer.state.searchPos = kUntouched;
  }
  // Switches hex mode on and leaves it on; hexTop is not reset, so a test that calls this later
  // starts from wherever the last hex move ended.
  void HexPortion(uint16_t length) {
    viewer.state.hexMode = true;
    viewer.state.portionLen = length;
    viewer.state.searchPos = kUntouched;
  }
  // A command typed and entered, as the command loop hands it over.
  Outcome Command(std::string_view text) {
    // Padding with spaces to the full field length overwrites the previous command. Without it,
    // "down" entered after "DOWN 2" would still have the old count behind it.
    std::string line(text);
    line.resize(kCommandFieldLength, ' ');
    std::ranges::copy(line, viewer.CommandField().begin());
    return viewer.ParseCommand();
  }
  // Reads the label back from the command form, so the toggle test checks the text put there and
  // not just the flag in the state.
  std::string PageLabel() {
    std::span<uint8_t> label = viewer.forms.cmdForm.Field(kPageLabelField).Text();
    return {label.begin(), label.end()};
  }

  // Must stay declared before viewer, which is constructed from it: members are initialised in
  // declaration order and destroyed in reverse.
  SimulatedPc pc;
  Viewer viewer{pc};
};

// One row: a portion and starting line, the move, and the state it must leave. A refused move
// repeats the starting line in top2 and expects kUntouched in searchPos.
struct TextCase {
  const char* name;
  uint16_t lines;
  uint16_t top;
  Move move;
  Outcome expected;
  uint16_t top2;       // topLine afterwards
  uint16_t searchPos;  // searchPos afterwards
};

TEST_F(NavigationTest, TextVerticalMoves) {
  const TextCase cases[] = {
      {"100 lines: PgDn from 1", 100, 1, kPgDn, kRedraw, 23, 22},
      {"100 lines: End from 1", 100, 1, kBottom, kRedraw, 79, 78},
      {"100 lines: PgDn at the last window", 100, 79, kPgDn, kRejectClear, 79, kUntouched},
      {"100 lines: Down at the last window", 100, 79, kDown, kRejectClear, 79, kUntouched},
      {"100 lines: End at the last window", 100, 79, kBottom, kRejectClear, 79, kUntouched},
      {"100 lines: F1 back to 1", 100, 79, kTop, kRedraw, 1, 0},
      {"100 lines: Down from 78", 100, 78, kDown, kRedraw, 79, 78},
      {"100 lines: DOWN 77 from 1 stops short of the last window", 100, 1,
       [](ViewerState& s) { return TextDown(s, 77); }, kRedraw, 78, 77},
      {"100 lines: PgUp from 30", 100, 30, kPgUp, kRedraw, 8, 7},
      {"100 lines: PgUp from 22 reaches 1", 100, 22, kPgUp, kRedraw, 1, 0},
      {"100 lines: PgUp from 23", 100, 23, kPgUp, kRedraw, 1, 0},
      {"30 lines: PgDn takes the last window", 30, 1, kPgDn, kRedraw, 9, 8},
      {"30 lines: second PgDn", 30, 9, kPgDn, kRejectClear, 9, kUntouched},
      {"23 lines: Down", 23, 1, kDown, kRedraw, 2, 1},
      {"22 lines: PgDn", 22, 1, kPgDn, kRejectClear, 1, kUntouched},
      {"22 lines: Down", 22, 1, kDown, kRejectClear, 1, kUntouched},
      {"22 lines: F2 at its only window", 22, 1, kBottom, kRejectClear, 1, kUntouched},
      {"21 lines: F2", 21, 1, kBottom, kRejectClear, 1, kUntouched},
      {"22 lines: PgUp at 1", 22, 1, kPgUp, kRejectClear, 1, kUntouched},
      {"22 lines: Up at 1", 22, 1, kUp, kRejectClear, 1, kUntouched},
      {"22 lines: F1 at 1", 22, 1, kTop, kRejectClear, 1, kUntouched},
      {"1 line: PgDn", 1, 1, kPgDn, kRejectClear, 1, kUntouched},
      {"UP 0 redraws in place", 100, 5, [](ViewerState& s) { return TextUp(s, 0); }, kRedraw, 5, 4},
      {"DOWN 0 redraws in place", 100, 5, [](ViewerState& s) { return TextDown(s, 0); }, kRedraw, 5,
       4},
      {"DOWN 0 at the last window", 100, 79, [](ViewerState& s) { return TextDown(s, 0); },
       kRejectClear, 79, kUntouched},
      {"DOWN 65535", 100, 1, [](ViewerState& s) { return TextDown(s, 65535); }, kRedraw, 79, 78},
      {"UP 70000", 100, 50, [](ViewerState& s) { return TextUp(s, 70000); }, kRedraw, 1, 0},
      {"65,535 lines: DOWN 65535 from the last window", 65535, 65514,
       [](ViewerState& s) { return TextDown(s, 65535); }, kRejectClear, 65514, kUntouched},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new state for each row keeps rows independent. The page size is not set here, so the PgUp
    // and PgDn rows depend on the defaults of ViewerState, a full page of 22 lines.
    ViewerState fresh;
    fresh.lineCount = c.lines;
    fresh.topLine = c.top;
    // An arbitrary column, checked again below to show that vertical moves leave it alone.
    fresh.leftCol = 7;
    fresh.searchPos = kUntouched;
    EXPECT_EQ(c.move(fresh), c.expected);
    EXPECT_EQ(fresh.topLine, c.top2);
    EXPECT_EQ(fresh.searchPos, c.searchPos);
    EXPECT_EQ(fresh.leftCol, 7);
  }
}

// One row for a sideways move. There is no searchPos member because the expected value is the same
// for every row.
struct ColumnCase {
  const char* name;
  uint16_t width;
  uint16_t left;
  Move move;
  Outcome expected;
  uint16_t left2;  // leftCol afterwards
};

// A move right is refused when leftCol plus the count exceeds the width; otherwise it stops at
// width - 79, the window showing the last 80 columns. For width 100, F4 from 1 aims at 81, which
// is within 100, and lands on 21; from 21 it aims at 101 and is refused. A line narrower than the
// window has no such stop: with width 60, RIGHT 59 reaches column 60.
TEST_F(NavigationTest, TextSidewaysMoves) {
  const Move f3 = &KeyLeft;
  const Move f4 = &KeyRight;
  // Unlike DOWN, an oversized RIGHT is refused, not shortened. The sum has to be wider than 16
  // bits to see that: 65456 + 65535 would wrap to 65455, which is within a width of 65535 and
  // would wrongly pass.
  const ColumnCase cases[] = {
      {"width 100: F4 shows the last 80 columns", 100, 1, f4, kRedraw, 21},
      {"width 100: second F4", 100, 21, f4, kRejectClear, 21},
      {"width 100: F3 from 21", 100, 21, f3, kRedraw, 1},
      {"width 100: F3 at 1", 100, 1, f3, kRejectClear, 1},
      {"width 200: F4 from 1", 200, 1, f4, kRedraw, 81},
      {"width 200: F3 from 50", 200, 50, f3, kRedraw, 1},
      {"width 200: F3 from 81", 200, 81, f3, kRedraw, 1},
      {"width 200: F3 from 82", 200, 82, f3, kRedraw, 2},
      {"width 60: RIGHT 5", 60, 1, [](ViewerState& s) { return TextRight(s, 5); }, kRedraw, 6},
      {"width 60: RIGHT 59 reaches the width", 60, 1,
       [](ViewerState& s) { return TextRight(s, 59); }, kRedraw, 60},
      {"width 60: RIGHT 60", 60, 1, [](ViewerState& s) { return TextRight(s, 60); }, kRejectClear,
       1},
      {"width 65,520: RIGHT 65500", 65520, 1, [](ViewerState& s) { return TextRight(s, 65500); },
       kRedraw, 65441},
      {"width 65,520: RIGHT 65535", 65520, 1, [](ViewerState& s) { return TextRight(s, 65535); },
       kRejectClear, 1},
      {"width 65,535: RIGHT 65535 from the last window", 65535, 65456,
       [](ViewerState& s) { return TextRight(s, 65535); }, kRejectClear, 65456},
      // After TABS OFF lowered the width the window may have to come back left.
      {"width 100 below leftCol 60: RIGHT 10", 100, 60,
       [](ViewerState& s) { return TextRight(s, 10); }, kRedraw, 21},
      {"width 150 below leftCol 200: RIGHT 0", 150, 200,
       [](ViewerState& s) { return TextRight(s, 0); }, kRejectClear, 200},
      {"LEFT 0 at column 5", 100, 5, [](ViewerState& s) { return TextLeft(s, 0); }, kRedraw, 5},
      {"LEFT 65535 at column 5", 100, 5, [](ViewerState& s) { return TextLeft(s, 65535); }, kRedraw,
       1},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerState fresh;
    fresh.lineCount = 100;
    fresh.topLine = 9;
    fresh.width = c.width;
    // May lie beyond what the width allows; the rows with columns 60 and 200 rely on that.
    fresh.leftCol = c.left;
    fresh.searchPos = kUntouched;
    EXPECT_EQ(c.move(fresh), c.expected);
    EXPECT_EQ(fresh.leftCol, c.left2);
    EXPECT_EQ(fresh.topLine, 9);
    EXPECT_EQ(fresh.searchPos, kUntouched);  // sideways moves never change it
  }
}

// One row for a hex move. Positions are byte offsets from 0, not line numbers from 1.
struct HexCase {
  const char* name;
  uint16_t length;
  uint16_t top;
  Move move;
  Outcome expected;
  uint16_t top2;       // hexTop afterwards
  uint16_t searchPos;  // searchPos afterwards
};

// The last window starts at the length rounded up to a whole row of 16, less the 352 bytes of a
// window: 1000 becomes 1008 and gives 656, 353 becomes 368 and gives 16, 352 gives 0. After a
// redraw searchPos equals hexTop itself, without the minus one of text mode.
TEST_F(NavigationTest, HexMoves) {
  // At a limit F1 and F2 end in RejectKeep while the other keys end in RejectClear; in text mode
  // all of them end in RejectClear. Zero counts differ by direction too: UP 0 is refused, DOWN 0
  // redraws. The counts are bytes here, and 4096 * 16 is 65536, which would become 0 if cut to 16
  // bits.
  const HexCase cases[] = {
      {"1,000 bytes: End", 1000, 0, kBottom, kRedraw, 656, 656},
      {"1,000 bytes: PgDn from 0", 1000, 0, kPgDn, kRedraw, 352, 352},
      {"1,000 bytes: PgDn from 352 takes the last window", 1000, 352, kPgDn, kRedraw, 656, 656},
      {"1,000 bytes: PgDn at the last window", 1000, 656, kPgDn, kRejectClear, 656, kUntouched},
      {"1,000 bytes: F2 at the last window", 1000, 656, kBottom, kRejectKeep, 656, kUntouched},
      {"1,000 bytes: Down from 640", 1000, 640, kDown, kRedraw, 656, 656},
      {"1,000 bytes: PgUp from 656", 1000, 656, kPgUp, kRedraw, 304, 304},
      {"1,000 bytes: PgUp from 304", 1000, 304, kPgUp, kRedraw, 0, 0},
      {"1,000 bytes: Up at 0", 1000, 0, kUp, kRejectClear, 0, kUntouched},
      {"1,000 bytes: F1 at 0", 1000, 0, kTop, kRejectKeep, 0, kUntouched},
      {"1,000 bytes: F1 from 656", 1000, 656, kTop, kRedraw, 0, 0},
      {"353 bytes: F2", 353, 0, kBottom, kRedraw, 16, 16},
      {"353 bytes: PgDn", 353, 0, kPgDn, kRedraw, 16, 16},
      {"353 bytes: Down", 353, 0, kDown, kRedraw, 16, 16},
      {"352 bytes: F2", 352, 0, kBottom, kRejectKeep, 0, kUntouched},
      {"352 bytes: PgDn", 352, 0, kPgDn, kRejectClear, 0, kUntouched},
      {"10 bytes: Down", 10, 0, kDown, kRejectClear, 0, kUntouched},
      {"UP 0 refuses", 1000, 352, [](ViewerState& s) { return HexUp(s, 0); }, kRejectClear, 352,
       kUntouched},
      {"DOWN 0 redraws in place", 1000, 352, [](ViewerState& s) { return HexDown(s, 0); }, kRedraw,
       352, 352},
      {"65,520 bytes: DOWN 4096", 65520, 0, [](ViewerState& s) { return HexDown(s, 4096 * 16); },
       kRedraw, 65168, 65168},
      {"65,520 bytes: UP 4096", 65520, 65168, [](ViewerState& s) { return HexUp(s, 4096 * 16); },
       kRedraw, 0, 0},
      {"65,520 bytes: DOWN 65535", 65520, 16,
       [](ViewerState& s) { return HexDown(s, 65535u * 16); }, kRedraw, 65168, 65168},
  };
  for (const HexCase& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerState fresh;
    fresh.hexMode = true;
    // Only the exact length is given; the moves must arrive at the rounded one themselves.
    fresh.portionLen = c.length;
    fresh.hexTop = c.top;
    fresh.topLine = 3;
    fresh.searchPos = kUntouched;
    EXPECT_EQ(c.move(fresh), c.expected);
    EXPECT_EQ(fresh.hexTop, c.top2);
    EXPECT_EQ(fresh.searchPos, c.searchPos);
    EXPECT_EQ(fresh.topLine, 3);
  }
}

// The keys and the commands refuse differently: a key gives RejectKeep without a message, a
// command names the mode as the reason.
TEST_F(NavigationTest, SidewaysKeysAndCommandsInHexMode) {
  HexPortion(1000);
  EXPECT_EQ(KeyLeft(viewer.state), kRejectKeep);
  EXPECT_EQ(KeyRight(viewer.state), kRejectKeep);
  EXPECT_EQ(Command("LEFT 5"), (Outcome{Ending::RejectMessage, kInvalidInThisMode}));
  EXPECT_EQ(Command("r 5"), (Outcome{Ending::RejectMessage, kInvalidInThisMode}));
  EXPECT_EQ(Command("right"), (Outcome{Ending::RejectMessage, kInvalidInThisMode}));
  // The count is examined before the mode.
  EXPECT_EQ(Command("LEFT 5x"), (Outcome{Ending::RejectMessage, kInvalidParameter}));
  EXPECT_EQ(viewer.state.searchPos, kUntouched);
}

TEST_F(NavigationTest, CountsInHexModeAreRows) {
  HexPortion(1000);
  EXPECT_EQ(Command("DOWN 2"), kRedraw);
  EXPECT_EQ(viewer.state.hexTop, 32);
  // A missing count means one row, so 32 becomes 48.
  EXPECT_EQ(Command("down"), kRedraw);
  EXPECT_EQ(viewer.state.hexTop, 48);
  EXPECT_EQ(Command("u 3"), kRedraw);
  EXPECT_EQ(viewer.state.hexTop, 0);
  // Half pages shorten the page keys only. DOWN 2 still moves 2 rows of 16 bytes, while PgDn now
  // moves 176, from 32 to 208.
  EXPECT_EQ(viewer.TogglePageHalf(), Outcome{Ending::Prompt});
  EXPECT_EQ(Command("DOWN 2"), kRedraw);
  EXPECT_EQ(viewer.state.hexTop, 32);
  EXPECT_EQ(KeyPageDown(viewer.state), kRedraw);
  EXPECT_EQ(viewer.state.hexTop, 208);
  EXPECT_EQ(KeyPageUp(viewer.state), kRedraw);
  EXPECT_EQ(viewer.state.hexTop, 32);
}

TEST_F(NavigationTest, CountsBeyond65535PassEveryLimitWhateverTheLineCount) {
  // A portion of few lines: a huge count must not shrink to the line count.
  HexPortion(1000);
  // Were the count limited to these 5 lines, DOWN 70000 would move 5 rows and stop at 80 instead
  // of 656.
  viewer.state.lineCount = 5;
  EXPECT_EQ(Command("DOWN 70000"), kRedraw);
  EXPECT_EQ(viewer.state.hexTop, 656);
  EXPECT_EQ(Command("UP 99999"), kRedraw);
  EXPECT_EQ(viewer.state.hexTop, 0);

  // TextPortion does not leave hex mode, and LEFT would be refused there.
  viewer.state.hexMode = false;
  TextPortion(5, 2000);
  viewer.state.leftCol = 500;
  EXPECT_EQ(Command("LEFT 70000"), kRedraw);
  EXPECT_EQ(viewer.state.leftCol, 1);
  EXPECT_EQ(Command("RIGHT 70000"), kRejectClear) << "refused, as RIGHT 65535 is";
  EXPECT_EQ(viewer.state.leftCol, 1);
}

TEST_F(NavigationTest, CountWordsInTextMode) {
  TextPortion(100, 100);
  EXPECT_EQ(Command("DOWN 99999"), kRedraw);
  EXPECT_EQ(viewer.state.topLine, 79);
  EXPECT_EQ(Command("UP 70000"), kRedraw);
  EXPECT_EQ(viewer.state.topLine, 1);
  EXPECT_EQ(Command("down 3 7"), kRedraw);  // words after the count are ignored
  EXPECT_EQ(viewer.state.topLine, 4);
  EXPECT_EQ(Command("right 0005"), kRedraw);
  EXPECT_EQ(viewer.state.leftCol, 6);
  EXPECT_EQ(Command("l"), kRedraw);
  EXPECT_EQ(viewer.state.leftCol, 5);
  // From column 5 the sum is 65540, far past the width of 100; wrapped to 16 bits it would be 4
  // and pass.
  EXPECT_EQ(Command("RIGHT 65535"), kRejectClear);
  // A signed number is not a count; the checks below show that neither position moved.
  EXPECT_EQ(Command("up -1"), (Outcome{Ending::RejectMessage, kInvalidParameter}));
  EXPECT_EQ(viewer.state.topLine, 4);
  EXPECT_EQ(viewer.state.leftCol, 5);
}

// A bare number goes to that line, held between 1 and the last window's first line: 0 gives 1 and
// 90 of 100 gives 79. Unlike the moves, it leaves searchPos alone.
TEST_F(NavigationTest, LineNumbers) {
  TextPortion(100);
  viewer.state.leftCol = 9;
  EXPECT_EQ(Command("5"), kRedraw);
  EXPECT_EQ(viewer.state.topLine, 5);
  EXPECT_EQ(Command("5"), kRedraw);  // redrawn even where it already is
  EXPECT_EQ(Command("0"), kRedraw);
  EXPECT_EQ(viewer.state.topLine, 1);
  EXPECT_EQ(Command("90"), kRedraw);
  EXPECT_EQ(viewer.state.topLine, 79);
  EXPECT_EQ(viewer.state.searchPos, kUntouched);  // F9 still continues from the last search
  EXPECT_EQ(viewer.state.leftCol, 9);

  // topLine is still 79 here, outside the smaller portion, so the command has to bring it back to
  // the only window.
  TextPortion(22);
  EXPECT_EQ(Command("10"), kRedraw);
  EXPECT_EQ(viewer.state.topLine, 1);
  TextPortion(23);
  EXPECT_EQ(Command("10"), kRedraw);
  EXPECT_EQ(viewer.state.topLine, 2);

  HexPortion(1000);
  EXPECT_EQ(Command("5"), (Outcome{Ending::RejectMessage, kInvalidInThisMode}));
}

// Each mode starts with all three positions away from home, and both passes expect all of them
// reset, including those of the mode not shown.
TEST_F(NavigationTest, HomeResetsBothModes) {
  for (bool hex : {false, true}) {
    SCOPED_TRACE(hex ? "hex" : "text");
    TextPortion(100, 300);
    viewer.state.hexMode = hex;
    viewer.state.portionLen = 5000;
    viewer.state.topLine = 40;
    viewer.state.leftCol = 81;
    viewer.state.hexTop = 320;
    EXPECT_EQ(GoHome(viewer.state), kRedraw);
    EXPECT_EQ(viewer.state.topLine, 1);
    EXPECT_EQ(viewer.state.leftCol, 1);
    EXPECT_EQ(viewer.state.hexTop, 0);
    EXPECT_EQ(viewer.state.searchPos, 0);
    // Already at home it still redraws, where KeyTop would refuse.
    EXPECT_EQ(GoHome(viewer.state), kRedraw);  // never refuses
  }
}

TEST_F(NavigationTest, PageHalfToggle) {
  TextPortion(100, 300);
  EXPECT_EQ(PageLabel(), "PAGE");
  EXPECT_EQ(viewer.TogglePageHalf(), Outcome{Ending::Prompt});
  EXPECT_TRUE(viewer.state.halfScroll);
  // Each step is half its full value: 22 lines, 352 bytes and 80 columns.
  EXPECT_EQ(viewer.state.textPageLines, 11);
  EXPECT_EQ(viewer.state.hexPageBytes, 176);
  EXPECT_EQ(viewer.state.sideCols, 40);
  EXPECT_EQ(PageLabel(), "HALF");
  // Has to be checked before the page key below, which sets searchPos itself.
  EXPECT_EQ(viewer.state.searchPos, kUntouched);
  EXPECT_EQ(KeyPageDown(viewer.state), kRedraw);
  EXPECT_EQ(viewer.state.topLine, 12);
  EXPECT_EQ(KeyRight(viewer.state), kRedraw);
  EXPECT_EQ(viewer.state.leftCol, 41);

  EXPECT_EQ(viewer.TogglePageHalf(), Outcome{Ending::Prompt});
  EXPECT_FALSE(viewer.state.halfScroll);
  EXPECT_EQ(viewer.state.textPageLines, 22);
  EXPECT_EQ(viewer.state.hexPageBytes, 352);
  EXPECT_EQ(viewer.state.sideCols, 80);
  EXPECT_EQ(PageLabel(), "PAGE");
  EXPECT_EQ(KeyPageDown(viewer.state), kRedraw);
  // The full page is back: 12 + 22, still well short of the last window at 79.
  EXPECT_EQ(viewer.state.topLine, 34);
}

}  // namespace
}  // namespace vardex
