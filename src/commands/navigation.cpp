// Moving the window over the portion: whole lines and display columns in text mode, rows of 16
// bytes in hex mode. Sums are exact (32 bits), so a huge count simply passes every limit.
#include "commands/navigation.h"

#include <algorithm>

#include "state/window.h"

namespace vardex {

namespace {

// Where a match brought into view comes to stand: the 11th text row, the 12th hex row.
constexpr uint32_t kLinesAboveMatch = 10;
// A match outside the columns on screen comes to stand 30 columns in from the left edge, unless
// the start or the widest line prevents it.
constexpr uint32_t kColumnsLeftOfMatch = 30;
constexpr uint32_t kBytesAboveMatch = 176;

}  // namespace

// In text mode searchPos is a line number kept one below topLine. A repeated find skips columns
// only in the line it starts from, so the new top line is searched from its first column.
Outcome TextTop(ViewerState& state) {
  if (state.topLine == 1) return {Ending::RejectClear};
  state.topLine = 1;
  state.searchPos = 0;
  return {Ending::Redraw};
}

Outcome TextBottom(ViewerState& state) {
  if (state.lineCount < kViewRows) return {Ending::RejectClear};
  const uint16_t last = LastTextTop(state);
  if (last == state.topLine) return {Ending::RejectClear};
  state.topLine = last;
  state.searchPos = last - 1;
  return {Ending::Redraw};
}

Outcome TextUp(ViewerState& state, uint32_t lines) {
  if (lines >= state.topLine) return TextTop(state);
  state.topLine = static_cast<uint16_t>(state.topLine - lines);
  state.searchPos = state.topLine - 1;
  return {Ending::Redraw};
}

// The lineCount test must come first, because the unsigned subtraction below would wrap for a
// portion shorter than the window.
Outcome TextDown(ViewerState& state, uint32_t lines) {
  if (state.lineCount <= kViewRows) return {Ending::RejectClear};
  const uint32_t target = state.topLine + lines;
  if (target > state.lineCount - uint32_t{kViewRows}) return TextBottom(state);
  state.topLine = static_cast<uint16_t>(target);
  state.searchPos = state.topLine - 1;
  return {Ending::Redraw};
}

// Sideways moves leave searchPos alone, since it holds a line and not a column.
Outcome TextLeft(ViewerState& state, uint32_t columns) {
  if (state.leftCol == 1) return {Ending::RejectClear};
  state.leftCol = state.leftCol > columns ? static_cast<uint16_t>(state.leftCol - columns) : 1;
  return {Ending::Redraw};
}

// A step past width is refused whole, not shortened: at column 81 of 100, a step of 40 gives 121
// and the view stays.
Outcome TextRight(ViewerState& state, uint32_t columns) {
  const uint32_t newCol = state.leftCol + columns;
  if (newCol > state.width) return {Ending::RejectClear};
  state.leftCol = static_cast<uint16_t>(StopAtWidestLine(newCol, state.width));
  return {Ending::Redraw};
}

// In hex mode searchPos is a byte offset and follows hexTop itself, without the one-less rule of
// text mode.
Outcome HexStart(ViewerState& state) {
  if (state.hexTop == 0) return {Ending::RejectKeep};
  state.hexTop = 0;
  state.searchPos = 0;
  return {Ending::Redraw};
}

Outcome HexEnd(ViewerState& state) {
  const uint16_t last = LastHexTop(state);
  if (last == state.hexTop) return {Ending::RejectKeep};
  state.hexTop = last;
  state.searchPos = last;
  return {Ending::Redraw};
}

// The target stops at 0, so 352 bytes up from offset 160 lands on 0; an unchanged target, also
// from a zero count, is refused.
Outcome HexUp(ViewerState& state, uint32_t bytes) {
  const uint16_t target = state.hexTop > bytes ? static_cast<uint16_t>(state.hexTop - bytes) : 0;
  if (target == state.hexTop) return {Ending::RejectClear};
  state.hexTop = target;
  state.searchPos = target;
  return {Ending::Redraw};
}

// Refused once the window reaches the last byte: with 1000 bytes, hexTop 656 refuses (656 + 352 =
// 1008), while 640 still moves (992).
Outcome HexDown(ViewerState& state, uint32_t bytes) {
  // The whole 352-byte window counts here, also while PgDn moves half of it.
  if (state.hexTop + ViewerState::kHexWindowBytes >= state.portionLen) return {Ending::RejectClear};
  const uint32_t target = state.hexTop + bytes;
  if (target + ViewerState::kHexWindowBytes > PortionLen16(state)) return HexEnd(state);
  state.hexTop = static_cast<uint16_t>(target);
  state.searchPos = state.hexTop;
  return {Ending::Redraw};
}

Outcome GoHome(ViewerState& state) {
  state.topLine = 1;
  state.leftCol = 1;
  state.hexTop = 0;
  state.searchPos = 0;
  return {Ending::Redraw};
}

Outcome KeyTop(ViewerState& state) {
  return state.hexMode ? HexStart(state) : TextTop(state);
}

Outcome KeyBottom(ViewerState& state) {
  return state.hexMode ? HexEnd(state) : TextBottom(state);
}

Outcome KeyLeft(ViewerState& state) {
  return state.hexMode ? Outcome{Ending::RejectKeep} : TextLeft(state, state.sideCols);
}

Outcome KeyRight(ViewerState& state) {
  return state.hexMode ? Outcome{Ending::RejectKeep} : TextRight(state, state.sideCols);
}

Outcome KeyPageUp(ViewerState& state) {
  return state.hexMode ? HexUp(state, state.hexPageBytes) : TextUp(state, state.textPageLines);
}

Outcome KeyPageDown(ViewerState& state) {
  return state.hexMode ? HexDown(state, state.hexPageBytes) : TextDown(state, state.textPageLines);
}

Outcome KeyUp(ViewerState& state) {
  return state.hexMode ? HexUp(state, ViewerState::kHexRowBytes) : TextUp(state, 1);
}

Outcome KeyDown(ViewerState& state) {
  return state.hexMode ? HexDown(state, ViewerState::kHexRowBytes) : TextDown(state, 1);
}

// searchPos must already hold the match's line. It may be 0 for a match in the first line, which
// the first branch turns into topLine 1.
void BringLineIntoView(ViewerState& state, uint32_t matchColumn) {
  const uint32_t n = state.searchPos;
  const uint32_t top = state.topLine;
  if (n < top || n > top + kViewRows - 1) {
    if (n <= kLinesAboveMatch) {
      state.topLine = 1;
    } else {
      uint32_t t = n - kLinesAboveMatch;
      if (t + kViewRows > state.lineCount) t = LastTextTop(state);
      state.topLine = static_cast<uint16_t>(t);
    }
  }

  const uint32_t c = matchColumn;
  uint32_t left = state.leftCol;
  if (c < left || c > left + kScreenColumns - 1) {
    left = c <= kColumnsLeftOfMatch ? 1 : c - kColumnsLeftOfMatch;
  }
  state.leftCol = static_cast<uint16_t>(StopAtWidestLine(left, state.width));
}

void BringOffsetIntoView(ViewerState& state) {
  const uint32_t m = state.searchPos;
  const uint32_t top = state.hexTop;
  if (m >= top && m <= top + ViewerState::kHexWindowBytes - 1) return;
  if (m <= kBytesAboveMatch) {
    state.hexTop = 0;
    return;
  }
  // Rounding down keeps hexTop on a row boundary: offset 1000 gives 824, then 816, and the match's
  // row at 992 is the 12th.
  uint32_t t = (m - kBytesAboveMatch) & ~uint32_t{0x0F};
  if (t + ViewerState::kHexWindowBytes > PortionLen16(state)) t = LastHexTop(state);
  state.hexTop = static_cast<uint16_t>(t);
}

}  // namespace vardex
