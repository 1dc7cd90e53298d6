// The commands that change how the portion is shown (TABS, HEX, CASE, XLAT) or which portion
// is held (NEXT). A command asking for the state already in force ends quietly.
#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "commands/navigation.h"
#include "commands/on_off_word.h"
#include "screen/forms.h"
#include "state/decimal_format.h"
#include "state/messages.h"
#include "viewer/viewer.h"

namespace vardex {

namespace {

// Whether TABS or HEX asks for its ON state, given whether that state is in force now;
// nullopt for a parameter it does not know.
std::optional<bool> WantsOn(OnOff choice, bool onNow) {
  switch (choice) {
    case OnOff::Toggle:
      return !onNow;
    case OnOff::On:
      return true;
    case OnOff::Off:
      return false;
    case OnOff::Unknown:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

OnOff OnOffWord(std::span<const uint8_t> word) {
  if (word.empty()) return OnOff::Toggle;
  if (word.size() >= 2 && word[0] == 'O' && word[1] == 'N') return OnOff::On;
  if (word.size() >= 3 && word[0] == 'O' && word[1] == 'F' && word[2] == 'F') return OnOff::Off;
  return OnOff::Unknown;
}

std::span<const uint8_t> Viewer::TakeParameter() {
  if (!words_.TakeNext()) return {};
  words_.UpperCaseWord();
  return words_.Word();
}

Outcome Viewer::QuietEnding() {
  ClearCommandField();
  return {Ending::Prompt};
}

Outcome Viewer::Tabs() {
  if (state.hexMode) return {Ending::RejectMessage, kInvalidInThisMode};
  const std::optional<bool> on = WantsOn(OnOffWord(TakeParameter()), !state.tabsOff);
  if (!on) return {Ending::RejectMessage, kParameterNotRecognized};
  if (*on) {
    // Once a line was found too wide to expand, tabs stay unexpanded for good.
    if (state.lines.TabsBlocked() || !state.tabsOff) return QuietEnding();
    state.tabsOff = false;
    state.width = state.savedWidth;
  } else {
    if (state.tabsOff) return QuietEnding();
    state.tabsOff = true;
    state.savedWidth = state.width;
    state.width = state.lines.RawWidth();
  }
  FormatDecimalTail(
      state.width,
      forms.frameForm.Field(kPositionField).Text().subspan(kWidthTotalAt, kTotalDigits));
  engine_.ShowForm(forms.frameForm);
  engine_.ShowForm(forms.posForm);
  return {Ending::Redraw};
}

Outcome Viewer::Hex() {
  const std::optional<bool> on = WantsOn(OnOffWord(TakeParameter()), state.hexMode);
  if (!on) return {Ending::RejectMessage, kParameterNotRecognized};
  if (*on == state.hexMode) return QuietEnding();
  if (!*on) {
    state.hexMode = false;
    engine_.ShowForm(forms.frameForm);
    return GoHome(state);
  }
  state.hexMode = true;
  state.hexTop = 0;
  // As after a move to the top: F9 continues from the top of the new window, never from a
  // text line number taken as an offset.
  state.searchPos = 0;
  engine_.ShowForm(forms.sizeForm);
  return {Ending::Redraw};
}

Outcome Viewer::Case() {
  const std::span<const uint8_t> word = TakeParameter();
  if (word.empty()) return {Ending::RejectMessage, kParameterMissing};
  switch (word[0]) {
    case 'M':
      state.caseBlind = false;
      return QuietEnding();
    case 'U':
      state.caseBlind = true;
      return QuietEnding();
    case '?': {
      ClearCommandField();
      std::span<uint8_t> field = CommandField();
      std::ranges::copy(std::string_view("case"), field.begin());
      field[5] = state.caseBlind ? 'u' : 'm';
      return {Ending::Prompt};
    }
    default:
      return {Ending::RejectMessage, kParameterNotRecognized};
  }
}

Outcome Viewer::Xlat() {
  if (!state.hexMode) return {Ending::RejectMessage, kInvalidInThisMode};
  bool on = !state.xlatPrt;
  const std::span<const uint8_t> word = TakeParameter();
  if (!word.empty()) {
    // Only the first letter counts, so XLAT ON means off as XLAT OFF does.
    if (word[0] == 'O') {
      on = false;
    } else if (word[0] == 'P') {
      on = true;
    } else {
      return {Ending::RejectMessage, kParameterNotRecognized};
    }
  }
  if (on == state.xlatPrt) return QuietEnding();
  state.xlatPrt = on;
  return {Ending::Redraw};
}

Outcome Viewer::Next() {
  if (!LoadNextPortion()) {
    ClearCommandField();
    return {Ending::RejectMessage, kEntireFileRead};
  }
  state.topLine = 1;
  state.leftCol = 1;
  state.hexTop = 0;
  state.searchPos = 0;
  return {Ending::Redraw};
}

Outcome Viewer::TogglePageHalf() {
  std::string_view label;
  if (state.halfScroll) {
    state.hexPageBytes = ViewerState::kHexWindowBytes;
    state.textPageLines = kViewRows;
    state.sideCols = kScreenColumns;
    label = "PAGE";
  } else {
    state.hexPageBytes = ViewerState::kHexWindowBytes / 2;
    state.textPageLines = kViewRows / 2;
    state.sideCols = kScreenColumns / 2;
    label = "HALF";
  }
  state.halfScroll = !state.halfScroll;
  std::ranges::copy(label, forms.cmdForm.Field(kPageLabelField).Text().begin());
  return {Ending::Prompt};
}

}  // namespace vardex
