// A command line ended with Enter: its first word picks the action, and the actions take their
// parameters as further words from the resume point the first word left behind.
#include <algorithm>
#include <array>

#include "commands/navigation.h"
#include "commands/parsing.h"
#include "commands/search.h"
#include "pc/ascii.h"
#include "state/messages.h"
#include "state/window.h"
#include "viewer/viewer.h"

namespace vardex {

namespace {

constexpr uint8_t kTableEnd = 0xFF;

struct CommandEntry {
  uint8_t firstLetter;
  uint8_t secondLetter;
  Viewer::Action action;
};

// Only the first two letters of a command word are ever compared; the first letters are all
// different, so at most one entry can match.
constexpr std::array<CommandEntry, 11> kCommandTable = {{
    {'F', 'I', &Viewer::FindWord},       // FIND
    {'T', 'A', &Viewer::Tabs},           // TABS
    {'C', 'A', &Viewer::Case},           // CASE
    {'U', 'P', &Viewer::ScrollByCount},  // UP
    {'D', 'O', &Viewer::ScrollByCount},  // DOWN
    {'L', 'E', &Viewer::ScrollByCount},  // LEFT
    {'R', 'I', &Viewer::ScrollByCount},  // RIGHT
    {'N', 'E', &Viewer::Next},           // NEXT
    {'H', 'E', &Viewer::Hex},            // HEX
    {'X', 'L', &Viewer::Xlat},           // XLAT
    {kTableEnd, 0, nullptr},
}};
static_assert(kCommandTable.size() == 11 && kCommandTable.back().firstLetter == kTableEnd);

}  // namespace

Outcome Viewer::ParseCommand() {
  std::span<uint8_t> field = CommandField();
  if (!words_.Take(field)) return {Ending::Prompt};
  switch (words_.Word()[0]) {
    case '?':
      std::copy(state.lastCommand.begin(), state.lastCommand.end(), field.begin());
      return {Ending::Prompt};
    case '=':
      if (!words_.Take(state.lastCommand)) return {Ending::RejectClear};
      return DispatchWord();
    default:
      // Remembered before the word is examined, so a failing command can be repeated too.
      std::copy_n(field.begin(), kCommandFieldLength, state.lastCommand.begin());
      return DispatchWord();
  }
}

Outcome Viewer::RepeatCommand() {
  if (!words_.Take(state.lastCommand)) return {Ending::RejectClear};
  return DispatchWord();
}

Outcome Viewer::DispatchWord() {
  const std::span<const uint8_t> word = words_.Word();
  if (word[0] == '/') return FindSlash();
  if (word[0] == '\'') return FindHex();
  if (AllDigits(word.data(), static_cast<uint16_t>(word.size()))) return GoToLine();
  commandLetter_ = AsciiUpper(word[0]);
  const Action action = LookUpCommand(word);
  if (action == nullptr) return {Ending::RejectMessage, kCommandNotRecognized};
  return (this->*action)();
}

Viewer::Action Viewer::LookUpCommand(std::span<const uint8_t> word) {
  const uint8_t letter = AsciiUpper(word[0]);
  for (const CommandEntry& entry : kCommandTable) {
    if (entry.firstLetter == kTableEnd) break;
    if (entry.firstLetter != letter) continue;
    // The first letter alone is enough.
    if (word.size() == 1) return entry.action;
    if (AsciiUpper(word[1]) == entry.secondLetter) return entry.action;
  }
  return nullptr;
}

Outcome Viewer::GoToLine() {
  if (state.hexMode) return {Ending::RejectMessage, kInvalidInThisMode};
  const uint16_t line = std::max<uint16_t>(ParseCount(words_.Word(), state.lineCount), 1);
  state.topLine = std::min(line, LastTextTop(state));
  return {Ending::Redraw};
}

Outcome Viewer::ScrollByCount() {
  uint32_t count = 1;
  if (words_.TakeNext()) {
    const std::span<const uint8_t> word = words_.Word();
    const auto length = static_cast<uint16_t>(word.size());
    if (!AllDigits(word.data(), length)) return {Ending::RejectMessage, kInvalidParameter};
    // The exact value, not ParseCount's line count for a huge number: few lines would make
    // that a short move sideways or in hex mode, shorter than a count of 65,535 gives.
    count = DecimalValue(word.data(), length);
  }
  switch (commandLetter_) {
    case 'D':
      return state.hexMode ? HexDown(state, count * ViewerState::kHexRowBytes)
                           : TextDown(state, count);
    case 'L':
      if (state.hexMode) return {Ending::RejectMessage, kInvalidInThisMode};
      return TextLeft(state, count);
    case 'R':
      if (state.hexMode) return {Ending::RejectMessage, kInvalidInThisMode};
      return TextRight(state, count);
    default:  // U, and any letter that is not one of the others
      return state.hexMode ? HexUp(state, count * ViewerState::kHexRowBytes) : TextUp(state, count);
  }
}

Outcome Viewer::FindSlash() {
  const std::span<const uint8_t> word = words_.Word();
  if (word.size() == 1) return {Ending::RejectMessage, kParameterMissing};
  return StartTextFind(state, Portion(), word.subspan(1));
}

Outcome Viewer::FindWord() {
  if (!words_.TakeNext()) return {Ending::RejectMessage, kParameterMissing};
  return StartTextFind(state, Portion(), words_.Word());
}

Outcome Viewer::FindHex() {
  const std::span<const uint8_t> word = words_.Word();
  if (word.size() == 1) return {Ending::RejectMessage, kParameterMissing};
  return StartHexFind(state, Portion(), word.subspan(1));
}

Outcome Viewer::RepeatFind() {
  return RepeatLastFind(state, Portion());
}

}  // namespace vardex
