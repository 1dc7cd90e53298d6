// The form engine: draws a screen form's fields, edits its input fields with a small line
// editor and reports the key that ended input in the form's endKey byte.
#include "screen/form_engine.h"

#include <algorithm>
#include <cstring>

#include "pc/ascii.h"
#include "pc/pc_keys.h"

namespace vardex {

namespace {

// Forms live as packed bytes, and the code works on them in place through small field views, so
// edits to text and flags land in the form itself. ShowForm draws the fields, then hands control
// to FieldEditor, which loops over keystrokes, changes the current field's bytes and redraws it
// until an ending key comes. The editor keeps its position in the engine's field_ and
// fieldCursor_, which PlaceFieldCursor turns into a screen position. formDisplayed_ must be set
// between the first drawing and editing, because DrawField treats some fields differently before
// it.
constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kMonoReverseAttr = 0x70;

// What a key without a character does while a field is edited.
enum class EditKey {
  EndInput,
  CursorLeft,
  CursorRight,
  DeleteUnder,
  BlankToEnd,
  FirstField,
  Nothing,  // Ins: the keyboard toggles Insert by itself
  Refuse,
};

// F1 to F10 and their Shift, Ctrl and Alt forms.
bool IsFunctionKey(uint8_t code) {
  // Each family covers a half-open range of scan codes: with a first code of 0x3B and ten keys,
  // 0x3B to 0x44 match and 0x45 does not.
  return std::ranges::any_of(kFunctionFamilyFirstScan, [code](uint8_t first) {
    return code >= first && code < first + kFunctionKeysPerFamily;
  });
}

EditKey ClassifyScan(uint8_t code) {
  switch (code) {
    case scan::kLeft:
      return EditKey::CursorLeft;
    case scan::kRight:
      return EditKey::CursorRight;
    case scan::kDel:
      return EditKey::DeleteUnder;
    case scan::kIns:
      return EditKey::Nothing;
    case scan::kCtrlEnd:
      return EditKey::BlankToEnd;
    case scan::kCtrlHome:
      return EditKey::FirstField;
    case scan::kHome:
    case scan::kUp:
    case scan::kPgUp:
    case scan::kEnd:
    case scan::kDown:
    case scan::kPgDn:
      return EditKey::EndInput;
    default:
      return IsFunctionKey(code) ? EditKey::EndInput : EditKey::Refuse;
  }
}

// Rows and columns in a form count from 1, cells from 0: on an 80-column page, row 2, column 5 is
// cell 84. A row of 0 gives a negative cell, which DrawField rejects.
int FirstCell(FormField field) {
  return (field.Row() - 1) * kScreenColumns + (field.Column() - 1);
}

// Walks a form's fields in stored order.
template <typename Visit>
void ForEachField(ScreenForm& form, Visit visit) {
  // The first field follows a three-byte header. Each later one is found only from the end of the
  // one before, so a wrong length misplaces every field after it.
  uint8_t* bytes = form.Bytes().data() + 3;
  for (int n = 1; n <= form.Count(); ++n) {
    FormField field(bytes);
    // A visitor returns true to go on and false to stop the walk.
    if (!visit(field)) return;
    bytes = field.End();
  }
}

}  // namespace

class FormEngine::FieldEditor {
 public:
  explicit FieldEditor(FormEngine& engine) : engine_(engine), screen_(engine.screen_) {}

  // Edits the form's input fields until a key ends input; returns that key's code.
  uint8_t Run() {
    // The form must have an input field, which ShowForm checks first; otherwise the starting field
    // would be null and reading its flags would fail.
    BeginEditing(StartingField());
    const bool bios = (engine_.form_->Flags() & kBiosKeyboard) != 0;
    for (;;) {
      const KeyStroke key = screen_.ReadKey(bios);
      // The character is looked at before the scan code, so a key carrying both is treated as
      // text. Tab is dropped without a beep.
      if (key.character != character::kNone) {
        if (key.character == character::kEnter) return character::kEnter;
        if (key.character == character::kBackspace) {
          Backspace();
        } else if (key.character != character::kTab) {
          Type(key.character);
        }
        continue;
      }
      switch (ClassifyScan(key.scan)) {
        case EditKey::EndInput:
          return key.scan;
        case EditKey::CursorLeft:
          Left();
          break;
        case EditKey::CursorRight:
          Right();
          break;
        case EditKey::DeleteUnder:
          DeleteUnder();
          break;
        case EditKey::BlankToEnd:
          BlankToEnd();
          break;
        case EditKey::FirstField:
          BeginEditing(FirstInputField());
          break;
        case EditKey::Nothing:
          break;
        case EditKey::Refuse:
          screen_.Beep();
          break;
      }
    }
  }

 private:
  // The first input field flagged startField (its flag consumed when the form says so), or
  // else the first input field.
  uint8_t* StartingField() {
    uint8_t* start = nullptr;
    const bool consume = (engine_.form_->Flags() & kConsumeStart) != 0;
    ForEachField(*engine_.form_, [&](FormField field) {
      if ((field.Flags() & kOutputOnly) != 0 || (field.Flags() & kStartField) == 0) return true;
      // Only the flag of the field chosen now is cleared, in the form's own bytes. The next
      // showing starts at another flagged input field if there is one, else at the first input
      // field.
      if (consume) field.Flags() &= static_cast<uint8_t>(~kStartField);
      start = field.Bytes();
      return false;
    });
    return start != nullptr ? start : FirstInputField();
  }

  uint8_t* FirstInputField() {
    uint8_t* first = nullptr;
    ForEachField(*engine_.form_, [&](FormField field) {
      if ((field.Flags() & kOutputOnly) != 0) return true;
      first = field.Bytes();
      return false;
    });
    return first;
  }

  void BeginEditing(uint8_t* field) {
    engine_.field_ = field;
    engine_.fieldCursor_ = 0;
    if (!NoCursor()) engine_.PlaceFieldCursor();
  }

  FormField Field() const { return FormField(engine_.field_); }
  std::span<uint8_t> Text() const { return Field().Text(); }
  uint16_t Length() const { return Field().Length(); }
  bool NoCursor() const { return (Field().Flags() & kNoCursor) != 0; }

  void Redraw() {
    engine_.DrawField(Field());
    engine_.PlaceFieldCursor();
  }

  void Backspace() {
    uint16_t& cursor = engine_.fieldCursor_;
    if (cursor == 0) {
      screen_.Beep();
    } else {
      std::span<uint8_t> text = Text();
      // Closes the gap to the left: in "ABCD" with the cursor at 2, B goes, the text becomes "ACD
      // " and the cursor moves to 1.
      std::copy(text.begin() + cursor, text.end(), text.begin() + cursor - 1);
      text.back() = kBlank;
      --cursor;
    }
    Redraw();
  }

  void Type(uint8_t character) {
    if (screen_.CapsLockOn()) character = AsciiUpper(character);
    uint16_t& cursor = engine_.fieldCursor_;
    // The cursor may stand one past the last character, where there is no cell left to type into.
    if (cursor == Length()) {
      screen_.Beep();
      return;
    }
    std::span<uint8_t> text = Text();
    if (screen_.InsertOn()) {
      // Inserting pushes the last character out, so it is allowed only when that is a blank or a
      // zero byte.
      if (text.back() != kBlank && text.back() != 0) {
        screen_.Beep();  // the field is full
        return;
      }
      // Copied from the back because the ranges overlap to the right: typing X at 1 in "AB   "
      // gives "AXB  ".
      std::copy_backward(text.begin() + cursor, text.end() - 1, text.end());
    }
    text[cursor] = character;
    ++cursor;
    Redraw();
  }

  void Left() {
    if (engine_.fieldCursor_ == 0) {
      screen_.Beep();
      return;
    }
    --engine_.fieldCursor_;
    if (!NoCursor()) engine_.PlaceFieldCursor();
  }

  void Right() {
    // Stopping at the length, not one before it, lets Backspace remove the last character.
    if (engine_.fieldCursor_ >= Length()) {
      screen_.Beep();
      return;
    }
    ++engine_.fieldCursor_;
    if (!NoCursor()) engine_.PlaceFieldCursor();
  }

  void DeleteUnder() {
    const uint16_t cursor = engine_.fieldCursor_;
    // Past the last character there is nothing to delete, and the copy would start beyond the end
    // of the text.
    if (cursor < Length()) {
      std::span<uint8_t> text = Text();
      std::copy(text.begin() + cursor + 1, text.end(), text.begin() + cursor);
      text.back() = kBlank;
    }
    engine_.DrawField(Field());
  }

  void BlankToEnd() {
    std::span<uint8_t> text = Text();
    std::fill(text.begin() + engine_.fieldCursor_, text.end(), kBlank);
    engine_.DrawField(Field());
  }

  FormEngine& engine_;
  Screen& screen_;
};

namespace {

bool HasInputField(ScreenForm& form) {
  bool found = false;
  ForEachField(form, [&](FormField field) {
    // The walk stops at the first input field, so a later output-only field cannot reset the
    // result.
    found = (field.Flags() & kOutputOnly) == 0;
    return !found;
  });
  return found;
}

}  // namespace

// Unlike the editor's loop, this tests the scan code first, so a key with both codes is reported
// by its scan code.
uint8_t FormEngine::WaitForEndingKey(bool bios) {
  for (;;) {
    const KeyStroke key = screen_.ReadKey(bios);
    if (key.scan != 0) return key.scan;
    if (key.character == character::kEnter) return character::kEnter;
  }
}

void FormEngine::ShowForm(ScreenForm& form) {
  form_ = &form;
  formDisplayed_ = false;
  const uint8_t flags = form.Flags();
  if ((flags & kClearBefore) != 0) screen_.ClearScreen(formClearAttr_);
  if (form.Count() != 0) {
    if ((flags & kShowFields) != 0) {
      ForEachField(form, [&](FormField field) {
        DrawField(field);
        return true;
      });
    }
    // Set after the first drawing and before input, so that fields blanked at first show their
    // text once they are redrawn during editing.
    formDisplayed_ = true;
    if ((flags & kTakeInput) != 0) {
      inputFieldFound_ = HasInputField(form);
      const bool bios = (flags & kBiosKeyboard) != 0;
      // The end key is written only here; a form without fields or one that takes no input leaves
      // that byte as it was.
      form.EndKey() = inputFieldFound_ ? FieldEditor(*this).Run() : WaitForEndingKey(bios);
    }
  }
  if ((flags & kClearAfter) != 0) screen_.ClearScreen(formClearAttr_);
}

void FormEngine::DrawField(FormField field) {
  if ((field.Flags() & kNotDrawn) != 0 || field.Length() == 0) return;
  const int first = FirstCell(field);
  if (first < 0 || first >= kScreenCells) return;
  // A field that would run past the last cell is cut at the end of the page.
  const int cells = std::min<int>(field.Length(), kScreenCells - first);
  std::span<uint8_t> text = field.Text();
  if (!formDisplayed_ && (field.Flags() & kBlankFirst) != 0) {
    std::span<uint8_t> page = screen_.Page();
    if (page.size() < size_t{kVideoPageBytes}) return;
    // Two bytes per cell, character and attribute, are both zeroed in the page itself, bypassing
    // PutCell.
    std::memset(&page[size_t{2} * first], 0, size_t{2} * cells);
    return;
  }
  const bool reverse = !screen_.ColourAdapter() && (field.Flags() & kMonoReverse) != 0;
  const uint8_t attribute = reverse ? kMonoReverseAttr : field.Attribute();
  uint16_t position = static_cast<uint16_t>(first);
  // The loop never changes position itself; moving on to the next cell is left to PutCell.
  for (int i = 0; i < cells; ++i) screen_.PutCell(position, text[i], attribute);
}

void FormEngine::PlaceFieldCursor() {
  const int cell = FirstCell(FormField(field_)) + fieldCursor_;
  int row = cell / kScreenColumns + 1;
  const int column = cell % kScreenColumns + 1;
  // A cursor just past a field that ends in the page's last cell would fall below the screen: on
  // 80 by 25, cell 2000 gives row 26, which becomes row 1, column 1.
  if (row > kScreenRows) row = 1;
  screen_.SetCursor(row, column);
}

}  // namespace vardex
