// The form engine on the simulated machine: drawing fields, editing the command field, the
// wait for a key on a form without input field.
#include "screen/form_engine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/pc_keys.h"
#include "screen/forms.h"
#include "simulated/simulated_pc.h"

namespace vardex {
namespace {

// Besides adding blanks, this cuts a text longer than the length.
std::string Padded(std::string text, size_t length) {
  text.resize(length, ' ');
  return text;
}

// The simulated screen gives its rows as UTF-8, so field bytes must become glyphs before they are
// compared with it; a zero byte, for instance, shows as a blank.
std::string Glyphs(const std::string& bytes) {
  std::string utf8;
  for (char c : bytes) utf8 += Cp437Utf8(static_cast<uint8_t>(c));
  return utf8;
}

std::string Repeat(const std::string& keys, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += keys;
  return all;
}

class FormEngineTest : public ::testing::Test {
 protected:
  // The order matters: the mode is set before SetupVideo, and the forms receive the attributes the
  // screen holds after it. Tests of another adapter must therefore pass their mode in here.
  explicit FormEngineTest(uint8_t mode = 3) {
    pc.SetVideoMode(mode, 80);
    screen.SetupVideo();
    AssignFormAttributes(forms, engine, screen.Attrs());
  }

  // A row's attributes: 'n' 17h, 'B' 1Fh, 'b' 0Fh, 'R' 70h, '0' 00h.
  std::string Attrs(int row) {
    return pc.RowAttrs(row, {{0x17, 'n'}, {0x1F, 'B'}, {0x0F, 'b'}, {0x70, 'R'}, {0x00, '0'}});
  }

  // Fields are numbered from 1. The result is a copy, so a later prompt does not change it.
  std::string TextOf(ScreenForm& form, int n) {
    std::span<uint8_t> text = form.Field(n).Text();
    return std::string(text.begin(), text.end());
  }

  // Members are constructed in this order and destroyed in reverse: the screen refers to the
  // machine and the engine to the screen, so neither may be declared before what it uses.
  SimulatedPc pc;
  Screen screen{pc};
  FormEngine engine{screen};
  Forms forms;
};

struct EditCase {
  const char* name;
  std::string before;  // the command field's text, blank-padded to 40
  bool insert;
  bool capsLock;
  std::string keys;
  std::string after;  // blank-padded to 40
  // The column is 13 plus the edit position, so 53 means the cursor stands just past the fortieth
  // character, where nothing more can be typed.
  int cursorColumn;   // on row 2; the field starts at column 13
  int beeps;
};

// GoogleTest finds this overload through the namespace of EditCase and prints the case's name on a
// failure instead of the bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

// It must stay above the table: objects at namespace scope are initialized in the order of their
// definitions, and the table copies this string. With no blank at its end, it leaves an insertion
// no room.
const std::string kFull(40, 'x');

// clang-format off
const EditCase kEditCases[] = {
    // name, field before, Insert, Caps Lock, keys, field after, cursor column, beeps
    {"TypesOverBlanks", "", false, false, "abc<Enter>", "abc", 16, 0},
    {"OvertypeReplaces", "hello", false, false, "HE<Enter>", "HEllo", 15, 0},
    {"InsertShiftsRight", "hello", true, false, "<Right>XY<Enter>", "hXYello", 16, 0},
    {"InsertIntoFullFieldBeeps", kFull, true, false, "a<Enter>", kFull, 13, 1},
    {"InsertTakesZeroAsBlank", std::string(39, 'x') + '\0', true, false, "a<Enter>",
     "a" + std::string(39, 'x'), 14, 0},
    {"FortyFirstCharacterBeepsBackspaceTakesFortieth", "", false, false,
     std::string(41, 'a') + "<Bs><Enter>", std::string(39, 'a'), 52, 1},
    {"CapsLockRaisesLowerCaseLettersOnly", "", false, true, "aB1[<Enter>", "AB1[", 17, 0},
    {"BackspaceAtStartBeeps", "abc", false, false, "<Bs><Enter>", "abc", 13, 1},
    {"BackspaceRemovesLeftOfCursor", "abcdef", false, false, "<Right><Right><Right><Bs><Enter>",
     "abdef", 15, 0},
    {"DelRemovesUnderCursor", "abcdef", false, false, "<Right><Del><Enter>", "acdef", 14, 0},
    {"DelOnLastCharacterBlanksIt", kFull, false, false, Repeat("<Right>", 39) + "<Del><Enter>",
     std::string(39, 'x'), 52, 0},
    {"DelPastTheEndDoesNothing", kFull, false, false, Repeat("<Right>", 40) + "<Del><Enter>",
     kFull, 53, 0},
    {"CtrlEndAtStartBlanksAll", "abc", false, false, "<C-End><Enter>", "", 13, 0},
    {"CtrlEndBlanksFromCursor", "abcdef", false, false, "<Right><Right><C-End><Enter>", "ab", 15, 0},
    {"LeftAtStartBeeps", "ab", false, false, "<Left><Enter>", "ab", 13, 1},
    {"RightAtEndBeeps", "", false, false, Repeat("<Right>", 41) + "<Enter>", "", 53, 1},
    {"LeftAndRightOnlyMove", "abc", false, false, "<Right><Right><Left><Enter>", "abc", 14, 0},
    {"CtrlHomeGoesBackToTheStart", "abc", false, false, "<Right><Right><C-Home>X<Enter>", "Xbc",
     14, 0},
    {"TabIsIgnored", "", false, false, "a<Tab>b<Enter>", "ab", 15, 0},
    {"InsTakesEffectWithTheNextKey", "", false, false, "ab<Left><Ins>X<Enter>", "aXb", 15, 0},
    {"KeysWithoutCharacterOutsideTheTableBeep", "", false, false, "ab<scan:00><scan:4C><Enter>",
     "ab", 15, 2},
    {"CtrlHIsBackspace", "", false, false, "ab<C-h><Enter>", "a", 14, 0},
    {"CtrlMIsEnter", "", false, false, "ab<C-m>", "ab", 15, 0},
    {"EscIsStoredAsACharacter", "", false, false, "<Esc>a<Enter>", "\x1B" "a", 15, 0},
};
// clang-format on

class EditingTest : public FormEngineTest, public ::testing::WithParamInterface<EditCase> {};

// One prompt is run for each case. In the case of 41 letters, forty fill the field and bring the
// cursor to column 53, the next one beeps, and Backspace then removes the fortieth, which leaves
// 39 letters and the cursor at column 52.
TEST_P(EditingTest, KeysEditTheCommandField) {
  const EditCase& c = GetParam();
  const std::string before = Padded(c.before, 40);
  // Exactly 40 bytes are written through the span's iterator, which does not check the field's
  // length, so the padding must not exceed it.
  std::copy(before.begin(), before.end(), forms.cmdForm.Field(kCommandField).Text().begin());
  pc.SetInsert(c.insert);
  pc.SetCapsLock(c.capsLock);
  // ShowForm returns only after a key that ends input, so the whole script is queued first and has
  // to contain such a key.
  pc.Type(c.keys);
  engine.ShowForm(forms.cmdForm);

  const std::string after = Padded(c.after, 40);
  EXPECT_EQ(TextOf(forms.cmdForm, kCommandField), after);
  // The 12 blanks are the columns before the field. The prompt text there belongs to the frame
  // form, which is not drawn in this test; 12, 40 and 28 columns make up the row of 80.
  EXPECT_EQ(pc.RowText(2), std::string(12, ' ') + Glyphs(after) + std::string(28, ' '));
  EXPECT_EQ(pc.CursorRow(), 2);
  EXPECT_EQ(pc.CursorColumn(), c.cursorColumn);
  EXPECT_EQ(pc.Beeps(), c.beeps);
  // Ctrl-M must be reported like the Enter key itself, as the case that ends on it has no other
  // Enter.
  EXPECT_EQ(forms.cmdForm.EndKey(), character::kEnter);
  EXPECT_EQ(pc.KeysLeft(), 0);
}

// The case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(CommandField, EditingTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormEngineTest, EndingKeysEndInputWithTheirScanCode) {
  // clang-format off
  const std::pair<const char*, uint8_t> endings[] = {
      {"<F1>",    scan::kF1},
      {"<F6>",    scan::kF6},
      {"<F10>",   scan::kF10},
      {"<Home>",  scan::kHome},
      {"<Up>",    scan::kUp},
      {"<PgUp>",  scan::kPgUp},
      {"<End>",   scan::kEnd},
      {"<Down>",  scan::kDown},
      {"<PgDn>",  scan::kPgDn},
      {"<S-F1>",  scan::kShiftF1},
      {"<S-F10>", FunctionKey(FunctionFamily::Shift, 10).scan},
      {"<C-F1>",  scan::kCtrlF1},
      {"<C-F10>", FunctionKey(FunctionFamily::Ctrl, 10).scan},
      {"<A-F1>",  scan::kAltF1},
      {"<A-F10>", scan::kAltF10},
  };
  // clang-format on
  for (const auto& [key, scan] : endings) {
    // Editing begins at the first character each time, so in every round after the first "ab"
    // overtypes the "ab" already there and the field stays the same.
    pc.Type(std::string("ab") + key);
    engine.ShowForm(forms.cmdForm);
    EXPECT_EQ(forms.cmdForm.EndKey(), scan) << key;
    EXPECT_EQ(TextOf(forms.cmdForm, kCommandField), Padded("ab", 40)) << key;
  }
  EXPECT_EQ(pc.Beeps(), 0);
}

TEST_F(FormEngineTest, EveryPromptStartsEditingAtTheFirstCharacter) {
  pc.Type("abc<F1>");
  engine.ShowForm(forms.cmdForm);
  // The field still holds "abc" from the first prompt. X replaces the a, which shows that the text
  // is kept while the edit position goes back to the start.
  pc.Type("X<Enter>");
  engine.ShowForm(forms.cmdForm);
  EXPECT_EQ(TextOf(forms.cmdForm, kCommandField), Padded("Xbc", 40));
  EXPECT_EQ(pc.CursorColumn(), 14);
}

TEST_F(FormEngineTest, DosWayEditingEndsOnEnterAndOnExtendedKeys) {
  const FieldSpec field{0, 0x17, 5, 1, "     "};
  // Leaving out kBiosKeyboard selects the DOS way of reading keys.
  ScreenForm form(kShowFields | kTakeInput, {field});
  pc.Type("ab<F2>");
  engine.ShowForm(form);
  EXPECT_EQ(form.EndKey(), scan::kF2);
  // Right is an extended key too, but it moves instead of ending input: it steps over the a, and c
  // replaces the b.
  pc.Type("<Right>c<Enter>");
  engine.ShowForm(form);
  EXPECT_EQ(form.EndKey(), character::kEnter);
  EXPECT_EQ(TextOf(form, 1), "ac   ");
}

TEST_F(FormEngineTest, FormWithoutInputFieldWaitsForAKey) {
  const FieldSpec biosField{kOutputOnly, 0x17, 5, 1, "wait"};
  ScreenForm bios(kShowFields | kTakeInput | kBiosKeyboard, {biosField});
  pc.Type("q");
  engine.ShowForm(bios);
  // With no field to edit, the ending key is given as a scan code, even for Enter below; the
  // editing forms above report Enter as its character.
  EXPECT_EQ(bios.EndKey(), ScanCodeOfCharacter('q'));
  pc.Type("<Enter>");
  engine.ShowForm(bios);
  EXPECT_EQ(bios.EndKey(), scan::kEnter);

  // Read the DOS way, ordinary keys carry no scan code and are passed over.
  const FieldSpec dosField{kOutputOnly, 0x17, 5, 1, "wait"};
  ScreenForm dos(kShowFields | kTakeInput, {dosField});
  pc.Type("ab<Enter>");
  engine.ShowForm(dos);
  EXPECT_EQ(dos.EndKey(), character::kEnter);
  pc.Type("x<F2>");
  engine.ShowForm(dos);
  EXPECT_EQ(dos.EndKey(), scan::kF2);
  // Keys passed over are still taken from the queue, and none of them beeps.
  EXPECT_EQ(pc.KeysLeft(), 0);
  EXPECT_EQ(pc.Beeps(), 0);
}

TEST_F(FormEngineTest, FormWithoutFieldsOnlyClears) {
  uint16_t position = 0;
  screen.PutCell(position, 'x', 0x1F);
  ScreenForm empty(kShowFields | kClearBefore | kTakeInput | kBiosKeyboard, {});
  pc.Type("a");
  engine.ShowForm(empty);
  // Without fields the form neither waits nor reads, although kTakeInput is set, so the typed key
  // stays for the next reader.
  EXPECT_EQ(pc.KeysLeft(), 1);
  EXPECT_EQ(pc.CharAt(1, 1), ' ');
  // Clearing replaces the attribute as well: the cell written in 1Fh is back at 17h.
  EXPECT_EQ(pc.AttrAt(1, 1), 0x17);
}

TEST_F(FormEngineTest, StartFieldAndCtrlHome) {
  ScreenForm form(kShowFields | kTakeInput | kConsumeStart | kBiosKeyboard,
                  {{kOutputOnly | kStartField, 0x17, 4, 1, "out"},
                   {0, 0x17, 5, 1, "aaa"},
                   {kStartField, 0x17, 6, 1, "bbb"}});
  // Field 1 carries kStartField but is output only, so editing starts in field 3, the flagged
  // field that takes input.
  pc.Type("X<Enter>");
  engine.ShowForm(form);
  EXPECT_EQ(TextOf(form, 3), "Xbb");
  EXPECT_EQ(form.Field(3).Flags(), 0);  // consumed

  // The flag of field 3 was cleared by the first prompt, so editing now starts in the first input
  // field, field 2.
  pc.Type("Y<Enter>");
  engine.ShowForm(form);
  EXPECT_EQ(TextOf(form, 2), "Yaa");

  form.Field(3).Flags() = kStartField;
  // Without kConsumeStart the restored flag must outlast the prompt. The complement is computed as
  // an int, and the cast brings it back to the byte the flags are kept in.
  form.Flags() &= static_cast<uint8_t>(~kConsumeStart);
  // Z goes into field 3, where the flag puts the start. Ctrl-Home then leads to the first input
  // field, not to the start of the current one, so W lands in field 2.
  pc.Type("Z<C-Home>W<Enter>");
  engine.ShowForm(form);
  EXPECT_EQ(TextOf(form, 3), "Zbb");
  EXPECT_EQ(TextOf(form, 2), "Waa");
  EXPECT_EQ(form.Field(3).Flags(), kStartField);
}

TEST_F(FormEngineTest, NoCursorFieldPlacesTheCursorOnlyAfterEdits) {
  const FieldSpec field{kNoCursor, 0x17, 5, 10, "     "};
  ScreenForm form(kShowFields | kTakeInput | kBiosKeyboard, {field});
  // The cursor is parked away from the field, so that any move made by the engine shows.
  screen.SetCursor(1, 1);
  pc.Type("<Right><Right><Enter>");
  engine.ShowForm(form);
  EXPECT_EQ(pc.CursorRow(), 1);
  EXPECT_EQ(pc.CursorColumn(), 1);

  // Right moves the edit position to the second character without touching the cursor. Typing a
  // there is an edit, which places the cursor behind it: column 10 plus 2 is 12.
  pc.Type("<Right>a<Enter>");
  engine.ShowForm(form);
  EXPECT_EQ(pc.CursorRow(), 5);
  EXPECT_EQ(pc.CursorColumn(), 12);
}

TEST_F(FormEngineTest, BlankFirstHidesAFieldUntilItIsRedrawn) {
  ScreenForm form(
      kShowFields | kTakeInput | kBiosKeyboard,
      {{kOutputOnly | kBlankFirst, 0x1F, 4, 1, "hidden"}, {kBlankFirst, 0x1F, 5, 1, "abc"}});
  pc.Type("<Enter>");
  engine.ShowForm(form);
  for (int row : {4, 5}) {
    // The cells are read one by one because a zero character looks like a blank in RowText; only
    // the zero character and attribute together show that the field is hidden.
    EXPECT_EQ(pc.CharAt(row, 1), 0x00);
    EXPECT_EQ(pc.AttrAt(row, 1), 0x00);
  }
  // Del changes the text, which redraws the field in its own attribute. All three cells turn
  // bright, the blank left at the end included.
  pc.Type("<Del><Enter>");
  engine.ShowForm(form);
  EXPECT_EQ(pc.RowText(5), Padded("bc", 80));
  EXPECT_EQ(Attrs(5), "BBB" + std::string(77, 'n'));
}

TEST_F(FormEngineTest, NotDrawnInputFieldIsEditedOffScreen) {
  const FieldSpec field{kNotDrawn, 0x1F, 5, 1, "abc"};
  ScreenForm form(kShowFields | kTakeInput | kBiosKeyboard, {field});
  pc.Type("X<Enter>");
  engine.ShowForm(form);
  EXPECT_EQ(TextOf(form, 1), "Xbc");
  // The field's text has changed, yet neither the first drawing nor the redraw after the edit
  // reached the page.
  EXPECT_EQ(pc.RowText(5), Padded("", 80));
}

TEST_F(FormEngineTest, FieldsAtOrPastTheLastCell) {
  ScreenForm form(kShowFields, {{kOutputOnly, 0x1F, 25, 71, "ABCDEFGHIJKLMNOPQRST"},
                                {kOutputOnly, 0x1F, 26, 1, "beyond"},
                                {kOutputOnly, 0x1F, 3, 1, ""}});
  // Row 25, column 71 is cell 24 * 80 + 70 = 1,990, so ten of the twenty letters fit. Row 26
  // begins at cell 2,000, outside the page, and the empty field writes nothing, not even an
  // attribute.
  engine.ShowForm(form);
  // The first field is cut at cell 1,999; nothing wraps to the top of the page.
  EXPECT_EQ(pc.RowText(25), std::string(70, ' ') + "ABCDEFGHIJ");
  EXPECT_EQ(pc.RowText(1), Padded("", 80));
  EXPECT_EQ(Attrs(3), std::string(80, 'n'));
}

TEST_F(FormEngineTest, CursorPastTheLastRowGoesToRowOne) {
  // The field begins at cell 1,997, so only its first three characters have a place on the page.
  const FieldSpec field{0, 0x1F, 25, 78, "     "};
  ScreenForm form(kShowFields | kTakeInput | kBiosKeyboard, {field});
  pc.Type("ab<Enter>");
  engine.ShowForm(form);
  EXPECT_EQ(pc.CursorRow(), 25);
  EXPECT_EQ(pc.CursorColumn(), 80);

  // The c goes into the last cell and the d is stored without being drawn. The edit position is
  // then 4, and cell 1,997 + 4 = 2,001 lies one past the 2,000 cells of the page's end, which
  // gives row 1, column 2.
  pc.Type("<Right><Right>cd<Enter>");
  engine.ShowForm(form);
  EXPECT_EQ(TextOf(form, 1), "abcd ");
  EXPECT_EQ(pc.CursorRow(), 1);
  EXPECT_EQ(pc.CursorColumn(), 2);
  // Only the cursor goes round to row 1; the fourth character must not appear there.
  EXPECT_EQ(pc.RowText(25), std::string(77, ' ') + "abc");
  EXPECT_EQ(pc.RowText(1), Padded("", 80));
}

class MonochromeFormEngineTest : public FormEngineTest {
 protected:
  // The base constructor does all the video setup, so the mode is passed to it; setting it in this
  // body would come after the attributes were assigned.
  MonochromeFormEngineTest() : FormEngineTest(7) {}
};

// Both fields ask for 0Fh, so the difference comes from the flag alone: the first is drawn in 70h
// and its neighbour keeps 0Fh.
TEST_F(MonochromeFormEngineTest, MonoReverseDrawsInverseVideo) {
  ScreenForm form(kShowFields, {{kOutputOnly | kMonoReverse, 0x0F, 5, 1, "lab"},
                                {kOutputOnly, 0x0F, 5, 4, "txt"}});
  engine.ShowForm(form);
  EXPECT_EQ(Attrs(5).substr(0, 6), "RRRbbb");
}

TEST_F(FormEngineTest, MonoReverseHasNoEffectOnColour) {
  const FieldSpec field{kOutputOnly | kMonoReverse, 0x0F, 5, 1, "lab"};
  ScreenForm form(kShowFields, {field});
  engine.ShowForm(form);
  // Mode 3 is in force here, and the same flagged field keeps its own 0Fh.
  EXPECT_EQ(Attrs(5).substr(0, 3), "bbb");
}

}  // namespace
}  // namespace vardex
