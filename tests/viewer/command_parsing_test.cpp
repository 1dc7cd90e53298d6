// Command-line parsing: the word scanner and its resume point, the command table, the short
// forms "?" and "=", and the small helpers.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "commands/parsing.h"
#include "commands/word_scanner.h"
#include "simulated/simulated_pc.h"
#include "state/messages.h"
#include "viewer/viewer.h"

namespace vardex {
namespace {

// The pointer carries no length and no promise of a terminating zero, so the length always travels
// beside it, as in the AllDigits calls.
const uint8_t* Bytes(std::string_view text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// The span points into the caller's characters and copies nothing. A padded line must therefore be
// a named string that outlives the span; Text(Line("x")) would dangle after its statement.
std::span<const uint8_t> Text(std::string_view text) {
  return {Bytes(text), text.size()};
}

// A copy as a string, so that gtest can compare the word with a literal and print it when they
// differ.
std::string Word(const WordScanner& words) {
  return {words.Word().begin(), words.Word().end()};
}

// A 40-character command text: the given text padded with blanks.
std::string Line(std::string_view text) {
  std::string line(text);
  // resize pads a short text and also cuts one longer than the field, so a test line must fit in
  // 40 characters.
  line.resize(kCommandFieldLength, ' ');
  return line;
}

TEST(ParsingHelpersTest, AllDigitsNeedsAtLeastOneDigitAndNothingElse) {
  EXPECT_TRUE(AllDigits(Bytes("0"), 1));
  EXPECT_TRUE(AllDigits(Bytes("00012"), 5));
  EXPECT_FALSE(AllDigits(Bytes(""), 0));
  EXPECT_FALSE(AllDigits(Bytes("5x"), 2));
  // '/' and ':' are the ASCII neighbours of '0' and '9', so a range test that is off by one at
  // either end fails here.
  EXPECT_FALSE(AllDigits(Bytes("/9"), 2));
  EXPECT_FALSE(AllDigits(Bytes(":"), 1));
}

TEST(ParsingHelpersTest, HexPairToByte) {
  struct Case {
    char first, second;
    std::optional<uint8_t> expected;
  };
  // Either case is taken: '4' and 'a' give 4 * 16 + 10 = 4Ah. The refused characters ':', '@',
  // 'G', '`' and 'g' lie just outside the ranges 0-9, A-F and a-f.
  const Case cases[] = {
      {'4', 'a', 0x4A},         {'0', '0', 0x00},         {'F', 'f', 0xFF},
      {'9', 'A', 0x9A},         {'G', '0', std::nullopt}, {'0', 'g', std::nullopt},
      {':', '0', std::nullopt}, {'@', '0', std::nullopt}, {'`', '1', std::nullopt},
      {' ', '1', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexPairToByte(c.first, c.second), c.expected) << c.first << c.second;
  }
}

class ParsingTest : public ::testing::Test {
 protected:
  // A field holding text, as the user left it.
  void Type(std::string_view text) {
    // The padded line covers all 40 columns, so nothing of an earlier, longer command stays behind
    // a short one such as "=".
    const std::string line = Line(text);
    std::copy(line.begin(), line.end(), viewer.CommandField().begin());
  }
  // Read back after a command because ParseCommand may rewrite the field, as "?" does.
  std::string Field() {
    std::span<uint8_t> field = viewer.CommandField();
    return {field.begin(), field.end()};
  }
  std::string LastCommand() {
    return {viewer.state.lastCommand.begin(), viewer.state.lastCommand.end()};
  }

  // Declared before viewer, which is constructed from it: members are initialised in the order of
  // their declaration.
  SimulatedPc pc;
  Viewer viewer{pc};
};

TEST(WordScannerTest, SkipsBlanksAndResumesAfterEachWord) {
  WordScanner words;
  const std::string text = Line("   down    3   rest");
  // Columns count from 0: "down" fills 3 to 6 and resumes at 7, "3" is at 11 and resumes at 12,
  // "rest" fills 15 to 18 and resumes at 19.
  ASSERT_TRUE(words.Take(Text(text)));
  EXPECT_EQ(Word(words), "down");
  EXPECT_EQ(words.ResumePoint(), 7);
  ASSERT_TRUE(words.TakeNext());
  EXPECT_EQ(Word(words), "3");
  EXPECT_EQ(words.ResumePoint(), 12);
  ASSERT_TRUE(words.TakeNext());
  EXPECT_EQ(Word(words), "rest");
  EXPECT_EQ(words.ResumePoint(), 19);
  // Nothing but blanks follows: failure, and the word and resume point stay.
  EXPECT_FALSE(words.TakeNext());
  EXPECT_EQ(Word(words), "rest");
  EXPECT_EQ(words.ResumePoint(), 19);
}

TEST(WordScannerTest, AtTheEndOfTheText) {
  WordScanner words;
  // A word ending in the 40th column is taken whole and leaves nothing to resume from.
  const std::string downAtEnd = std::string(36, ' ') + "DOWN";
  ASSERT_TRUE(words.Take(Text(downAtEnd)));
  EXPECT_EQ(Word(words), "DOWN");
  // The resume point equals the length of the text, one past the last column, and the next scan
  // has to fail there without reading on.
  EXPECT_EQ(words.ResumePoint(), 40);
  EXPECT_FALSE(words.TakeNext());

  const std::string oneAtEnd = std::string(39, ' ') + "x";
  // Taking a new text starts the same scanner afresh, even after it has run out of words.
  ASSERT_TRUE(words.Take(Text(oneAtEnd)));
  EXPECT_EQ(Word(words), "x");

  const std::string fullWord(40, 'w');
  ASSERT_TRUE(words.Take(Text(fullWord)));
  EXPECT_EQ(words.Word().size(), 40u);
}

TEST(WordScannerTest, FailsOnBlanksAndOnEmptyText) {
  WordScanner words;
  EXPECT_FALSE(words.TakeNext()) << "no text taken yet";
  const std::string blanks = Line("");
  EXPECT_FALSE(words.Take(Text(blanks)));
  EXPECT_FALSE(words.Take(Text("")));
  // This scanner has never found a word, so there is none to keep, unlike the one above that still
  // holds "rest" after failing.
  EXPECT_TRUE(words.Word().empty());
}

TEST(WordScannerTest, OnlyTheBlankSeparatesWords) {
  WordScanner words;
  const std::string text = Line("down\t3");
  ASSERT_TRUE(words.Take(Text(text)));
  // The tab counts as an ordinary character, which makes one word of six characters.
  EXPECT_EQ(Word(words), "down\t3");
}

TEST(WordScannerTest, UpperCaseWordChangesOnlyTheWord) {
  WordScanner words;
  const std::string text = Line("abc def");
  ASSERT_TRUE(words.Take(Text(text)));
  words.UpperCaseWord();
  EXPECT_EQ(Word(words), "ABC");
  ASSERT_TRUE(words.TakeNext());
  // The second word still comes out in lower case, so the change to the first did not spread along
  // the text.
  EXPECT_EQ(Word(words), "def");
}

TEST(ParsingHelpersTest, ParseCountSaturatesToTheLineCount) {
  EXPECT_EQ(ParseCount(Text("00012"), 321), 12);
  EXPECT_EQ(ParseCount(Text("0"), 321), 0);
  // The largest 16-bit value is returned as it is, although it exceeds the 321 lines: the result
  // is not limited to the line count. From 65536 on, the line count takes its place.
  EXPECT_EQ(ParseCount(Text("65535"), 321), 65535);
  EXPECT_EQ(ParseCount(Text("65536"), 321), 321);
  EXPECT_EQ(ParseCount(Text("70000"), 321), 321);
  // Forty digits overflow every built-in integer type, so the sum must saturate on the way and not
  // wrap round to a small count.
  const std::string forty(40, '9');
  EXPECT_EQ(ParseCount(Text(forty), 321), 321);
}

TEST_F(ParsingTest, LookUpComparesAtMostTwoLetters) {
  struct Case {
    const char* word;
    Viewer::Action expected;
  };
  // Case is ignored and letters after the second do not count: "HELP" finds Hex through HE, while
  // "HI" fails on its second letter. A single letter is enough where the table has a command for
  // it, as "h" shows.
  const Case cases[] = {
      {"d", &Viewer::ScrollByCount},
      {"Do", &Viewer::ScrollByCount},
      {"DOWNWARDS", &Viewer::ScrollByCount},
      {"u", &Viewer::ScrollByCount},
      {"left", &Viewer::ScrollByCount},
      {"RIGHT", &Viewer::ScrollByCount},
      {"f", &Viewer::FindWord},
      {"find", &Viewer::FindWord},
      {"t", &Viewer::Tabs},
      {"case", &Viewer::Case},
      {"n", &Viewer::Next},
      {"xl", &Viewer::Xlat},
      {"HELP", &Viewer::Hex},
      {"h", &Viewer::Hex},
      {"HI", nullptr},
      {"TOP", nullptr},
      {"END", nullptr},
      {"HOME", nullptr},
      {"RFIND", nullptr},
      {"xyz", nullptr},
      {"5x", nullptr},
      {"q", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Viewer::LookUpCommand(Text(c.word)), c.expected) << c.word;
  }
}

TEST_F(ParsingTest, BlankLineDoesNothing) {
  Type("");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Prompt});
  EXPECT_EQ(LastCommand(), Line(""));
}

TEST_F(ParsingTest, CommandLineIsRememberedBeforeItsWordIsExamined) {
  Type("  xyz 1");
  // A refused command is remembered too, as the whole field with its leading blanks, not just the
  // word.
  EXPECT_EQ(viewer.ParseCommand(), (Outcome{Ending::RejectMessage, kCommandNotRecognized}));
  EXPECT_EQ(LastCommand(), Line("  xyz 1"));
  EXPECT_EQ(Field(), Line("  xyz 1"));
  // "=" repeats the failing command.
  Type("=");
  EXPECT_EQ(viewer.ParseCommand(), (Outcome{Ending::RejectMessage, kCommandNotRecognized}));
  EXPECT_EQ(LastCommand(), Line("  xyz 1"));
}

TEST_F(ParsingTest, QuestionMarkRecallsTheLastCommand) {
  Type("?");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Prompt});
  EXPECT_EQ(Field(), Line(""));
  // The text copied next covers only seven characters, so the rest is blanked first.
  viewer.state.lastCommand.fill(' ');
  std::ranges::copy(std::string_view(" down 5"), viewer.state.lastCommand.begin());
  // Only the leading "?" decides; what is typed after it is ignored and then overwritten by the
  // recalled line.
  Type("?xyz more");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Prompt});
  EXPECT_EQ(Field(), Line(" down 5"));
  EXPECT_EQ(LastCommand(), Line(" down 5"));
}

TEST_F(ParsingTest, RepeatTakesItsParametersFromTheLastCommand) {
  // Set by hand, as no portion is loaded; it gives the scroll commands room to move.
  viewer.state.lineCount = 100;
  Type("down 5");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Redraw});
  EXPECT_EQ(viewer.state.topLine, 6);
  Type("= 9");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Redraw});
  // The 9 after "=" is ignored and the remembered 5 is used again: 6 + 5 = 11.
  EXPECT_EQ(viewer.state.topLine, 11);
  EXPECT_EQ(LastCommand(), Line("down 5"));
  Type("up 2");  // typed but not entered: F5 reads only the last command
  EXPECT_EQ(viewer.RepeatCommand(), Outcome{Ending::Redraw});
  EXPECT_EQ(viewer.state.topLine, 16);
  EXPECT_EQ(LastCommand(), Line("down 5"));
}

TEST_F(ParsingTest, RepeatWithoutALastCommandRejects) {
  Type("=");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::RejectClear});
  Type("down");
  // The "down" in the field is neither run nor remembered, since this path does not read the
  // field.
  EXPECT_EQ(viewer.RepeatCommand(), Outcome{Ending::RejectClear});
  EXPECT_EQ(LastCommand(), Line(""));
}

TEST_F(ParsingTest, DigitsGoToALineAndOtherWordsAreLookedUp) {
  viewer.state.lineCount = 100;
  Type("00012");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Redraw});
  EXPECT_EQ(viewer.state.topLine, 12);
  Type("70000");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Redraw});
  EXPECT_EQ(viewer.state.topLine, 79);
  Type("5x");
  EXPECT_EQ(viewer.ParseCommand(), (Outcome{Ending::RejectMessage, kCommandNotRecognized}));
  EXPECT_EQ(viewer.state.topLine, 79);
}

TEST_F(ParsingTest, CountsComeFromTheSameLine) {
  viewer.state.lineCount = 100;
  Type("   down     3   junk");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Redraw});
  EXPECT_EQ(viewer.state.topLine, 4);
  // The command ends in the last column, so no count can follow and it moves by one line, from 4
  // to 5.
  Type(std::string(36, ' ') + "DOWN");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Redraw});
  EXPECT_EQ(viewer.state.topLine, 5);
  Type("d 3x");
  EXPECT_EQ(viewer.ParseCommand(), (Outcome{Ending::RejectMessage, kInvalidParameter}));
  // A bad count is refused before anything moves.
  EXPECT_EQ(viewer.state.topLine, 5);
}

}  // namespace
}  // namespace vardex
