// The main loop: draw, take one command line or key, perform the action it selects, and carry
// out the ending the action finishes with, until F10 ends the program.
#include <algorithm>
#include <array>

#include "screen/forms.h"
#include "state/decimal_format.h"
#include "state/viewer.h"

namespace vardex {

namespace {

constexpr uint8_t kEnterKey = 0x0D;
constexpr uint8_t kTableEnd = 0xFF;

struct KeyEntry {
  uint8_t scan;
  Viewer::Action action;
};

// F6 and the shifted, Ctrl and Alt function keys end input too but have no entry: they beep.
constexpr std::array<KeyEntry, 16> kKeyTable = {{
    {0x3B, &Viewer::KeyTop},          // F1 TOP
    {0x3C, &Viewer::KeyBottom},       // F2 BOTTOM
    {0x3D, &Viewer::KeyLeft},         // F3 LEFT
    {0x3E, &Viewer::KeyRight},        // F4 RIGHT
    {0x3F, &Viewer::RepeatCommand},   // F5 RCMD
    {0x41, &Viewer::Help},            // F7 HELP
    {0x42, &Viewer::TogglePageHalf},  // F8 PAGE/HALF
    {0x43, &Viewer::RepeatFind},      // F9 RFIND
    {0x44, &Viewer::End},             // F10 END
    {0x47, &Viewer::GoHome},          // Home
    {0x48, &Viewer::KeyUp},           // Up
    {0x49, &Viewer::KeyPageUp},       // PgUp
    {0x4F, &Viewer::KeyBottom},       // End
    {0x50, &Viewer::KeyDown},         // Down
    {0x51, &Viewer::KeyPageDown},     // PgDn
    {kTableEnd, nullptr},
}};
static_assert(kKeyTable.size() == 16 && kKeyTable.back().scan == kTableEnd);

}  // namespace

void Viewer::EnterLoop() {
  SetPortionLen16();
  RunLoop({Ending::Redraw});
}

void Viewer::SetPortionLen16() {
  const uint16_t length = state.portionLen;
  state.portionLen16 =
      (length & 0x0F) == 0 ? length : static_cast<uint16_t>((length / 16 + 1) * 16);
}

void Viewer::RunLoop(Outcome outcome) {
  for (;;) {
    switch (outcome.ending) {
      case Ending::Redraw:
        outcome = Redraw();
        break;
      case Ending::Prompt:
        outcome = Prompt();
        break;
      case Ending::RejectClear:
        ClearCommandField();
        screen_.Beep();
        outcome = Prompt();
        break;
      case Ending::RejectKeep:
        screen_.Beep();
        outcome = Prompt();
        break;
      case Ending::RejectMessage:
        SetMessage(outcome.message);
        screen_.Beep();
        outcome = Prompt();
        break;
      case Ending::EndProgram:
        return;
    }
  }
}

Outcome Viewer::Redraw() {
  // Prepared in hex mode too, so the title line is right as soon as text mode returns.
  FormatDecimalTail(state.topLine, forms.posForm.Field(kLineNumberField).Text());
  FormatDecimalTail(state.leftCol, forms.posForm.Field(kColumnNumberField).Text());
  ClearCommandField();
  if (state.hexMode) {
    DrawHexView();
  } else {
    DrawTextView(state.topLine, state.leftCol);
  }
  state.matchShown = false;
  return {Ending::Prompt};
}

Outcome Viewer::Prompt() {
  if (!state.hexMode) engine_.ShowForm(forms.posForm);
  engine_.ShowForm(forms.cmdForm);
  // A message lives for one drawing of the command form.
  std::ranges::fill(MessageArea(), ' ');
  screen_.FlushTypeAhead();
  const uint8_t key = forms.cmdForm.EndKey();
  if (key == kEnterKey) return ParseCommand();
  for (const KeyEntry& entry : kKeyTable) {
    if (entry.scan == kTableEnd) break;
    if (entry.scan == key) return (this->*entry.action)();
  }
  return {Ending::RejectKeep};
}

void Viewer::ClearCommandField() {
  std::ranges::fill(CommandField(), ' ');
}

Outcome Viewer::Help() {
  ShowHelp(forms, engine_, screen_.Attrs(), state.hexMode);
  return {Ending::Redraw};
}

Outcome Viewer::End() {
  screen_.RestoreScreen();
  EndProgram(kStatusNormal);
  return {Ending::EndProgram};
}

}  // namespace vardex
