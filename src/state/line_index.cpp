// Measuring a portion (lines, widest line, the hex choice) and finding its lines on demand
// through a one-entry cache; there is no table of line starts.
#include "state/line_index.h"

#include <algorithm>

#include "screen/forms.h"
#include "state/decimal_format.h"
#include "state/viewer.h"

namespace vardex {

namespace {

constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kTab = 0x09;

// A tab that would take a line this far cannot be measured in 16 bits with room to spare.
constexpr uint32_t kTabColumnLimit = 65527;
constexpr uint32_t kWidthMax = 65535;
constexpr uint16_t kHexWidth = 512;

}  // namespace

uint16_t TabAdvance(uint16_t column) {
  const uint16_t remainder = column % ViewerState::kTabWidth;
  return static_cast<uint16_t>(9 - (remainder == 0 ? 8 : remainder));
}

void Viewer::ScanPortion() {
  const uint8_t* portion = Buffer().data();

  // Columns are counted exactly: plain characters after many tabs can take a line past 65,535
  // columns, and width then stays 65,535 so that it still bounds scrolling.
  bool restart = true;
  while (restart) {
    restart = false;
    state.width = 0;
    state.lineCount = 0;
    uint32_t column = 1;
    uint16_t raw = 0;
    auto endLine = [&] {
      ++state.lineCount;
      state.width =
          static_cast<uint16_t>(std::max<uint32_t>(state.width, std::min(column - 1, kWidthMax)));
      state.widthRaw = std::max(state.widthRaw, raw);
    };
    for (uint16_t at = 0; at < state.portionLen && !restart; ++at) {
      const uint8_t byte = portion[at];
      if (byte == kLineFeed) {
        endLine();
        column = 1;
        raw = 0;
      } else if (byte != kCarriageReturn) {
        ++raw;
        if (byte == kTab && !state.tabsBlocked) {
          column += TabAdvance(static_cast<uint16_t>(column));
          if (column >= kTabColumnLimit) {
            state.tabsBlocked = true;
            restart = true;
          }
        } else {
          ++column;
        }
      }
    }
    if (!restart) endLine();
  }

  if (!state.nextLoad && state.width >= kHexWidth) state.hexMode = true;

  std::span<uint8_t> positionText = forms.frameForm.Field(kPositionText).Text();
  FormatDecimalTail(state.lineCount, positionText.subspan(kLineTotalAt, kTotalDigits));
  FormatDecimalTail(state.width, positionText.subspan(kWidthTotalAt, kTotalDigits));

  if (!(state.nextLoad && state.hexMode)) engine_.ShowForm(forms.frameForm);
}

bool Viewer::LocateLine(uint16_t n, uint16_t& offset, uint16_t& length) {
  const uint8_t* portion = Buffer().data();
  const uint16_t end = state.portionLen;

  // Line 0 is the first line, and the cache then holds line 1, so that a walk from it stays true.
  const uint16_t target = n == 0 ? 1 : n;
  // A cache left from a longer portion must not lead the walk outside this one.
  if (target == 1 || state.cachedOffset >= end) {
    state.cachedLine = 1;
    state.cachedOffset = 0;
  }

  uint16_t line = state.cachedLine;
  uint16_t at = state.cachedOffset;
  while (line < target) {
    uint16_t next = at;
    while (next < end && portion[next] != kLineFeed) ++next;
    if (next + 1 >= end) return false;
    at = static_cast<uint16_t>(next + 1);
    ++line;
  }
  while (line > target) {
    if (at > 0) {
      uint16_t previous = static_cast<uint16_t>(at - 1);  // the LF that ends the line above
      while (previous > 0 && portion[previous - 1] != kLineFeed) --previous;
      at = previous;
    }
    --line;
  }
  state.cachedLine = target;
  state.cachedOffset = at;

  uint16_t count = 0;
  while (at + count < end && portion[at + count] != kLineFeed) ++count;
  if (at + count < end && count > 0 && portion[at + count - 1] == kCarriageReturn) --count;
  offset = at;
  length = count;
  return true;
}

}  // namespace vardex
