// The command loop run end to end: its endings as the user sees them, the keys without a
// binding, the short forms "?" and "=", help, type-ahead, loader warnings and the end by F10.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/viewer_run.h"
#include "screen/forms.h"

namespace vardex::e2e {
namespace {

// Plays key scripts against the whole program and compares what is left when the script runs out:
// screen rows, cursor, beeps, port writes and printed text. Run starts the program afresh, so the
// top line and the beep count begin again each time, and a test goes further by repeating the
// shorter script with more keys on its end. Prepare sets up the simulated machine before Run.
// CommandLoopRun works on 100 numbered lines and EndRun on three, while the tests of WarningRun
// have to call File themselves before they run.
class CommandLoopRun : public ViewerRun {
 protected:
  void SetUp() override { File(NumberedLines(100)); }
};

TEST_F(CommandLoopRun, FirstScreen) {
  Run("");
  EXPECT_EQ(Row(1), TitleRow("file.txt", 1, 100, 1, 8));
  EXPECT_EQ(Row(2), CommandRow(""));
  EXPECT_EQ(Row(3), LineRow(1));
  EXPECT_EQ(Row(24), LineRow(22));
  EXPECT_EQ(Row(25), KeyRow());
  EXPECT_EQ(Machine().CursorRow(), 2);
  EXPECT_EQ(Machine().CursorColumn(), 13);
}

TEST_F(CommandLoopRun, EnterOnABlankFieldDoesNothing) {
  Run("<Down><Enter>");
  EXPECT_EQ(Machine().Beeps(), 0);
  EXPECT_EQ(Row(1), TitleRow("file.txt", 2, 100, 1, 8));
  EXPECT_EQ(Row(2), CommandRow(""));
  EXPECT_EQ(Row(3), LineRow(2));
}

TEST_F(CommandLoopRun, KeysWithoutABindingBeepAndKeepTheText) {
  for (const char* key : {"<F6>", "<S-F1>", "<C-F10>", "<A-F5>"}) {
    SCOPED_TRACE(key);
    Run(std::string("down 5") + key);
    EXPECT_EQ(Machine().Beeps(), 1);
    EXPECT_EQ(Row(2), CommandRow("down 5"));
    EXPECT_EQ(Row(3), LineRow(1));
  }
}

TEST_F(CommandLoopRun, ABoundKeyDropsTheTypedCommand) {
  Run("down 5<Enter>up 2<PgDn>");
  EXPECT_EQ(Row(1), TitleRow("file.txt", 28, 100, 1, 8));
  EXPECT_EQ(Row(2), CommandRow(""));
  EXPECT_EQ(Row(3), LineRow(28));
  // F5 repeats the command entered with Enter, not the one typed before PgDn.
  Run("down 5<Enter>up 2<PgDn><F5>");
  EXPECT_EQ(Row(3), LineRow(33));
  EXPECT_EQ(Machine().Beeps(), 0);
}

TEST_F(CommandLoopRun, RecallAndRepeat) {
  // "?" only puts the last command back in the field, so the top stays at 6 until another Enter
  // runs it.
  Run("down 5<Enter>?<Enter>");
  EXPECT_EQ(Row(2), CommandRow("down 5"));
  EXPECT_EQ(Row(3), LineRow(6));
  EXPECT_EQ(Machine().CursorColumn(), 13);
  // The recalled line entered as it stands, then "=" with a word it ignores, then F5.
  Run("down 5<Enter>?<Enter><Enter>");
  EXPECT_EQ(Row(3), LineRow(11));
  Run("down 5<Enter>?<Enter><Enter>= 9<Enter>");
  EXPECT_EQ(Row(3), LineRow(16));
  EXPECT_EQ(Row(2), CommandRow(""));
  // Each repeat adds 5: 11 with the recalled line, 16 with "=", 21 with F5. F5 still finds "down
  // 5", so "=" does not become the command to repeat.
  Run("down 5<Enter>?<Enter><Enter>= 9<Enter><F5>");
  EXPECT_EQ(Row(3), LineRow(21));
  EXPECT_EQ(Machine().Beeps(), 0);
}

TEST_F(CommandLoopRun, RepeatWithNothingToRepeat) {
  // With no earlier command "?" is quiet, while "=" and F5 beep; F5 also drops the text typed
  // before it.
  Run("?<Enter>");
  EXPECT_EQ(Row(2), CommandRow(""));
  EXPECT_EQ(Machine().Beeps(), 0);
  Run("=<Enter>");
  EXPECT_EQ(Row(2), CommandRow(""));
  EXPECT_EQ(Machine().Beeps(), 1);
  Run("typed<F5>");
  EXPECT_EQ(Row(2), CommandRow(""));
  EXPECT_EQ(Machine().Beeps(), 1);
}

TEST_F(CommandLoopRun, UnrecognisedWordShowsAMessageUntilTheNextInput) {
  Run("xyz<Enter>");
  EXPECT_EQ(Row(2), CommandRow("xyz", "   Command not recognized"));
  EXPECT_EQ(Machine().Beeps(), 1);
  // The refused text is edited again from its first character.
  EXPECT_EQ(Machine().CursorColumn(), 13);
  Run("xyz<Enter><Down>");
  EXPECT_EQ(Row(2), CommandRow(""));
  Run("5x<Enter>");
  EXPECT_EQ(Row(2), CommandRow("5x", "   Command not recognized"));
  // "=" typed over the refused text repeats it, and fails the same way.
  Run("5x<Enter>=<Enter>");
  // The cursor stood on the 5, so "=" replaces only that character and the x stays. The two beeps
  // are the first refusal and the repeated one.
  EXPECT_EQ(Row(2), CommandRow("=x", "   Command not recognized"));
  EXPECT_EQ(Machine().Beeps(), 2);
}

TEST_F(CommandLoopRun, LineNumbersAsCommands) {
  Run("00012<Enter>");
  EXPECT_EQ(Row(1), TitleRow("file.txt", 12, 100, 1, 8));
  EXPECT_EQ(Row(3), LineRow(12));
  Run("70000<Enter>");
  EXPECT_EQ(Row(1), TitleRow("file.txt", 79, 100, 1, 8));
  EXPECT_EQ(Row(24), LineRow(100));
  EXPECT_EQ(Machine().Beeps(), 0);
}

TEST_F(CommandLoopRun, HelpSelectsTheHexCommand) {
  Run("help<Enter>");
  EXPECT_EQ(Row(1), SizeRow("file.txt", 899));
  // The bytes spell "line", " 001", a newline with "lin", and "e 00"; the newline shows as a dot
  // in the character column.
  EXPECT_EQ(Row(3), Place({{5, "000000:"},
                           {16, "6C696E65"},
                           {26, "20303031"},
                           {36, "0A6C696E"},
                           {46, "65203030"},
                           {58, "[line 001.line 00]"}}));
  EXPECT_EQ(Machine().Beeps(), 0);
}

TEST_F(CommandLoopRun, HelpScreenAndAKeyComeBackToTheSameView) {
  Run("<PgDn>");
  const std::string before = Machine().ScreenText();
  Run("<PgDn><F7>");
  EXPECT_EQ(Row(1), Place({{24, "VARDEX"}, {32, kVersionText}}));
  EXPECT_EQ(Row(25), Place({{1, "Press any key to continue."}}));
  Run("<PgDn><F7><PgDn>");  // the key is consumed by the help screen, not acted on
  EXPECT_EQ(Machine().ScreenText(), before);
  EXPECT_EQ(Row(3), LineRow(23));
  EXPECT_EQ(Machine().Beeps(), 0);
}

TEST_F(CommandLoopRun, TypedAheadKeysAreDiscarded) {
  Prepare([](SimulatedPc& pc) {
    pc.Type("<PgDn>");
    pc.TypeAhead("<PgDn><PgDn>");
  });
  Run("<Down>");
  EXPECT_EQ(Row(3), LineRow(24));
}

TEST_F(CommandLoopRun, MatchIsHighlightedInOneDrawingOnly) {
  Run("/030<Enter>");
  const uint8_t bright = Program().Screen().Attrs().bright;
  const uint8_t normal = Program().Screen().Attrs().normal;
  EXPECT_EQ(Row(13), LineRow(30));
  EXPECT_EQ(Machine().RowAttrs(13, {{bright, 'B'}, {normal, 'n'}}),
            std::string(5, 'n') + "BBB" + std::string(72, 'n'));
  Run("/030<Enter><Up>");
  EXPECT_EQ(Row(14), LineRow(30));
  EXPECT_EQ(Machine().RowAttrs(14, {{bright, 'B'}, {normal, 'n'}}), std::string(80, 'n'));
}

TEST_F(CommandLoopRun, HexMatchIsHighlightedInOneDrawingOnly) {
  File(std::string(1000, '\t'));
  Run("'0909<Enter>");
  const uint8_t bright = Program().Screen().Attrs().bright;
  const uint8_t normal = Program().Screen().Attrs().normal;
  const std::string firstTwoBytes =
      std::string(15, 'n') + "BBBB" + std::string(39, 'n') + "BB" + std::string(20, 'n');
  EXPECT_EQ(Machine().RowAttrs(3, {{bright, 'B'}, {normal, 'n'}}), firstTwoBytes);
  // The next drawing shows none, even with the window back over the match.
  Run("'0909<Enter><PgDn>");
  EXPECT_EQ(Machine().RowAttrs(3, {{bright, 'B'}, {normal, 'n'}}), std::string(80, 'n'));
  Run("'0909<Enter><PgDn><PgUp>");
  EXPECT_EQ(Machine().RowAttrs(3, {{bright, 'B'}, {normal, 'n'}}), std::string(80, 'n'));
}

// Every cell blank in 07h, the cursor at the top-left corner, exit status 0.
void ExpectEndScreen(const SimulatedPc& pc) {
  EXPECT_EQ(pc.ExitStatus(), 0);
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(pc.RowText(row), std::string(kScreenColumns, ' ')) << row;
    EXPECT_EQ(pc.RowAttrs(row, {{0x07, '.'}}), std::string(kScreenColumns, '.')) << row;
  }
  EXPECT_EQ(pc.CursorRow(), 1);
  EXPECT_EQ(pc.CursorColumn(), 1);
}

// Keeps the writes in order and leaves out other ports, so comparing the result with a list checks
// number and sequence as well as values.
std::vector<PortWrite> BorderWrites(const SimulatedPc& pc) {
  std::vector<PortWrite> written;
  for (const PortWrite& write : pc.PortWrites()) {
    if (write.port == kPortColourSelect) written.push_back(write);
  }
  return written;
}

class EndRun : public ViewerRun {
 protected:
  void SetUp() override { File(NumberedLines(3)); }
};

TEST_F(EndRun, F10OnTheColourAdapter) {
  Run("down<F10><Down>");
  ExpectEndScreen(Machine());
  EXPECT_EQ(BorderWrites(Machine()),
            (std::vector<PortWrite>{{kPortColourSelect, 0x01}, {kPortColourSelect, 0x00}}));
  EXPECT_EQ(Machine().KeysLeft(), 1);  // nothing is read after F10
}

TEST_F(EndRun, F10OnTheMonochromeAdapter) {
  // Mode 7 is the monochrome text mode: the screen must still be cleared, but with no write to the
  // colour port.
  Prepare([](SimulatedPc& pc) { pc.SetVideoMode(7, 80); });
  Run("<F10>");
  ExpectEndScreen(Machine());
  EXPECT_TRUE(BorderWrites(Machine()).empty());
}

// A text printed during NEXT does not end the program, so F10 still ends it with status 0.
TEST_F(EndRun, F10AfterAFailedNext) {
  // The file has to be longer than one portion, or NEXT would have nothing to read and could not
  // fail.
  File(std::string(70000, 'a'));
  Prepare([](SimulatedPc& pc) { pc.FailRead(kDosAccessDenied, 1); });
  Run("next<Enter><F10>");
  // Code 5 is DOS's access denied, the error set up above.
  EXPECT_EQ(Machine().Stdout(), "\r\nVX07: DOS READ service failed - return code  5.\r\n");
  ExpectEndScreen(Machine());
}

class WarningRun : public ViewerRun {};

TEST_F(WarningRun, LoaderWarningShowsAtTheFirstInputWithoutABeep) {
  File(std::string(70000, 'a'));
  Run("");
  EXPECT_EQ(Row(2), CommandRow("", "Warning: file exceeds 64K"));
  EXPECT_EQ(Machine().Beeps(), 0);
  Run("<Down>");
  EXPECT_EQ(Row(2), CommandRow(""));
}

TEST_F(WarningRun, ReducedStorageWarning) {
  // 1,000 paragraphs of 16 bytes are 16,000 bytes, too few for 2,000 lines of at least nine bytes.
  Prepare([](SimulatedPc& pc) { pc.SetFreeParagraphs(1000); });
  File(NumberedLines(2000));
  Run("");
  EXPECT_EQ(Row(2), CommandRow("", " File larger than storage"));
  EXPECT_EQ(Machine().Beeps(), 0);
  Run("abc<Enter>");
  EXPECT_EQ(Row(2), CommandRow("abc", "   Command not recognized"));
}

}  // namespace
}  // namespace vardex::e2e
