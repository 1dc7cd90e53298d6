// Command-line parsing: the word scanner and its resume point, the command table, the short
// forms "?" and "=", and the small helpers.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "commands/parsing.h"
#include "simulated/simulated_pc.h"
#include "state/messages.h"
#include "state/viewer.h"

namespace vardex {
namespace {

// Borrows the characters without copying them or marking their end, so the text must outlive the
// pointer and the length is passed separately. That is why the tests keep their padded lines in
// named strings.
const uint8_t* Bytes(std::string_view text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// Only the first cmdWordLen bytes count; the rest of the buffer may hold letters of an earlier,
// longer word.
std::string Word(const Viewer& viewer) {
  return {reinterpret_cast<const char*>(viewer.state.cmdWord.data()), viewer.state.cmdWordLen};
}

// A 40-character command text: the given text padded with blanks.
std::string Line(std::string_view text) {
  std::string line(text);
  // Fills short text with blanks up to the field's length, and would cut anything longer.
  line.resize(kCommandFieldLength, ' ');
  return line;
}

TEST(ParsingHelpersTest, UpperCaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase('a'), 'A');
  EXPECT_EQ(UpperCase('z'), 'Z');
  EXPECT_EQ(UpperCase('A'), 'A');
  // The first four are the direct neighbours of the letter ranges, where a comparison that is off
  // by one would show. The int in the trace prints a number instead of a raw character.
  for (uint8_t c : {'`', '{', '@', '[', '5', ' '}) EXPECT_EQ(UpperCase(c), c) << int{c};
  EXPECT_EQ(UpperCase(0x82), 0x82);  // é of the PC character set stays as it is
}

TEST(ParsingHelpersTest, AllDigitsNeedsAtLeastOneDigitAndNothingElse) {
  EXPECT_TRUE(AllDigits(Bytes("0"), 1));
  EXPECT_TRUE(AllDigits(Bytes("00012"), 5));
  // No digits is not a number, so an empty word cannot pass for the count 0.
  EXPECT_FALSE(AllDigits(Bytes(""), 0));
  EXPECT_FALSE(AllDigits(Bytes("5x"), 2));
  // The slash comes just before 0 in ASCII and the colon just after 9, so both ends of the range
  // are tested.
  EXPECT_FALSE(AllDigits(Bytes("/9"), 2));
  EXPECT_FALSE(AllDigits(Bytes(":"), 1));
}

TEST(ParsingHelpersTest, HexPairToByte) {
  struct Case {
    char first, second;
    // Absent for a pair that is not hexadecimal, which keeps a refusal apart from the valid byte
    // 00.
    std::optional<uint8_t> expected;
  };
  // The first digit is the high half: 4 and a give 4 x 16 + 10 = 0x4A, and the two may differ in
  // case. The refused characters are mostly those next to the digit and letter ranges, in either
  // position.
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

// Works on a real viewer over a simulated machine. Text goes into the command field as typing
// would leave it, and the tests then read the field, the last command and the state that the
// parser changed.
class ParsingTest : public ::testing::Test {
 protected:
  // A field holding text, as the user left it.
  void Type(std::string_view text) {
    // Pads to the full width, so each call also wipes what the field held before.
    const std::string line = Line(text);
    std::copy(line.begin(), line.end(), viewer.CommandField().begin());
  }
  std::string Field() {
    std::span<uint8_t> field = viewer.CommandField();
    return {field.begin(), field.end()};
  }
  std::string LastCommand() {
    return {viewer.state.lastCommand.begin(), viewer.state.lastCommand.end()};
  }

  // Declared before the viewer, which is built on it: members are constructed in this order and
  // destroyed in reverse, so the machine outlasts its user.
  SimulatedPc pc;
  Viewer viewer{pc};
};

TEST_F(ParsingTest, NextWordSkipsBlanksAndResumesAfterEachWord) {
  const std::string text = Line("   down    3   rest");
  ASSERT_TRUE(viewer.NextWord(Bytes(text), kCommandFieldLength));
  EXPECT_EQ(Word(viewer), "down");
  // Three blanks and four letters put the resume point at 7, with 40 - 7 = 33 columns left. The
  // two numbers add up to 40 after each word.
  EXPECT_EQ(viewer.state.scanPos, 7);
  EXPECT_EQ(viewer.state.scanLeft, 33);
  // Takes no text: it goes on from the position and remainder that the previous word left in the
  // state.
  ASSERT_TRUE(viewer.NextWordFromResume());
  EXPECT_EQ(Word(viewer), "3");
  EXPECT_EQ(viewer.state.scanPos, 12);
  ASSERT_TRUE(viewer.NextWordFromResume());
  EXPECT_EQ(Word(viewer), "rest");
  EXPECT_EQ(viewer.state.scanPos, 19);
  EXPECT_EQ(viewer.state.scanLeft, 21);
  // Nothing but blanks follows: failure, and the word and resume point stay.
  EXPECT_FALSE(viewer.NextWordFromResume());
  EXPECT_EQ(Word(viewer), "rest");
  EXPECT_EQ(viewer.state.scanPos, 19);
}

TEST_F(ParsingTest, NextWordAtTheEndOfTheText) {
  // A word ending in the 40th column is taken whole and leaves nothing to resume from.
  const std::string downAtEnd = std::string(36, ' ') + "DOWN";
  ASSERT_TRUE(viewer.NextWord(Bytes(downAtEnd), kCommandFieldLength));
  EXPECT_EQ(Word(viewer), "DOWN");
  // 36 blanks and 4 letters use up the text. With nothing left, the next call must fail without
  // looking at a 41st column.
  EXPECT_EQ(viewer.state.scanPos, 40);
  EXPECT_EQ(viewer.state.scanLeft, 0);
  EXPECT_FALSE(viewer.NextWordFromResume());

  const std::string oneAtEnd = std::string(39, ' ') + "x";
  ASSERT_TRUE(viewer.NextWord(Bytes(oneAtEnd), kCommandFieldLength));
  EXPECT_EQ(Word(viewer), "x");

  const std::string fullWord(40, 'w');
  ASSERT_TRUE(viewer.NextWord(Bytes(fullWord), kCommandFieldLength));
  // The longest word the field can hold must fit into the word buffer whole.
  EXPECT_EQ(viewer.state.cmdWordLen, 40);
}

TEST_F(ParsingTest, NextWordFailsOnBlanksAndOnEmptyText) {
  const std::string blanks = Line("");
  EXPECT_FALSE(viewer.NextWord(Bytes(blanks), kCommandFieldLength));
  // The length decides, not the characters behind the pointer: with 0, the letters of abc are not
  // looked at.
  EXPECT_FALSE(viewer.NextWord(Bytes("abc"), 0));
  EXPECT_EQ(viewer.state.cmdWordLen, 0);
}

TEST_F(ParsingTest, OnlyTheBlankSeparatesWords) {
  const std::string text = Line("down\t3");
  ASSERT_TRUE(viewer.NextWord(Bytes(text), kCommandFieldLength));
  // A tab is an ordinary character here, so the command and its count run together into one word.
  EXPECT_EQ(Word(viewer), "down\t3");
}

TEST_F(ParsingTest, ParseCountSaturatesToTheLineCount) {
  // An odd value that none of the inputs spells, so a result of 321 can only be the fallback.
  viewer.state.lineCount = 321;
  EXPECT_EQ(viewer.ParseCount(Bytes("00012"), 5), 12);
  EXPECT_EQ(viewer.ParseCount(Bytes("0"), 1), 0);
  // The largest 16-bit number is returned as it is, although it is far above the line count. The
  // fallback is for numbers that do not fit, from 65536 on, and not a limit for those that do.
  EXPECT_EQ(viewer.ParseCount(Bytes("65535"), 5), 65535);
  EXPECT_EQ(viewer.ParseCount(Bytes("65536"), 5), 321);
  EXPECT_EQ(viewer.ParseCount(Bytes("70000"), 5), 321);
  // Too long for a 64-bit integer as well, so an overflow must be noticed while the digits are
  // added up and not in the finished sum.
  const std::string forty(40, '9');
  EXPECT_EQ(viewer.ParseCount(Bytes(forty), 40), 321);
}

TEST_F(ParsingTest, LookUpComparesAtMostTwoLetters) {
  struct Case {
    const char* word;
    Viewer::Action expected;
  };
  // A single letter is enough, and from the third letter on nothing matters: DOWNWARDS is found
  // through DO. A wrong second letter fails, as in HI or TOP. HELP leads to Hex, because its first
  // two letters are those of that command.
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
    const std::string_view word = c.word;
    // Puts the word straight into the state, without a scan, and leaves older letters behind it.
    // After DOWNWARDS the buffer for u reads uOWNWARDS, so the lookup must go by the length of 1
    // and not compare the O.
    std::copy(word.begin(), word.end(), viewer.state.cmdWord.begin());
    viewer.state.cmdWordLen = static_cast<uint16_t>(word.size());
    EXPECT_EQ(viewer.LookUpCommand(), c.expected) << c.word;
    // The letter is set even when no command is found. Down, up, left and right share one action,
    // so this letter is what still tells them apart.
    EXPECT_EQ(viewer.state.cmdLetter, UpperCase(static_cast<uint8_t>(word[0]))) << c.word;
  }
}

TEST_F(ParsingTest, UpperCaseWordChangesOnlyTheWord) {
  const std::string text = Line("abc");
  ASSERT_TRUE(viewer.NextWord(Bytes(text), kCommandFieldLength));
  viewer.state.cmdWord[3] = 'q';  // beyond cmdWordLen
  // Works on the word and its length alone, so the leftover q just behind it must stay small.
  viewer.UpperCaseWord();
  EXPECT_EQ(Word(viewer), "ABC");
  EXPECT_EQ(viewer.state.cmdWord[3], 'q');
}

TEST_F(ParsingTest, BlankLineDoesNothing) {
  Type("");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Prompt});
  EXPECT_EQ(LastCommand(), Line(""));
}

TEST_F(ParsingTest, CommandLineIsRememberedBeforeItsWordIsExamined) {
  Type("  xyz 1");
  // The parentheses keep the comma within the braces from splitting the macro's arguments.
  EXPECT_EQ(viewer.ParseCommand(), (Outcome{Ending::RejectMessage, kCommandNotRecognized}));
  // The whole field is kept, leading blanks included, and not the word alone.
  EXPECT_EQ(LastCommand(), Line("  xyz 1"));
  // A rejected command stays in the field, so the user can correct it.
  EXPECT_EQ(Field(), Line("  xyz 1"));
  // "=" repeats the failing command.
  Type("=");
  EXPECT_EQ(viewer.ParseCommand(), (Outcome{Ending::RejectMessage, kCommandNotRecognized}));
  EXPECT_EQ(LastCommand(), Line("  xyz 1"));
}

TEST_F(ParsingTest, QuestionMarkRecallsTheLastCommand) {
  Type("?");
  // Nothing has been entered yet, so the recalled command is all blanks, and the question mark is
  // wiped from the field.
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Prompt});
  EXPECT_EQ(Field(), Line(""));
  // Blanked first, because the copy below writes just the letters it has and leaves the other
  // columns alone.
  viewer.state.lastCommand.fill(' ');
  std::ranges::copy(std::string_view(" down 5"), viewer.state.lastCommand.begin());
  // The question mark counts by itself, even with letters attached, and the rest of the line is
  // dropped. It does not become the last command either.
  Type("?xyz more");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Prompt});
  EXPECT_EQ(Field(), Line(" down 5"));
  EXPECT_EQ(LastCommand(), Line(" down 5"));
}

TEST_F(ParsingTest, RepeatTakesItsParametersFromTheLastCommand) {
  viewer.state.lineCount = 100;
  // The top line starts at 1, so five lines down is 6.
  Type("down 5");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Redraw});
  EXPECT_EQ(viewer.state.topLine, 6);
  // The 9 is ignored: the 5 of the remembered command applies again, and 6 becomes 11.
  Type("= 9");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Redraw});
  EXPECT_EQ(viewer.state.topLine, 11);
  EXPECT_EQ(LastCommand(), Line("down 5"));
  Type("up 2");  // typed but not entered: F5 reads only the last command
  EXPECT_EQ(viewer.RepeatCommand(), Outcome{Ending::Redraw});
  // 11 + 5 again; the up 2 in the field has no part in it.
  EXPECT_EQ(viewer.state.topLine, 16);
  EXPECT_EQ(LastCommand(), Line("down 5"));
}

TEST_F(ParsingTest, RepeatWithoutALastCommandRejects) {
  Type("=");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::RejectClear});
  Type("down");
  // The word in the field does not help: with a blank last command there is nothing to repeat, and
  // the field's text is not remembered in its place.
  EXPECT_EQ(viewer.RepeatCommand(), Outcome{Ending::RejectClear});
  EXPECT_EQ(LastCommand(), Line(""));
}

TEST_F(ParsingTest, DigitsGoToALineAndOtherWordsAreLookedUp) {
  viewer.state.lineCount = 100;
  Type("00012");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Redraw});
  // A bare number is a line to go to, not a distance, and its leading zeros do not matter.
  EXPECT_EQ(viewer.state.topLine, 12);
  Type("70000");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Redraw});
  EXPECT_EQ(viewer.state.topLine, 79);
  // One character that is not a digit makes the word a command name, which is then not found; the
  // 5 has no effect.
  Type("5x");
  EXPECT_EQ(viewer.ParseCommand(), (Outcome{Ending::RejectMessage, kCommandNotRecognized}));
  EXPECT_EQ(viewer.state.topLine, 79);
}

TEST_F(ParsingTest, CountsComeFromTheSameLine) {
  viewer.state.lineCount = 100;
  Type("   down     3   junk");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Redraw});
  // 1 + 3 = 4. The word after the count is not examined.
  EXPECT_EQ(viewer.state.topLine, 4);
  Type(std::string(36, ' ') + "DOWN");
  EXPECT_EQ(viewer.ParseCommand(), Outcome{Ending::Redraw});
  // Without a count the command moves by one line. The word ends in the last column, so the search
  // for a count has no text left to read.
  EXPECT_EQ(viewer.state.topLine, 5);
  Type("d 3x");
  // The count is checked before anything moves, so a bad one leaves the top line at 5. The message
  // differs from that for an unknown command, since the command itself was found.
  EXPECT_EQ(viewer.ParseCommand(), (Outcome{Ending::RejectMessage, kInvalidParameter}));
  EXPECT_EQ(viewer.state.topLine, 5);
}

}  // namespace
}  // namespace vardex
