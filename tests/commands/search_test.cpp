// The search on a loaded portion, action by action: the case rule, what a rejected or failed
// find leaves behind, the repeat from line 0 and the placement of a match at the far edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "commands/loaded_viewer.h"
#include "commands/outcome_printer.h"
#include "simulated/simulated_pc.h"
#include "state/messages.h"
#include "state/window.h"
#include "viewer/viewer.h"

namespace vardex {
namespace {

// The command tests' fixture: a fresh run per test.
class LoadedViewerTest : public ::testing::Test, protected LoadedViewer {
 protected:
  void Load(std::string_view bytes) { ASSERT_TRUE(LoadedViewer::Load(bytes)); }
};

class SearchTest : public LoadedViewerTest {
 protected:
  std::string FindString() const {
    const ViewerState& s = viewer.state;
    return {s.findString.begin(), s.findString.begin() + s.findLen};
  }
};

const Outcome kFound{Ending::Redraw};
const Outcome kNotFound{Ending::RejectMessage, kStringNotFound};

struct CaseRow {
  const char* setting;  // a CASE command given first, or ""
  const char* find;
  const char* text;
  bool found;
};

TEST_F(SearchTest, CaseRuleFoldsOnlyLettersOfThePortionAndNeverHexStrings) {
  const CaseRow rows[] = {
      {"", "/abc", "xx ABC", true},  // case-blind: the portion is compared in upper case
      {"", "/abc", "xx aBc", true},
      {"", "find aBc", "ABC", true},
      {"case m", "/abc", "ABC aBc", false},  // exact case
      {"case m", "/abc", "ABC abc", true},
      {"case m", "/ABC", "abc", false},
      {"", "/[", "{", false},  // only a to z are folded
      {"", "/@", "`", false},
      {"", "'61", "A", false},  // hex strings match exactly whatever caseBlind says
      {"", "'61", "Aa", true},
      {"", "'41", "a", false},
  };
  for (const CaseRow& row : rows) {
    SCOPED_TRACE(std::string(row.setting) + " " + row.find + " in " + row.text);
    SimulatedPc machine;
    Viewer v(machine);
    machine.WriteFile("t.txt", row.text);
    machine.SetCommandTail(" t.txt");
    ASSERT_TRUE(v.StartUp());
    auto command = [&](std::string_view text) {
      std::ranges::fill(v.CommandField(), ' ');
      std::ranges::copy(text, v.CommandField().begin());
      return v.ParseCommand();
    };
    if (*row.setting != '\0') command(row.setting);
    EXPECT_EQ(command(row.find), row.found ? kFound : kNotFound);
  }
}

TEST_F(SearchTest, FindStringKeepsTheCaseItWasEnteredIn) {
  Load("abc\nABC\n");
  // Entered while finds respect case, the string keeps its lower-case letters.
  ASSERT_EQ(Command("case m"), Outcome{Ending::Prompt});
  ASSERT_EQ(Command("/abc"), kFound);
  EXPECT_EQ(FindString(), "abc");
  Command("case u");
  EXPECT_EQ(Command("/abc"), kFound) << "entered again while case-blind, it is upper-cased";
  EXPECT_EQ(FindString(), "ABC");
  Command("case m");
  EXPECT_EQ(viewer.RepeatFind(), kFound);
  EXPECT_EQ(viewer.state.searchPos, 2) << "only the upper-case line agrees now";
}

TEST_F(SearchTest, LowerCaseStringEnteredExactNeverAgreesOnceCaseBlind) {
  Load("abc abc\n");
  Command("case m");
  ASSERT_EQ(Command("/abc"), kFound);
  Command("case u");
  EXPECT_EQ(viewer.RepeatFind(), kNotFound);
}

TEST_F(SearchTest, RejectedHexStringLeavesThePreviousFindStringWhole) {
  Load("abc AB\n");
  ASSERT_EQ(Command("/abc"), kFound);
  for (const char* bad : {"'4", "'4G", "'41zz", "'zz41", "'414"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Command(bad), (Outcome{Ending::RejectMessage, kInvalidParameter}));
    EXPECT_EQ(FindString(), "ABC");
    EXPECT_FALSE(viewer.state.hexFindString);
  }

  ASSERT_EQ(Command("'41"), kFound);
  EXPECT_EQ(Command("'4142zz"), (Outcome{Ending::RejectMessage, kInvalidParameter}));
  EXPECT_EQ(FindString(), "A");
  EXPECT_TRUE(viewer.state.hexFindString);
}

TEST_F(SearchTest, RejectedHexStringBeforeAnyFindLeavesNoFindString) {
  Load("abc\n");
  EXPECT_EQ(Command("'zz"), (Outcome{Ending::RejectMessage, kInvalidParameter}));
  EXPECT_EQ(viewer.RepeatFind(), (Outcome{Ending::RejectMessage, kNoFindString}));
}

TEST_F(SearchTest, FailedSearchKeepsPositionsButTheNewFindString) {
  std::string text;
  for (int n = 1; n <= 60; ++n) text += n == 40 ? "key\n" : "line\n";
  Load(text);
  ASSERT_EQ(Command("/key"), kFound);
  viewer.state.matchShown = false;  // as the drawing that follows leaves it
  const ViewerState before = viewer.state;
  EXPECT_EQ(Command("/nowhere"), kNotFound);
  EXPECT_EQ(FindString(), "NOWHERE");
  const ViewerState& after = viewer.state;
  EXPECT_EQ(after.searchPos, before.searchPos);
  EXPECT_EQ(after.searchCol, before.searchCol);
  EXPECT_FALSE(after.matchShown);
  EXPECT_EQ(after.topLine, before.topLine);
  EXPECT_EQ(after.leftCol, before.leftCol);
}

TEST_F(SearchTest, RepeatFromLineZeroExaminesTheFirstLineTwice) {
  Load("xx ab ab\nab\n");
  ASSERT_EQ(Command("/ab"), kFound);
  EXPECT_EQ(viewer.state.searchPos, 1);
  EXPECT_EQ(viewer.state.searchCol, 4);
  viewer.state.searchPos = 0;  // as TOP leaves it

  ASSERT_EQ(viewer.RepeatFind(), kFound);
  EXPECT_EQ(viewer.state.searchPos, 0) << "found in the line-0 pass";
  EXPECT_EQ(viewer.state.searchCol, 7);
  EXPECT_EQ(viewer.state.topLine, 1);

  ASSERT_EQ(viewer.RepeatFind(), kFound);
  EXPECT_EQ(viewer.state.searchPos, 1) << "then line 1 from its start";
  EXPECT_EQ(viewer.state.searchCol, 4);
}

TEST_F(SearchTest, TextMatchStaysInsideOneLine) {
  Load("ab\r\ncd\nx\ry\n");
  EXPECT_EQ(Command("'0d0a"), kNotFound);
  EXPECT_EQ(Command("'620d"), kNotFound) << "the CR before a line feed is not in the line";
  EXPECT_EQ(Command("/bc"), kNotFound);
  ASSERT_EQ(Command("'0d79"), kFound) << "a CR inside a line is an ordinary character";
  EXPECT_EQ(viewer.state.searchPos, 3);
  EXPECT_EQ(viewer.state.searchCol, 2);
}

TEST_F(SearchTest, HexMatchLeavesSearchColumnOfTheLastTextMatch) {
  Load("zz\nab ab ab\n");
  ASSERT_EQ(Command("/ab"), kFound);
  ASSERT_EQ(viewer.RepeatFind(), kFound);
  ASSERT_EQ(viewer.state.searchCol, 4);
  ASSERT_EQ(Command("hex on"), kFound);
  ASSERT_EQ(viewer.RepeatFind(), kFound);
  EXPECT_EQ(viewer.state.searchPos, 3) << "the first ab, from offset 1 on";
  EXPECT_EQ(viewer.state.searchCol, 4);
}

TEST_F(SearchTest, WideLineMatchColumnIsExact) {
  // One line of 65,520 characters: it opens in hex form; in text form with tabs off the match
  // ends the line, and the window stops at the widest line's last column.
  std::string line(65518, '.');
  line += "qz";
  Load(line);
  ASSERT_TRUE(viewer.state.hexMode);
  Command("hex off");
  Command("tabs off");
  ASSERT_EQ(Command("/qz"), kFound);
  EXPECT_EQ(viewer.state.searchCol, 65519);
  EXPECT_EQ(viewer.state.leftCol, 65441);
}

TEST_F(SearchTest, TabsExpandedMatchColumnBeyond65535IsNotWrapped) {
  // 8,190 tabs reach column 65,521; the plain characters after them pass 65,535.
  std::string line(8190, '\t');
  line += std::string(20, '.') + "qz";
  Load(line);
  ASSERT_FALSE(viewer.state.lines.TabsBlocked());
  Command("hex off");
  ASSERT_EQ(Command("/qz"), kFound);
  EXPECT_EQ(viewer.state.leftCol, viewer.state.width - 79)
      << "the far right window, not a column wrapped round to the left edge";
}

}  // namespace
}  // namespace vardex
