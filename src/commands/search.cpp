// Finding a text or byte string in the portion held, repeating the find from the last match,
// and moving the window so that the match is on screen for the next drawing to highlight.
#include <algorithm>
#include <array>

#include "commands/navigation.h"
#include "commands/parsing.h"
#include "state/line_index.h"
#include "state/messages.h"
#include "state/viewer.h"
#include "state/window.h"

namespace vardex {

namespace {

constexpr uint8_t kTab = 0x09;

}  // namespace

Outcome Viewer::FindSlash() {
  if (state.cmdWordLen == 1) return {Ending::RejectMessage, kParameterMissing};
  if (state.caseBlind) UpperCaseWord();
  std::copy_n(state.cmdWord.begin() + 1, state.cmdWordLen - 1, state.findString.begin());
  state.findLen = state.cmdWordLen - 1;
  state.hexFindString = false;
  return StartFind();
}

Outcome Viewer::FindWord() {
  if (!NextWordFromResume()) return {Ending::RejectMessage, kParameterMissing};
  if (state.caseBlind) UpperCaseWord();
  std::copy_n(state.cmdWord.begin(), state.cmdWordLen, state.findString.begin());
  state.findLen = state.cmdWordLen;
  state.hexFindString = false;
  return StartFind();
}

Outcome Viewer::FindHex() {
  if (state.cmdWordLen == 1) return {Ending::RejectMessage, kParameterMissing};
  const uint16_t digits = state.cmdWordLen - 1;
  if (digits % 2 != 0) return {Ending::RejectMessage, kInvalidParameter};
  // Converted aside first, so that a bad pair leaves the find string in force whole.
  std::array<uint8_t, kFindStringMax> bytes{};
  const uint16_t count = digits / 2;
  for (uint16_t i = 0; i < count; ++i) {
    const auto byte = HexPairToByte(state.cmdWord[1 + 2 * i], state.cmdWord[2 + 2 * i]);
    if (!byte) return {Ending::RejectMessage, kInvalidParameter};
    bytes[i] = *byte;
  }
  state.findString = bytes;
  state.findLen = count;
  state.hexFindString = true;
  return StartFind();
}

Outcome Viewer::RepeatFind() {
  if (state.findLen == 0) return {Ending::RejectMessage, kNoFindString};
  state.repeatFind = true;
  return FindNext(state.searchPos, state.searchCol) ? Outcome{Ending::Redraw}
                                                    : Outcome{Ending::RejectKeep};
}

Outcome Viewer::StartFind() {
  state.repeatFind = false;
  const uint16_t start = state.hexMode ? state.hexTop : state.topLine;
  return FindNext(start, 1) ? Outcome{Ending::Redraw} : Outcome{Ending::RejectKeep};
}

bool Viewer::FindNext(uint16_t start, uint16_t startColumn) {
  const bool found = state.hexMode ? FindNextInHex(start) : FindNextInText(start, startColumn);
  if (!found) SetMessage(kStringNotFound);
  return found;
}

bool Viewer::FindNextInText(uint16_t start, uint16_t startColumn) {
  // A repeat begins with the character after the first character of the last match.
  const uint16_t skip = static_cast<uint16_t>(startColumn - 1 + (state.repeatFind ? 1 : 0));
  // Line 0, the start of a repeat from the top, is the first line's text; line 1 follows it.
  for (uint32_t n = start; n <= 0xFFFF; ++n) {
    uint16_t lineStart = 0;
    uint16_t length = 0;
    if (!LocateLine(static_cast<uint16_t>(n), lineStart, length)) return false;
    const uint16_t k = n == start ? skip : 0;
    uint16_t matchOffset = 0;
    if (k < length && MatchInRange(lineStart + k, length - k, matchOffset)) {
      state.matchShown = true;
      state.searchPos = static_cast<uint16_t>(n);
      state.searchCol = matchOffset - lineStart + 1;
      BringLineIntoView(state, MatchColumn(lineStart));
      return true;
    }
  }
  return false;
}

bool Viewer::FindNextInHex(uint16_t start) {
  const uint32_t from = start + (state.repeatFind ? 1u : 0u);
  if (from >= state.portionLen) return false;
  uint16_t matchOffset = 0;
  if (!MatchInRange(static_cast<uint16_t>(from), static_cast<uint16_t>(state.portionLen - from),
                    matchOffset)) {
    return false;
  }
  // searchCol keeps the last text match, so a repeat in text mode after HEX OFF behaves as
  // after TOP there.
  state.matchShown = true;
  state.searchPos = matchOffset;
  BringOffsetIntoView(state);
  return true;
}

bool Viewer::MatchInRange(uint16_t offset, uint16_t count, uint16_t& matchOffset) {
  if (state.findLen > count) return false;
  const uint8_t* portion = Buffer().data();
  // Only the portion's side is folded: a find string entered while finds respected case keeps
  // its lower-case letters, which then never agree.
  const bool foldPortion = state.caseBlind && !state.hexFindString;
  auto agrees = [&](uint8_t portionByte, uint8_t findByte) {
    if (foldPortion && portionByte >= 'a' && portionByte <= 'z') portionByte -= 0x20;
    return portionByte == findByte;
  };
  const uint32_t last = uint32_t{offset} + count - state.findLen;
  for (uint32_t candidate = offset; candidate <= last; ++candidate) {
    uint16_t i = 0;
    while (i < state.findLen && agrees(portion[candidate + i], state.findString[i])) ++i;
    if (i == state.findLen) {
      matchOffset = static_cast<uint16_t>(candidate);
      return true;
    }
  }
  return false;
}

uint32_t Viewer::MatchColumn(uint16_t lineStart) {
  if (state.tabsOff || state.tabsBlocked) return state.searchCol;
  const uint8_t* line = Buffer().data() + lineStart;
  // Exact, as the text view lays columns out: plain characters after many tabs can pass 65,535.
  uint32_t column = 1;
  for (uint16_t i = 0; i + 1 < state.searchCol; ++i) {
    column += line[i] == kTab ? TabAdvance(static_cast<uint16_t>(column)) : 1;
  }
  return column;
}

}  // namespace vardex
