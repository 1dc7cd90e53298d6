// TABS, HEX, CASE, XLAT and NEXT through the whole program: the refusals and their messages,
// the quiet acceptance of a state already in force, and what each change shows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "e2e/command_screens.h"
#include "state/messages.h"

namespace vardex::e2e {
namespace {

// Gives each case its own SimulatedPc and Viewer, plays the script with RunOnFile and reads the
// result from the screen, the beeps and in places the viewer's state. No setting carries over
// between cases, so a script must first bring about the mode it needs, such as "hex" before
// "xlat". The cases also fix how words are read: TABS and HEX take a word that begins with ON or
// OFF, CASE goes by the first letter, and TABS, HEX and XLAT without a word switch to the other
// state.
struct Refusal {
  const char* name;
  const char* file;
  const char* keys;
  const char* command;  // left in the command field
  const char* message;
};

TEST(OptionsE2e, RefusalsKeepTheCommandAndSayWhy) {
  // "o" and "of" are refused because neither begins with a whole ON or OFF. TABS needs the text
  // form and XLAT the hex form. The refused commands stay in the field, except NEXT, which leaves
  // it empty though it beeps too.
  const Refusal cases[] = {
      {"TABS in hex mode", "abc", "hex<Enter>tabs<Enter>", "tabs", kInvalidInThisMode},
      {"TABS O", "abc", "tabs o<Enter>", "tabs o", kParameterNotRecognized},
      {"TABS OF", "abc", "tabs of<Enter>", "tabs of", kParameterNotRecognized},
      {"HEX X", "abc", "hex x<Enter>", "hex x", kParameterNotRecognized},
      {"CASE alone", "abc", "case<Enter>", "case", kParameterMissing},
      {"CASE X", "abc", "case x<Enter>", "case x", kParameterNotRecognized},
      {"XLAT in text mode", "abc", "xlat<Enter>", "xlat", kInvalidInThisMode},
      {"XLAT Q", "abc", "hex<Enter>xlat q<Enter>", "xlat q", kParameterNotRecognized},
      {"NEXT on a small file", "abc", "next<Enter>", "", kEntireFileRead},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedPc pc;
    Viewer viewer(pc);
    RunOnFile(pc, viewer, c.file, c.keys);
    // Only the command field and the message area: in hex mode the size line is on row 1.
    EXPECT_EQ(pc.RowText(2).substr(12), CommandRow(c.command, c.message).substr(12));
    EXPECT_EQ(pc.Beeps(), 1);
  }
}

TEST(OptionsE2e, StateAlreadyInForceIsAcceptedSilentlyWithoutARedraw) {
  // The found b stays bright only while nothing draws the view again.
  const struct {
    const char* keys;
    int row;
    // Columns count from 1. The tab after a runs to column 8, so b is at 9 in text form. In hex
    // form b is the third byte, and its digits follow 6109 from column 16, at 20 and 21.
    int first, last;
  } cases[] = {
      {"/b<Enter>tabs one<Enter>", 3, 9, 9},
      {"/b<Enter>tabs on<Enter>", 3, 9, 9},
      {"/b<Enter>hex off<Enter>", 3, 9, 9},
      {"/b<Enter>case u<Enter>", 3, 9, 9},
      {"/b<Enter>case ?<Enter><Enter>", 3, 9, 9},
      {"hex<Enter>/b<Enter>hex on<Enter>", 3, 20, 21},
      {"hex<Enter>/b<Enter>xlat p<Enter>", 3, 20, 21},
      {"hex<Enter>/b<Enter>xlat prt<Enter>", 3, 20, 21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SimulatedPc pc;
    Viewer viewer(pc);
    // In the script with "case ?" the first Enter puts "case u" in the field and the second runs
    // it, which finds the setting already in force.
    RunOnFile(pc, viewer, "a\tb\n", c.keys);
    EXPECT_EQ(pc.RowText(2), CommandRow(""));
    std::string attrs = BrightCells(c.first, c.last);
    // The characters begin at column 59, so the third byte is at 61; a first column of 20 marks
    // the hex cases.
    if (c.first == 20) attrs[61 - 1] = 'B';  // the hex view's character column
    EXPECT_EQ(RowAttrs(pc, c.row), attrs);
    EXPECT_EQ(pc.Beeps(), 0);
  }
}

TEST(OptionsE2e, TabsOffShowsTheRawTotalAndTabsOnTheExpandedOneAgain) {
  {
    SimulatedPc pc;
    Viewer viewer(pc);
    RunOnFile(pc, viewer, "\tabc\nxy\n", "tabs off<Enter>");
    // The last newline opens an empty third line. The raw tab counts as one column, so the widest
    // line is 1 + 3 = 4.
    EXPECT_EQ(pc.RowText(1), TitleRow(1, 3, 1, 4));
    EXPECT_EQ(pc.RowText(3), TextRow("\tabc"));
  }
  {
    SimulatedPc pc;
    Viewer viewer(pc);
    // The second TABS undoes the first, and the width is 8 + 3 = 11 again.
    RunOnFile(pc, viewer, "\tabc\nxy\n", "tabs<Enter>tabs<Enter>");
    EXPECT_EQ(pc.RowText(1), TitleRow(1, 3, 1, 11));
    EXPECT_EQ(pc.RowText(3), TextRow("        abc"));
    EXPECT_EQ(pc.Beeps(), 0);
  }
}

TEST(OptionsE2e, BlockedTabsTakeOneTabsOffAndIgnoreEveryTabsOn) {
  // A line of 8,191 tabs cannot be expanded (and opens in the hex form): tabs count one column.
  for (const char* keys :
       {"hex off<Enter>tabs<Enter>tabs on<Enter>", "hex off<Enter>tabs<Enter>tabs<Enter>"}) {
    SCOPED_TRACE(keys);
    SimulatedPc pc;
    Viewer viewer(pc);
    RunOnFile(pc, viewer, std::string(8191, '\t') + "\nab\n", keys);
    EXPECT_TRUE(viewer.state.lines.TabsBlocked());
    EXPECT_TRUE(viewer.state.tabsOff);
    EXPECT_EQ(pc.RowText(1), TitleRow(1, 3, 1, 8191));
    EXPECT_EQ(pc.RowText(2), CommandRow(""));
    EXPECT_EQ(pc.Beeps(), 0);
  }
}

TEST(OptionsE2e, HexShowsThePortionFromItsStartAndHexOffReturnsToLineOne) {
  std::string lines;
  for (int n = 1; n <= 40; ++n) lines += "line " + std::to_string(n) + "\n";
  for (const char* keys : {"<PgDn>hex<Enter>", "<PgDn>help<Enter>", "<PgDn>h on<Enter>"}) {
    SCOPED_TRACE(keys);
    SimulatedPc pc;
    Viewer viewer(pc);
    RunOnFile(pc, viewer, lines, keys);
    EXPECT_EQ(pc.RowText(3), HexRow(0, std::string_view(lines).substr(0, 16)));
    EXPECT_EQ(pc.RowText(4), HexRow(16, std::string_view(lines).substr(16, 16)));
  }
  for (const char* keys : {"<PgDn>hex<Enter>hex offset<Enter>", "<PgDn>hex<Enter>hex<Enter>"}) {
    SCOPED_TRACE(keys);
    SimulatedPc pc;
    Viewer viewer(pc);
    RunOnFile(pc, viewer, lines, keys);
    EXPECT_EQ(pc.RowText(1), TitleRow(1, 41, 1, 7));
    EXPECT_EQ(pc.RowText(3), TextRow("line 1"));
  }
}

// With CASE UPPER, abc already matches ABC on row 3; with CASE MIXED the search passes over it to
// the exact match on row 4.
TEST(OptionsE2e, CaseWordsActByTheirFirstLetter) {
  struct Row {
    const char* keys;
    int brightRow;
  } rows[] = {
      {"case mixed<Enter>/abc<Enter>", 4},
      {"case mixed<Enter>case upper<Enter>/abc<Enter>", 3},
      {"case m<Enter>/ABC<Enter>", 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    SimulatedPc pc;
    Viewer viewer(pc);
    RunOnFile(pc, viewer, "ABC\nabc\n", row.keys);
    EXPECT_EQ(RowAttrs(pc, row.brightRow), BrightCells(1, 3));
  }
}

// The answer is itself a command that can be entered again: "case u" at the start, "case m" once
// "c m" has changed it.
TEST(OptionsE2e, CaseQueryLeavesTheSettingInTheCommandField) {
  for (const auto& [keys, field] :
       {std::pair{"case ?<Enter>", "case u"}, std::pair{"c m<Enter>ca ?<Enter>", "case m"}}) {
    SCOPED_TRACE(keys);
    SimulatedPc pc;
    Viewer viewer(pc);
    RunOnFile(pc, viewer, "abc", keys);
    EXPECT_EQ(pc.RowText(2), CommandRow(field));
    EXPECT_EQ(pc.Beeps(), 0);
  }
}

TEST(OptionsE2e, XlatOnMeansOffAndXlatPMeansOn) {
  // A and ~ look the same in both forms. The backquote, the tab, 7Fh and B0h become dots when
  // translated, so they show which form is in force.
  const std::string bytes = "A`\t~\x7f\xb0";
  struct Row {
    const char* keys;
    // ON and OFF both end the translation, so XLAT alone after "xlat off" brings it back.
    bool xlat;
  } rows[] = {
      {"hex<Enter>", true},
      {"hex<Enter>xlat on<Enter>", false},
      {"hex<Enter>xlat<Enter>", false},
      {"hex<Enter>xlat on<Enter>xlat p<Enter>", true},
      {"hex<Enter>xlat off<Enter>xlat<Enter>", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    SimulatedPc pc;
    Viewer viewer(pc);
    RunOnFile(pc, viewer, bytes, row.keys);
    EXPECT_EQ(pc.RowText(3), HexRow(0, bytes, row.xlat));
    EXPECT_EQ(pc.Beeps(), 0);
  }
}

// 65,521 bytes: portion 1 is 65,520 bytes of lines beginning with FIRST, portion 2 one byte.
std::string TwoPortions() {
  std::string text = "FIRST\n";
  while (text.size() < 65520) text += "line\n";
  // The loop stops at 6 + 13,103 x 5 = 65,521 bytes, one too many; the cut takes the last newline,
  // so portion 1 ends in a line without one.
  text.resize(65520, '.');
  return text + "Z";
}

TEST(OptionsE2e, NextCyclesThroughThePortionsAndShowsEachFromItsStart) {
  const std::string file = TwoPortions();
  // Starts at 1 for the text after the last newline: 13,103 newlines make 13,104 lines.
  int lines = 1;
  for (char c : file.substr(0, 65520)) lines += c == '\n';
  {
    SimulatedPc pc;
    Viewer viewer(pc);
    RunOnFile(pc, viewer, file, "<PgDn>next<Enter>");
    // The totals are those of the portion shown, not of the file: Z alone is one line of one
    // column.
    EXPECT_EQ(pc.RowText(1), TitleRow(1, 1, 1, 1));
    EXPECT_EQ(pc.RowText(3), TextRow("Z"));
  }
  {
    SimulatedPc pc;
    Viewer viewer(pc);
    // NEXT on the last portion starts again with portion 1, and the size warning comes back with
    // it. The widest line there is FIRST, with 5 columns.
    RunOnFile(pc, viewer, file, "<PgDn>next<Enter>next<Enter>");
    EXPECT_EQ(pc.RowText(1), TitleRow(1, lines, 1, 5));
    EXPECT_EQ(pc.RowText(2), CommandRow("", kFileExceeds64K));
    EXPECT_EQ(pc.RowText(3), TextRow("FIRST"));
    EXPECT_EQ(viewer.state.portionNo, 1);
  }
  {
    SimulatedPc pc;
    Viewer viewer(pc);
    // The hex form stays in force across NEXT, while the offset that PgDn moved goes back to 0.
    RunOnFile(pc, viewer, file, "hex<Enter><PgDn>next<Enter>next<Enter>");
    EXPECT_EQ(pc.RowText(3), HexRow(0, std::string_view(file).substr(0, 16)));
  }
}

}  // namespace
}  // namespace vardex::e2e
