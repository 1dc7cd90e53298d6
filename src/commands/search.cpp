// Finding in the portion: line by line in text mode, byte by byte in hex mode.
#include "commands/search.h"

#include <algorithm>
#include <array>

#include "commands/navigation.h"
#include "commands/parsing.h"
#include "pc/ascii.h"
#include "state/messages.h"
#include "state/window.h"
#include "views/text_view.h"

namespace vardex {

namespace {

const Outcome kFound{Ending::Redraw};
const Outcome kNotFound{Ending::RejectMessage, kStringNotFound};

// The leftmost occurrence of the find string wholly inside count bytes from offset.
bool MatchInRange(const ViewerState& state, std::span<const uint8_t> portion, uint16_t offset,
                  uint16_t count, uint16_t& matchOffset) {
  if (state.findLen > count) return false;
  // Only the portion's side is folded: a find string entered while finds respected case keeps
  // its lower-case letters, which then never agree.
  const bool foldPortion = state.caseBlind && !state.hexFindString;
  auto agrees = [&](uint8_t portionByte, uint8_t findByte) {
    return (foldPortion ? AsciiUpper(portionByte) : portionByte) == findByte;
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

// The display column of the text match at searchCol in the line starting at lineStart, as the
// text view lays it out.
uint32_t MatchColumn(const ViewerState& state, std::span<const uint8_t> portion,
                     uint16_t lineStart) {
  ColumnWalk walk(ExpandsTabs(state));
  for (uint16_t i = 0; i + 1 < state.searchCol; ++i) walk.Step(portion[lineStart + i]);
  return walk.Column();
}

bool FindNextInText(ViewerState& state, std::span<const uint8_t> portion, uint16_t start,
                    uint16_t startColumn) {
  // A repeat begins with the character after the first character of the last match.
  const uint16_t skip = static_cast<uint16_t>(startColumn - 1 + (state.repeatFind ? 1 : 0));
  // Line 0, the start of a repeat from the top, is the first line's text; line 1 follows it.
  for (uint32_t n = start; n <= 0xFFFF; ++n) {
    const std::optional<Line> line = state.lines.Locate(portion, static_cast<uint16_t>(n));
    if (!line) return false;
    const uint16_t k = n == start ? skip : 0;
    uint16_t matchOffset = 0;
    if (k < line->length &&
        MatchInRange(state, portion, line->offset + k, line->length - k, matchOffset)) {
      state.matchShown = true;
      state.searchPos = static_cast<uint16_t>(n);
      state.searchCol = matchOffset - line->offset + 1;
      BringLineIntoView(state, MatchColumn(state, portion, line->offset));
      return true;
    }
  }
  return false;
}

bool FindNextInHex(ViewerState& state, std::span<const uint8_t> portion, uint16_t start) {
  const uint32_t from = start + (state.repeatFind ? 1u : 0u);
  if (from >= state.portionLen) return false;
  uint16_t matchOffset = 0;
  if (!MatchInRange(state, portion, static_cast<uint16_t>(from),
                    static_cast<uint16_t>(state.portionLen - from), matchOffset)) {
    return false;
  }
  // searchCol keeps the last text match, so a repeat in text mode after HEX OFF behaves as
  // after TOP there.
  state.matchShown = true;
  state.searchPos = matchOffset;
  BringOffsetIntoView(state);
  return true;
}

Outcome StartFind(ViewerState& state, std::span<const uint8_t> portion) {
  state.repeatFind = false;
  const uint16_t start = state.hexMode ? state.hexTop : state.topLine;
  return FindNext(state, portion, start, 1);
}

}  // namespace

Outcome StartTextFind(ViewerState& state, std::span<const uint8_t> portion,
                      std::span<const uint8_t> text) {
  if (state.caseBlind) {
    std::ranges::transform(text, state.findString.begin(), AsciiUpper);
  } else {
    std::ranges::copy(text, state.findString.begin());
  }
  state.findLen = static_cast<uint16_t>(text.size());
  state.hexFindString = false;
  return StartFind(state, portion);
}

Outcome StartHexFind(ViewerState& state, std::span<const uint8_t> portion,
                     std::span<const uint8_t> digits) {
  if (digits.size() % 2 != 0) return {Ending::RejectMessage, kInvalidParameter};
  // Converted aside first, so that a bad pair leaves the find string in force whole.
  std::array<uint8_t, kFindStringMax> bytes{};
  const auto count = static_cast<uint16_t>(digits.size() / 2);
  for (uint16_t i = 0; i < count; ++i) {
    const size_t pair = size_t{2} * i;
    const auto byte = HexPairToByte(digits[pair], digits[pair + 1]);
    if (!byte) return {Ending::RejectMessage, kInvalidParameter};
    bytes[i] = *byte;
  }
  state.findString = bytes;
  state.findLen = count;
  state.hexFindString = true;
  return StartFind(state, portion);
}

Outcome RepeatLastFind(ViewerState& state, std::span<const uint8_t> portion) {
  if (state.findLen == 0) return {Ending::RejectMessage, kNoFindString};
  state.repeatFind = true;
  return FindNext(state, portion, state.searchPos, state.searchCol);
}

Outcome FindNext(ViewerState& state, std::span<const uint8_t> portion, uint16_t start,
                 uint16_t startColumn) {
  const bool found = state.hexMode ? FindNextInHex(state, portion, start)
                                   : FindNextInText(state, portion, start, startColumn);
  return found ? kFound : kNotFound;
}

}  // namespace vardex
