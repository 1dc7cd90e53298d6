// The main loop: draw, take one command line or key, perform the action it selects, and carry
// out the ending the action finishes with, until F10 ends the program.
#include <algorithm>
#include <array>

#include "commands/navigation.h"
#include "pc/pc_keys.h"
#include "screen/forms.h"
#include "state/decimal_format.h"
#include "state/startup.h"
#include "viewer/viewer.h"
#include "views/hex_view.h"
#include "views/text_view.h"

namespace vardex {

namespace {

constexpr uint8_t kTableEnd = 0xFF;

// A key runs either an action of the run or a move of the window, which needs the state alone.
struct KeyEntry {
  uint8_t scan;
  Viewer::Action action;
  Outcome (*move)(ViewerState&);
};

// F6 and the shifted, Ctrl and Alt function keys end input too but have no entry: they beep.
constexpr std::array<KeyEntry, 16> kKeyTable = {{
    {scan::kF1, nullptr, &KeyTop},                  // F1 TOP
    {scan::kF2, nullptr, &KeyBottom},               // F2 BOTTOM
    {scan::kF3, nullptr, &KeyLeft},                 // F3 LEFT
    {scan::kF4, nullptr, &KeyRight},                // F4 RIGHT
    {scan::kF5, &Viewer::RepeatCommand, nullptr},   // F5 RCMD
    {scan::kF7, &Viewer::Help, nullptr},            // F7 HELP
    {scan::kF8, &Viewer::TogglePageHalf, nullptr},  // F8 PAGE/HALF
    {scan::kF9, &Viewer::RepeatFind, nullptr},      // F9 RFIND
    {scan::kF10, &Viewer::Quit, nullptr},           // F10 END
    {scan::kHome, nullptr, &GoHome},                // Home
    {scan::kUp, nullptr, &KeyUp},                   // Up
    {scan::kPgUp, nullptr, &KeyPageUp},             // PgUp
    {scan::kEnd, nullptr, &KeyBottom},              // End
    {scan::kDown, nullptr, &KeyDown},               // Down
    {scan::kPgDn, nullptr, &KeyPageDown},           // PgDn
    {kTableEnd, nullptr, nullptr},
}};
static_assert(kKeyTable.size() == 16 && kKeyTable.back().scan == kTableEnd);

}  // namespace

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
      case Ending::Terminated:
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
    DrawHexView(screen_, state, Portion());
  } else {
    DrawTextView(screen_, state, Portion(), state.topLine, state.leftCol);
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
  if (key == character::kEnter) return ParseCommand();
  for (const KeyEntry& entry : kKeyTable) {
    if (entry.scan == kTableEnd) break;
    if (entry.scan != key) continue;
    return entry.move != nullptr ? entry.move(state) : (this->*entry.action)();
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

Outcome Viewer::Quit() {
  screen_.RestoreScreen();
  Terminate(kStatusNormal);
  return {Ending::Terminated};
}

}  // namespace vardex
