// Measuring a portion and finding its lines on demand through a one-entry cache.
#include "state/line_index.h"

#include <algorithm>
#include <cstring>

namespace vardex {

namespace {

// A tab that would take a line this far cannot be measured in 16 bits with room to spare.
constexpr uint32_t kTabColumnLimit = 65527;
constexpr uint32_t kWidthMax = 65535;

}  // namespace

uint16_t TabAdvance(uint16_t column) {
  const uint16_t remainder = column % kTabWidth;
  return static_cast<uint16_t>(9 - (remainder == 0 ? 8 : remainder));
}

PortionMeasures LineIndex::Scan(std::span<const uint8_t> portion) {
  // A line at a time, its end and its tabs found by memchr: the scan runs before the first
  // screen, over a whole portion.
  const uint8_t* const end = portion.data() + portion.size();
  PortionMeasures measures;
  bool restart = true;
  while (restart) {
    restart = false;
    measures = {};
    const bool expandTabs = !tabsBlocked_;
    const uint8_t* start = portion.data();
    while (true) {
      const auto* feed = static_cast<const uint8_t*>(std::memchr(start, kLineFeed, end - start));
      const uint8_t* const lineEnd = feed == nullptr ? end : feed;
      // The CR just before the LF takes no column; any other is a character.
      const uint8_t* const shownEnd =
          feed != nullptr && lineEnd > start && lineEnd[-1] == kCarriageReturn ? lineEnd - 1
                                                                               : lineEnd;
      uint32_t column = 1;
      const uint8_t* at = start;
      while (expandTabs) {
        const auto* tab = static_cast<const uint8_t*>(std::memchr(at, kTab, shownEnd - at));
        if (tab == nullptr) break;
        column += static_cast<uint32_t>(tab - at);
        // A column's remainder by 8 is the same in 16 bits, so the cut loses nothing.
        column += TabAdvance(static_cast<uint16_t>(column));
        if (column >= kTabColumnLimit) break;
        at = tab + 1;
      }
      if (column >= kTabColumnLimit) {
        tabsBlocked_ = true;
        restart = true;
        break;
      }
      column += static_cast<uint32_t>(shownEnd - at);
      ++measures.lineCount;
      measures.width = static_cast<uint16_t>(
          std::max<uint32_t>(measures.width, std::min(column - 1, kWidthMax)));
      rawWidth_ = std::max(rawWidth_, static_cast<uint16_t>(shownEnd - start));
      if (feed == nullptr) break;
      start = feed + 1;
    }
  }
  return measures;
}

std::optional<Line> LineIndex::Locate(std::span<const uint8_t> portion, uint16_t n) {
  const auto end = static_cast<uint16_t>(portion.size());

  // Line 0 is the first line, and the cache then holds line 1, so that a walk from it stays true.
  const uint16_t target = n == 0 ? 1 : n;
  // A cache left from a longer portion must not lead the walk outside this one.
  if (target == 1 || cachedOffset_ >= end) {
    cachedLine_ = 1;
    cachedOffset_ = 0;
  }

  uint16_t line = cachedLine_;
  uint16_t at = cachedOffset_;
  while (line < target) {
    uint16_t next = at;
    while (next < end && portion[next] != kLineFeed) ++next;
    if (next + 1 >= end) return std::nullopt;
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
  cachedLine_ = target;
  cachedOffset_ = at;

  uint16_t count = 0;
  while (at + count < end && portion[at + count] != kLineFeed) ++count;
  if (at + count < end && count > 0 && portion[at + count - 1] == kCarriageReturn) --count;
  return Line{at, count};
}

}  // namespace vardex
