// The five forms drawn on both adapters: golden rows 1, 2 and 25, the hex form's size line
// and the help screen, with their attributes.
#include "screen/forms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "pc/pc_keys.h"
#include "simulated/simulated_pc.h"
#include "state/messages.h"

namespace vardex {
namespace {

// A row of 80 blanks with texts placed at columns counted from 1: column, text, ...
std::string RowOf() {
  // This ends the recursion of the template below and has to stand before it: the last call has no
  // arguments, so only a declaration already seen can be found.
  return std::string(80, ' ');
}
// The row is built from the last pair to the first, so where texts overlap, the one listed first
// wins. A text must end by column 80, or the row grows longer than the screen's.
template <typename... Rest>
std::string RowOf(int column, std::string_view text, Rest... rest) {
  std::string row = RowOf(rest...);
  row.replace(column - 1, text.size(), text);
  return row;
}

// An attribute row: fill everywhere, a letter over each run: column, length, letter, ...
std::string AttrsOf(char fill) {
  return std::string(80, fill);
}
// Works like RowOf, with a run length in place of a text: AttrsOf('n', 1, 6, 'B') gives six Bs and
// then 74 ns.
template <typename... Rest>
std::string AttrsOf(char fill, int column, int length, char letter, Rest... rest) {
  std::string row = AttrsOf(fill, rest...);
  row.replace(column - 1, length, length, letter);
  return row;
}

// Nothing is checked or padded: the text must fit between the offset and the field's end, and the
// bytes around it keep their values.
void Write(std::span<uint8_t> field, size_t at, std::string_view text) {
  std::memcpy(field.data() + at, text.data(), text.size());
}

// F6 has a number but no label, so columns 44 to 50 stay blank.
const std::string kRow25 =
    RowOf(1, "1", 2, "TOP", 8, "2", 9, "BOTTOM", 18, "3", 19, "LEFT", 26, "4", 27, "RIGHT", 35, "5",
          36, "RCMD", 43, "6", 51, "7", 52, "HELP", 59, "8", 60, "PAGE", 67, "9", 68, "RFIND", 76,
          "10", 78, "END");

// Key numbers and the F6 place in the normal attribute, the labels in the given one.
std::string Row25Attrs(char label) {
  // Each run must match a label's column and length in kRow25: column 2 with length 3 covers TOP,
  // for example. A label changed there has to be changed here too.
  return AttrsOf('n', 2, 3, label, 9, 6, label, 19, 4, label, 27, 5, label, 36, 4, label, 52, 4,
                 label, 60, 4, label, 68, 5, label, 78, 3, label);
}

struct Adapter {
  const char* name;
  uint8_t mode;
  uint8_t normal, bright, label;
};

// Shows the adapter's name in GoogleTest's failure messages in place of the struct's bytes.
void PrintTo(const Adapter& c, std::ostream* os) {
  *os << c.name;
}

class FormsTest : public ::testing::TestWithParam<Adapter> {
 protected:
  // Attributes are assigned only after SetupVideo, since they depend on the adapter. The texts
  // written here stay in the forms, which is why a form drawn again later shows the same name and
  // numbers.
  FormsTest() {
    pc.SetVideoMode(GetParam().mode, 80);
    screen.SetupVideo();
    AssignFormAttributes(forms, engine, screen.Attrs());
    Write(forms.frameForm.Field(kFileNameField).Text(), 0, "NOTES.TXT");
    Write(forms.frameForm.Field(kPositionField).Text(), kLineTotalAt, "   12");
    Write(forms.frameForm.Field(kPositionField).Text(), kWidthTotalAt, "   80");
    Write(forms.posForm.Field(kLineNumberField).Text(), 0, "    1");
    Write(forms.posForm.Field(kColumnNumberField).Text(), 0, "    7");
    Write(forms.sizeForm.Field(kFileSizeField).Text(), kFileSizeAt, "123456");
  }

  std::string Attrs(int row) {
    const Adapter& a = GetParam();
    return pc.RowAttrs(row, {{a.normal, 'n'}, {a.bright, 'B'}, {a.label, 'L'}});
  }

  // The frame, the position numbers and a prompt that ends on F1 after "down 5".
  void ShowTextScreen() {
    // The frame goes first because the other two forms fill in places on its rows.
    engine.ShowForm(forms.frameForm);
    engine.ShowForm(forms.posForm);
    Write(forms.cmdForm.Field(kMessageField).Text(), 0, kStringNotFound);
    // F1 ends the input and the engine only reports it, so "down 5" stays in the field as text and
    // nothing scrolls.
    pc.Type("down 5<F1>");
    engine.ShowForm(forms.cmdForm);
  }

  SimulatedPc pc;
  Screen screen{pc};
  FormEngine engine{screen};
  Forms forms;
};

// The position text is 42 characters long and starts at column 39, so it ends exactly at column
// 80.
const std::string kTextRow1 =
    RowOf(1, "VARDEX", 9, "NOTES.TXT", 39, "Line     1 of    12; Column     7 of    80");
const std::string kHexRow1 =
    RowOf(1, "VARDEX", 9, "NOTES.TXT", 51, "File size is", 64, "123456", 71, "Bytes");

TEST_P(FormsTest, TextScreenRows) {
  ShowTextScreen();
  EXPECT_EQ(pc.RowText(1), kTextRow1);
  EXPECT_EQ(pc.RowText(2), RowOf(1, "COMMAND ==>", 13, "down 5", 65, "String not found"));
  EXPECT_EQ(pc.RowText(25), kRow25);
  EXPECT_EQ(forms.cmdForm.EndKey(), scan::kF1);

  EXPECT_EQ(Attrs(1), AttrsOf('n', 1, 6, 'B'));
  // The message area is bright over its whole 25 cells, from column 56 to 80, and not only under
  // the 16 characters of the message, which begin at column 65.
  EXPECT_EQ(Attrs(2), AttrsOf('n', 1, 11, 'B', 56, 25, 'B'));
  EXPECT_EQ(Attrs(25), Row25Attrs('L'));
  for (int row : {3, 24}) {
    EXPECT_EQ(pc.RowText(row), RowOf());
    EXPECT_EQ(Attrs(row), AttrsOf('n'));
  }
  EXPECT_EQ(pc.CursorRow(), 2);
  // The field starts at column 13 and six characters were typed, which gives 19.
  EXPECT_EQ(pc.CursorColumn(), 19);
}

TEST_P(FormsTest, HexScreenShowsTheFileSize) {
  engine.ShowForm(forms.frameForm);
  // The size form takes the place of the position form on row 1; the command form is not needed,
  // so no key has to be queued.
  engine.ShowForm(forms.sizeForm);
  EXPECT_EQ(pc.RowText(1), kHexRow1);
  EXPECT_EQ(Attrs(1), AttrsOf('n', 1, 6, 'B'));
}

TEST_P(FormsTest, HelpScreen) {
  // The run stops while the help screen waits for its key, so the screen shows it.
  EXPECT_THROW(ShowHelp(forms, engine, screen.Attrs(), false), KeyScriptEnded);
  const std::vector<std::string> expected = {
      RowOf(24, "VARDEX", 32, "Version 1.00  (C++ build)"),
      RowOf(),
      RowOf(2, "Command line parameters:"),
      RowOf(),
      RowOf(4, "/sss....          :Initate search for a string (alternate command is F)"),
      RowOf(4, "'hxhxhx....       :Initate search for hex string hxhx...."),
      RowOf(4, "Tabs on | off     :Expand/don't expand tabs (initial value is on)"),
      RowOf(4, "Hex on | off      :Hexadecimal display option"),
      RowOf(22, ":Case u = disregard case on finds (initial value)"),
      RowOf(4, "Case u | m | ?    :Case m = exact case on finds"),
      RowOf(22, ":Case ? = show current case setting"),
      RowOf(4, "Down  nnnnn       :Scroll down nnnnn lines"),
      RowOf(4, "Up    nnnnn       :Scroll up nnnnn lines"),
      RowOf(4, "Left  nnnnn       :Scroll left nnnnn columns"),
      RowOf(4, "Right nnnnn       :Scroll right nnnnn columns"),
      RowOf(4, "nnnnn             :Scroll vertically to line number nnnnn"),
      RowOf(4, "Next              :Process next 64K of file"),
      RowOf(4, "Xlat prt | off    :Translate characters for PrtSc (hex display only)"),
      RowOf(4, "?                 :Retrieve last command"),
      RowOf(4, "=                 :Execute last command"),
      RowOf(),
      RowOf(4, "Only the first character of the command is required."),
      RowOf(4, "Note: F8 toggles the scroll amount between half and full windows."),
      RowOf(),
      RowOf(1, "Press any key to continue."),
  };
  for (int row = 1; row <= 25; ++row) {
    // Screen rows count from 1 and the list from 0, so the list must hold exactly 25 entries,
    // blank rows included.
    EXPECT_EQ(pc.RowText(row), expected[row - 1]) << "row " << row;
  }
  EXPECT_EQ(Attrs(1), AttrsOf('n', 24, 6, 'B'));
  for (int row : {2, 5, 25}) EXPECT_EQ(Attrs(row), AttrsOf('n')) << "row " << row;
}

TEST_P(FormsTest, AfterHelpTheFrameAndTitleLineAreRebuilt) {
  ShowTextScreen();
  pc.Type("<Enter>");
  // The last argument chooses what completes the title line: false brings back the position, true
  // the file size, as the second call shows.
  ShowHelp(forms, engine, screen.Attrs(), false);
  EXPECT_EQ(pc.KeysLeft(), 0);
  EXPECT_EQ(pc.RowText(1), kTextRow1);
  // The typed command and the message are gone, because ShowHelp does not draw the command form
  // again.
  EXPECT_EQ(pc.RowText(2), RowOf(1, "COMMAND ==>"));
  // The F8 label belongs to the command form, which the next prompt draws.
  std::string row25 = kRow25;
  // Index 59 is column 60, where PAGE stands; the key number 8 before it is the frame's and
  // remains.
  row25.replace(59, 4, "    ");
  EXPECT_EQ(pc.RowText(25), row25);
  EXPECT_EQ(pc.RowText(12), RowOf());

  pc.Type("x");
  ShowHelp(forms, engine, screen.Attrs(), true);
  EXPECT_EQ(pc.RowText(1), kHexRow1);
}

// The values are the mode, then the normal, bright and label attributes. They must differ from one
// another within an adapter, or the letters in the attribute rows could not tell them apart.
INSTANTIATE_TEST_SUITE_P(Adapters, FormsTest,
                         ::testing::Values(Adapter{"Colour", 3, 0x17, 0x1F, 0x64},
                                           Adapter{"Monochrome", 7, 0x07, 0x0F, 0x70}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardex
