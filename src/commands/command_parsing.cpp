// A command line ended with Enter: its first word picks the action, and the actions take their
// parameters as further words from the resume point the first word left behind.
#include <algorithm>
#include <array>

#include "commands/parsing.h"
#include "state/messages.h"
#include "state/viewer.h"

namespace vardex {

namespace {

constexpr uint8_t kBlank = ' ';
constexpr uint8_t kTableEnd = 0xFF;

struct CommandEntry {
  uint8_t firstLetter;
  uint8_t secondLetter;
  uint8_t minimumLength;
  Viewer::Action action;
};

// Only the first two letters of a command word are ever compared; the first letters are all
// different, so at most one entry can match.
constexpr std::array<CommandEntry, 11> kCommandTable = {{
    {'F', 'I', 1, &Viewer::FindWord},       // FIND
    {'T', 'A', 1, &Viewer::Tabs},           // TABS
    {'C', 'A', 1, &Viewer::Case},           // CASE
    {'U', 'P', 1, &Viewer::ScrollByCount},  // UP
    {'D', 'O', 1, &Viewer::ScrollByCount},  // DOWN
    {'L', 'E', 1, &Viewer::ScrollByCount},  // LEFT
    {'R', 'I', 1, &Viewer::ScrollByCount},  // RIGHT
    {'N', 'E', 1, &Viewer::Next},           // NEXT
    {'H', 'E', 1, &Viewer::Hex},            // HEX
    {'X', 'L', 1, &Viewer::Xlat},           // XLAT
    {kTableEnd, 0, 0, nullptr},
}};
static_assert(kCommandTable.size() == 11 && kCommandTable.back().firstLetter == kTableEnd);

}  // namespace

uint8_t UpperCase(uint8_t character) {
  return character >= 'a' && character <= 'z' ? static_cast<uint8_t>(character - 'a' + 'A')
                                              : character;
}

bool AllDigits(const uint8_t* text, uint16_t length) {
  return length >= 1 &&
         std::all_of(text, text + length, [](uint8_t c) { return c >= '0' && c <= '9'; });
}

uint32_t DecimalValue(const uint8_t* text, uint16_t length) {
  constexpr uint32_t kBeyond16Bits = 0x10000;
  uint32_t value = 0;
  for (uint16_t i = 0; i < length; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stop before the value can overflow.
    if (value >= kBeyond16Bits) return kBeyond16Bits;
  }
  return value;
}

std::optional<uint8_t> HexPairToByte(uint8_t first, uint8_t second) {
  auto digit = [](uint8_t c) -> std::optional<uint8_t> {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    return std::nullopt;
  };
  const auto high = digit(first);
  const auto low = digit(second);
  if (!high || !low) return std::nullopt;
  return static_cast<uint8_t>(*high * 16 + *low);
}

bool Viewer::NextWord(const uint8_t* text, uint16_t length) {
  uint16_t start = 0;
  while (start < length && text[start] == kBlank) ++start;
  if (start == length) return false;
  uint16_t end = start;
  while (end < length && text[end] != kBlank) ++end;
  // A word never outgrows cmdWord: every text scanned is at most a command line long.
  const uint16_t wordLen = std::min<uint16_t>(end - start, kCommandFieldLength);
  std::copy_n(text + start, wordLen, state.cmdWord.begin());
  state.cmdWordLen = wordLen;
  scanText_ = text;
  state.scanPos = end;
  state.scanLeft = length - end;
  return true;
}

bool Viewer::NextWordFromResume() {
  const uint8_t* base = scanText_;
  const uint16_t resume = state.scanPos;
  if (!NextWord(base + resume, state.scanLeft)) return false;
  // Keep the resume point relative to the whole text, not to the part just scanned.
  scanText_ = base;
  state.scanPos += resume;
  return true;
}

Outcome Viewer::ParseCommand() {
  std::span<uint8_t> field = CommandField();
  if (!NextWord(field.data(), kCommandFieldLength)) return {Ending::Prompt};
  switch (state.cmdWord[0]) {
    case '?':
      std::copy(state.lastCommand.begin(), state.lastCommand.end(), field.begin());
      return {Ending::Prompt};
    case '=':
      if (!NextWord(state.lastCommand.data(), kCommandFieldLength)) return {Ending::RejectClear};
      return DispatchWord();
    default:
      // Remembered before the word is examined, so a failing command can be repeated too.
      std::copy_n(field.begin(), kCommandFieldLength, state.lastCommand.begin());
      return DispatchWord();
  }
}

Outcome Viewer::RepeatCommand() {
  if (!NextWord(state.lastCommand.data(), kCommandFieldLength)) return {Ending::RejectClear};
  return DispatchWord();
}

Outcome Viewer::DispatchWord() {
  if (state.cmdWord[0] == '/') return FindSlash();
  if (state.cmdWord[0] == '\'') return FindHex();
  if (AllDigits(state.cmdWord.data(), state.cmdWordLen)) return GoToLine();
  const Action action = LookUpCommand();
  if (action == nullptr) return {Ending::RejectMessage, kCommandNotRecognized};
  return (this->*action)();
}

Viewer::Action Viewer::LookUpCommand() {
  state.cmdLetter = UpperCase(state.cmdWord[0]);
  for (const CommandEntry& entry : kCommandTable) {
    if (entry.firstLetter == kTableEnd) break;
    if (entry.firstLetter != state.cmdLetter) continue;
    if (state.cmdWordLen == 1) return entry.minimumLength <= 1 ? entry.action : nullptr;
    if (UpperCase(state.cmdWord[1]) == entry.secondLetter) return entry.action;
  }
  return nullptr;
}

void Viewer::UpperCaseWord() {
  std::transform(state.cmdWord.begin(), state.cmdWord.begin() + state.cmdWordLen,
                 state.cmdWord.begin(), UpperCase);
}

uint16_t Viewer::ParseCount(const uint8_t* text, uint16_t length) const {
  // A number too large for 16 bits means the last line.
  const uint32_t value = DecimalValue(text, length);
  return value > 0xFFFF ? state.lineCount : static_cast<uint16_t>(value);
}

}  // namespace vardex
