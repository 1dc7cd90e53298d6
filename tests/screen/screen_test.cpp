// The display, keyboard and sound services on the simulated machine.
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pc/pc_keys.h"
#include "simulated/simulated_pc.h"

namespace vardex {
namespace {

// The values written to the colour-select register, whose low bits are the border colour.
std::vector<uint8_t> BorderWrites(const SimulatedPc& pc) {
  // The log also holds writes to other ports, such as the timer and the speaker. The filter keeps
  // the order of writing, so a test can compare the whole sequence of border colours.
  std::vector<uint8_t> values;
  for (const PortWrite& w : pc.PortWrites()) {
    if (w.port == kPortColourSelect) values.push_back(w.value);
  }
  return values;
}

// A row's attributes with `attribute` shown as 'n' and any other as '?'.
std::string AttrsIn(const SimulatedPc& pc, int row, uint8_t attribute) {
  return pc.RowAttrs(row, {{attribute, 'n'}});
}

// Comparing AttrsIn with this checks a full row of 80 cells at once; a single cell in another
// attribute leaves a '?' in the string and fails the comparison.
const std::string kAllN(80, 'n');

// RowText also shows the cells of a zero page as blanks, so a match with this row does not prove
// that the row was written. The attribute check that goes with it does.
const std::string kBlankRow(80, ' ');

// The mode and columns describe the machine before SetupVideo runs; the members from modesSet on
// are what the test expects afterwards.
struct VideoCase {
  const char* name;
  uint8_t mode;
  uint8_t columns;
  // Empty when the mode found at the start has to be kept.
  std::vector<uint8_t> modesSet;
  uint16_t segment;
  uint8_t normal, bright, keyLabel;
  bool colour;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VideoCase. Failures then show the case's name instead of the bytes of the struct.
void PrintTo(const VideoCase& c, std::ostream* os) {
  *os << c.name;
}

class SetupVideoTest : public ::testing::TestWithParam<VideoCase> {};

TEST_P(SetupVideoTest, ChoosesAdapterModeAndAttributes) {
  const VideoCase& c = GetParam();
  SimulatedPc pc;
  // This sets the starting state and is not recorded in ModesSet, which is why the cases that keep
  // their mode can expect an empty list.
  pc.SetVideoMode(c.mode, c.columns);
  // The marker goes into the top left cell before SetupVideo: the colour cases expect it to be
  // blanked, the monochrome case expects it to survive.
  pc.Memory(c.segment)[0] = '#';
  Screen screen(pc);
  screen.SetupVideo();

  EXPECT_EQ(pc.ModesSet(), c.modesSet);
  EXPECT_EQ(screen.VideoSegment(), c.segment);
  EXPECT_EQ(screen.Attrs().normal, c.normal);
  EXPECT_EQ(screen.Attrs().bright, c.bright);
  EXPECT_EQ(screen.Attrs().keyLabel, c.keyLabel);
  if (c.colour) {
    EXPECT_EQ(BorderWrites(pc), std::vector<uint8_t>{0x01});
    // The first, the middle and the last row stand for the whole page.
    for (int row : {1, 13, 25}) {
      EXPECT_EQ(pc.RowText(row), kBlankRow);
      EXPECT_EQ(AttrsIn(pc, row, 0x17), kAllN);
    }
  } else {
    // The monochrome screen is first cleared by the frame form, not here.
    EXPECT_TRUE(BorderWrites(pc).empty());
    EXPECT_EQ(pc.CharAt(1, 1), '#');
  }
}

// The 40-column case is the one that expects a mode change; the other three start with 80 columns
// and keep their mode. The lambda makes the names part of the test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, SetupVideoTest,
    ::testing::Values(
        VideoCase{"Mode1With40ColumnsBecomesMode3", 1, 40, {3}, 0xB800, 0x17, 0x1F, 0x64, true},
        VideoCase{"Mode2With80ColumnsIsKeptAsColour", 2, 80, {}, 0xB800, 0x17, 0x1F, 0x64, true},
        VideoCase{"Mode3IsKept", 3, 80, {}, 0xB800, 0x17, 0x1F, 0x64, true},
        VideoCase{"Mode7IsMonochrome", 7, 80, {}, 0xB000, 0x07, 0x0F, 0x70, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RestoreScreen, ColourAdapterBlackBorderBlankScreenCursorHome) {
  SimulatedPc pc;
  Screen screen(pc);
  screen.SetupVideo();
  // The last cell of the page: 24 * 80 + 79 = 1999 is row 25, column 80. PutCell advances the
  // position it is given, so it needs a variable and not a constant.
  uint16_t position = 1999;
  screen.PutCell(position, 'x', 0x1F);
  // Moves the cursor away from the corner, so that finding it at row 1, column 1 later shows that
  // RestoreScreen put it there.
  screen.SetCursor(2, 13);
  screen.RestoreScreen();

  // The first value comes from SetupVideo, the second from RestoreScreen.
  EXPECT_EQ(BorderWrites(pc), (std::vector<uint8_t>{0x01, 0x00}));
  EXPECT_EQ(pc.RowText(25), kBlankRow);
  for (int row : {1, 25}) EXPECT_EQ(AttrsIn(pc, row, 0x07), kAllN);
  EXPECT_EQ(pc.CursorRow(), 1);
  EXPECT_EQ(pc.CursorColumn(), 1);
  EXPECT_EQ(pc.ModesSet(), std::vector<uint8_t>{});
}

TEST(RestoreScreen, MonochromeAdapterNeverTouchesTheBorder) {
  SimulatedPc pc;
  pc.SetVideoMode(7, 80);
  Screen screen(pc);
  screen.SetupVideo();
  screen.RestoreScreen();

  EXPECT_TRUE(BorderWrites(pc).empty());
  EXPECT_EQ(AttrsIn(pc, 13, 0x07), kAllN);
  EXPECT_EQ(pc.CursorRow(), 1);
  EXPECT_EQ(pc.CursorColumn(), 1);
}

TEST(PutCell, FillsConsecutiveCellsAcrossTheRowEnd) {
  SimulatedPc pc;
  Screen screen(pc);
  screen.SetupVideo();
  uint16_t position = 78;  // row 1, column 79
  for (char c : std::string("abcd")) screen.PutCell(position, static_cast<uint8_t>(c), 0x1F);

  // Positions count cells straight through the page, so 78 + 4 = 82 is row 2, column 3, and the
  // step from row 1 to row 2 needs no special handling.
  EXPECT_EQ(position, 82);
  EXPECT_EQ(pc.CharAt(1, 79), 'a');
  EXPECT_EQ(pc.CharAt(1, 80), 'b');
  EXPECT_EQ(pc.CharAt(2, 1), 'c');
  EXPECT_EQ(pc.CharAt(2, 2), 'd');
  EXPECT_EQ(pc.AttrAt(2, 2), 0x1F);
}

// The data area is cleared on both adapters and the rows around it are left alone.
TEST(ClearViewArea, BlanksRows3To24InNormalAttribute) {
  for (uint8_t mode : {3, 7}) {
    SimulatedPc pc;
    pc.SetVideoMode(mode, 80);
    Screen screen(pc);
    screen.SetupVideo();
    // Rows 3 and 24 are the edges of the cleared area; rows 2 and 25 are their neighbours outside
    // it.
    for (int row : {2, 3, 24, 25}) {
      uint16_t position = static_cast<uint16_t>((row - 1) * 80);
      // 0x4E is the normal attribute of neither adapter, so a cell that was missed would show in
      // the attributes as well as in the text.
      for (int i = 0; i < 80; ++i) screen.PutCell(position, '#', 0x4E);
    }
    screen.ClearViewArea();

    const uint8_t normal = screen.Attrs().normal;
    for (int row : {3, 24}) {
      // A uint8_t would be streamed as a character; the conversion to int prints the mode as a
      // number.
      EXPECT_EQ(pc.RowText(row), kBlankRow) << "mode " << int{mode} << " row " << row;
      EXPECT_EQ(AttrsIn(pc, row, normal), kAllN);
    }
    for (int row : {2, 25}) EXPECT_EQ(pc.RowText(row), std::string(80, '#'));
  }
}

TEST(ReadKey, BiosWayKeepsTheScanCodeDosWayOnlyForExtendedKeys) {
  SimulatedPc pc;
  Screen screen(pc);
  pc.Type("<Enter><F1><Enter><F1>a");
  EXPECT_EQ(screen.ReadKey(true), key::kEnter);
  EXPECT_EQ(screen.ReadKey(true), (KeyStroke{character::kNone, scan::kF1}));
  // Read the DOS way, Enter arrives as its character alone, so the scan code is 0. An extended key
  // such as F1 has no character and still brings its scan code.
  EXPECT_EQ(screen.ReadKey(false), (KeyStroke{character::kEnter, 0}));
  EXPECT_EQ(screen.ReadKey(false), (KeyStroke{character::kNone, scan::kF1}));
  EXPECT_EQ(screen.ReadKey(false), (KeyStroke{'a', 0}));
}

TEST(ReadKey, KeyboardStatesAreThoseAfterTheKey) {
  SimulatedPc pc;
  pc.SetCapsLock(true);
  Screen screen(pc);
  pc.Type("<Ins>x<Ins>");
  // Insert changes when the Ins key is read, not when the script is set up: after this read it is
  // on, although a second Ins is already in the script.
  screen.ReadKey(true);
  EXPECT_TRUE(screen.InsertOn());
  EXPECT_TRUE(screen.CapsLockOn());
  screen.ReadKey(true);
  EXPECT_TRUE(screen.InsertOn());
  screen.ReadKey(true);
  EXPECT_FALSE(screen.InsertOn());
}

TEST(FlushTypeAhead, DiscardsWaitingKeysOnly) {
  SimulatedPc pc;
  Screen screen(pc);
  // Reading 'a' lets b and c into the type-ahead buffer, while d is not pressed until a later read
  // asks for it. The flush can therefore drop b and c but not d.
  pc.Type("a");
  pc.TypeAhead("bc");
  pc.Type("d");
  EXPECT_EQ(screen.ReadKey(true).character, 'a');
  screen.FlushTypeAhead();
  EXPECT_EQ(screen.ReadKey(true).character, 'd');
}

TEST(Beep, ProgramsTheTimerAndGatesTheSpeakerOnAndOff) {
  SimulatedPc pc;
  Screen screen(pc);
  // The port's earlier value is needed because Beep sets its two low bits and then writes the old
  // value back, leaving the other bits as they were.
  const uint8_t before = pc.PortIn(kPortSpeaker);
  screen.Beep();

  // The order matters: 0x43 takes the control byte first, then 0x42 takes the count 0x0400 with
  // its low byte first, and the speaker is switched on after that.
  EXPECT_EQ(pc.PortWrites(), (std::vector<PortWrite>{{0x43, 0xB6},
                                                     {0x42, 0x00},
                                                     {0x42, 0x04},
                                                     {0x61, static_cast<uint8_t>(before | 0x03)},
                                                     {0x61, before}}));
  EXPECT_EQ(pc.Beeps(), 1);
}

}  // namespace
}  // namespace vardex
