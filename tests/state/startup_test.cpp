// Start-up: the command tail, the coded texts of every failure, the memory arrangement and
// the title line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "simulated/simulated_pc.h"
#include "viewer/viewer.h"

namespace vardex {
namespace {

// Compared with the whole of standard output, so blank lines and tabs count.
constexpr char kUsage[] =
    "\r\nVARDEX: Program to vardex an IBM PC disk(ette) file. Syntax:\r\n\r\n"
    "\tVARDEX  [d:][path]filename[.ext]\r\n";

TEST(StartUp, WithoutAFileNameItPrintsTheUsageAndLeavesTheScreenAlone) {
  // A tail of blanks alone must be treated like an empty one, not as a name of no length.
  for (const char* tail : {"", "     "}) {
    SimulatedPc pc;
    Viewer viewer(pc);
    pc.SetCommandTail(tail);
    viewer.Run();
    EXPECT_EQ(pc.Stdout(), kUsage) << '"' << tail << '"';
    // A missing name ends with status 0, unlike the coded failures, which end with 1.
    EXPECT_EQ(pc.ExitStatus(), 0);
    EXPECT_FALSE(pc.DisplayTouched());
  }
}

TEST(StartUp, EveryFailurePrintsItsCodedTextAndEndsWithStatus1) {
  struct Case {
    const char* name;
    const char* tail;
    // Runs after the files and the command tail are set and before the program starts, so it can
    // prepare a fault in an otherwise working machine.
    std::function<void(SimulatedPc&)> arrange;
    const char* text;
    bool displaySetUp;
  };
  // Return codes are printed in two columns: 5 becomes " 5" and 123 loses its first digit and
  // becomes "23". The last column tells how far start-up came: only the read failure and the empty
  // file are found after the display was set up.
  const Case kCases[] = {
      {"old DOS", "here.txt", [](SimulatedPc& pc) { pc.SetDosVersion(1, 10); },
       "VX01: DOS Version 2 or higher required.", false},
      {"missing file", "absent.txt", [](SimulatedPc&) {}, "VX05: File not found.", false},
      // The directory look-up fails before any opening, so this is not VX02.
      {"missing directory", "nodir/here.txt", [](SimulatedPc&) {}, "VX05: File not found.", false},
      {"open: file not found", "here.txt", [](SimulatedPc& pc) { pc.FailNextOpen(2); },
       "VX05: File not found.", false},
      {"open: path not found", "here.txt", [](SimulatedPc& pc) { pc.FailNextOpen(3); },
       "VX02: Invalid filename.", false},
      {"open: access denied", "here.txt", [](SimulatedPc& pc) { pc.FailNextOpen(5); },
       "VX06: DOS OPEN service failed - return code  5.", false},
      {"open: a code of three digits", "here.txt", [](SimulatedPc& pc) { pc.FailNextOpen(123); },
       "VX06: DOS OPEN service failed - return code 23.", false},
      {"set block", "here.txt", [](SimulatedPc& pc) { pc.FailSetBlock(7); },
       "VX03: DOS SETBLOCK service failed - return code  7.", false},
      {"one free paragraph", "here.txt", [](SimulatedPc& pc) { pc.SetFreeParagraphs(1); },
       "VX04: DOS ALLOCATE service failed - return code  8.", false},
      {"no free paragraph", "here.txt", [](SimulatedPc& pc) { pc.SetFreeParagraphs(0); },
       "VX04: DOS ALLOCATE service failed - return code  8.", false},
      {"read", "here.txt", [](SimulatedPc& pc) { pc.FailRead(30); },
       "VX07: DOS READ service failed - return code 30.", true},
      {"empty file", "empty.txt", [](SimulatedPc&) {}, "VX08: File is empty.", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SimulatedPc pc;
    Viewer viewer(pc);
    pc.WriteFile("here.txt", "hello\n");
    pc.WriteFile("empty.txt", "");
    pc.SetCommandTail(c.tail);
    c.arrange(pc);
    viewer.Run();
    // The whole output is compared, so a failure must print its own text once and nothing else.
    EXPECT_EQ(pc.Stdout(), std::string("\r\n") + c.text + "\r\n");
    EXPECT_EQ(pc.ExitStatus(), 1);
    EXPECT_EQ(pc.DisplayTouched(), c.displaySetUp);
    if (c.displaySetUp) {
      // Where the display was touched, the program must leave the first cell in the normal
      // attribute when it ends.
      EXPECT_EQ(pc.AttrAt(1, 1), viewer.Screen().Attrs().normal);
    }
  }
}

class StartUpTest : public ::testing::Test {
 protected:
  // The name is cut by its recorded length, not by searching for a terminator.
  std::string FileName() {
    const char* name = reinterpret_cast<const char*>(viewer.state.fileName.data());
    return {name, viewer.state.fileNameLen};
  }

  SimulatedPc pc;
  Viewer viewer{pc};
};

TEST_F(StartUpTest, TheFirstWordIsTheNameAndOnlyABlankEndsIt) {
  pc.WriteFile("first.txt", "one");
  pc.WriteFile("second.txt", "two");
  pc.WriteFile("we\tird.txt", "tab");
  pc.SetCommandTail("  first.txt second.txt");
  ASSERT_TRUE(viewer.StartUp());
  EXPECT_EQ(FileName(), "first.txt");
  // The 'o' of "one" proves that the first file was opened; "two" would give 't'.
  EXPECT_EQ(viewer.Buffer()[0], 'o');

  SimulatedPc other;
  Viewer second(other);
  other.WriteFile("we\tird.txt", "tab");
  other.SetCommandTail("we\tird.txt more");
  ASSERT_TRUE(second.StartUp()) << other.Stdout();
  EXPECT_EQ(second.Buffer()[0], 't');
  // All ten characters count, the tab among them. Had the tab ended the word, the name would be
  // "we" with length 2.
  EXPECT_EQ(second.state.fileNameLen, 10);
}

TEST_F(StartUpTest, TheTitleLineShowsTheLast29CharactersOfTheName) {
  const std::string longName = "0123456789abcdefghijABCDEFGHIJ0123456789";  // 40 characters
  const struct {
    std::string name;
    std::string shown;
  } kCases[] = {
      {longName, longName.substr(11)},
      {"short.txt", "short.txt                    "},
  };
  for (const auto& c : kCases) {
    SimulatedPc machine;
    Viewer run(machine);
    machine.WriteFile(c.name, "hello");
    machine.SetCommandTail(c.name);
    ASSERT_TRUE(run.StartUp()) << machine.Stdout();
    // The full row of 80 characters is 8 + 29 + 43. The totals are one line and the five columns
    // of "hello"; the current line and column are still blank after StartUp alone.
    EXPECT_EQ(machine.RowText(1),
              "VARDEX  " + c.shown + " Line       of     1; Column       of     5");
  }
}

TEST_F(StartUpTest, AWideFirstPortionStartsInTheHexFormWithTheSize) {
  // The line is 600 characters wide, and its newline makes the 601 bytes shown. In the hex form
  // the size takes the place of the line and column fields.
  pc.WriteFile("wide.txt", std::string(600, 'x') + "\n");
  pc.SetCommandTail("wide.txt");
  ASSERT_TRUE(viewer.StartUp());
  EXPECT_TRUE(viewer.state.hexMode);
  EXPECT_EQ(pc.RowText(1),
            "VARDEX  wide.txt                                  File size is    601 Bytes     ");
}

TEST_F(StartUpTest, LittleMemoryGivesASmallerBufferDownToTwoParagraphs) {
  // The capacity is one paragraph less than the memory obtained: 4096 * 16 - 16 = 65520, and 2 *
  // 16 - 16 = 16. Two paragraphs are thus the least that leave room for data, and then only 16 of
  // the 40 bytes are loaded.
  const struct {
    uint16_t freeParas;
    uint16_t capacity;
    uint16_t portionLen;
  } kCases[] = {
      {4096, 65520, 40},
      {2048, 32752, 40},
      {2, 16, 16},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.freeParas);
    SimulatedPc machine;
    Viewer run(machine);
    machine.WriteFile("data.txt", std::string(40, 'd'));
    machine.SetFreeParagraphs(c.freeParas);
    machine.SetCommandTail("data.txt");
    ASSERT_TRUE(run.StartUp()) << machine.Stdout();
    EXPECT_EQ(run.state.bufferParas, c.freeParas);
    // Exactly 4096 paragraphs still count as a full buffer.
    EXPECT_EQ(run.state.storageReduced, c.freeParas < 4096);
    EXPECT_EQ(run.state.capacity, c.capacity);
    EXPECT_EQ(run.state.portionLen, c.portionLen);
  }
}

}  // namespace
}  // namespace vardex
