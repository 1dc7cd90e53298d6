// Measuring a portion and finding its lines on demand through a one-entry cache.
#include "state/line_index.h"

#include <algorithm>

namespace vardex {

namespace {

// A tab that would take a line this far cannot be measured in 16 bits with room to spare.
constexpr uint32_t kTabColumnLimit = 65527;
constexpr uint32_t kWidthMax = 65535;

// The CR just before an LF belongs to the line's end, as the locator leaves it out; any other CR
// is shown as a glyph and takes its column.
bool EndsLine(std::span<const uint8_t> portion, size_t at) {
  return portion[at] == kCarriageReturn && at + 1 < portion.size() && portion[at + 1] == kLineFeed;
}

}  // namespace

uint16_t TabAdvance(uint16_t column) {
  const uint16_t remainder = column % kTabWidth;
  return static_cast<uint16_t>(9 - (remainder == 0 ? 8 : remainder));
}

PortionMeasures LineIndex::Scan(std::span<const uint8_t> portion) {
  PortionMeasures measures;
  bool restart = true;
  while (restart) {
    restart = false;
    measures = {};
    ColumnWalk walk(!tabsBlocked_);
    uint16_t raw = 0;
    auto endLine = [&] {
      ++measures.lineCount;
      measures.width = static_cast<uint16_t>(
          std::max<uint32_t>(measures.width, std::min(walk.Column() - 1, kWidthMax)));
      rawWidth_ = std::max(rawWidth_, raw);
    };
    for (size_t at = 0; at < portion.size() && !restart; ++at) {
      const uint8_t byte = portion[at];
      if (byte == kLineFeed) {
        endLine();
        walk = ColumnWalk(!tabsBlocked_);
        raw = 0;
      } else if (!EndsLine(portion, at)) {
        ++raw;
        walk.Step(byte);
        if (walk.Expands(byte) && walk.Column() >= kTabColumnLimit) {
          tabsBlocked_ = true;
          restart = true;
        }
      }
    }
    if (!restart) endLine();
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
