// The portion's lines: the one walk from a line's characters to display columns, the scan that
// measures the portion, and the locator that finds a line from the one it found last. There is
// no table of line starts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vardex {

inline constexpr uint8_t kLineFeed = 0x0A;
inline constexpr uint8_t kCarriageReturn = 0x0D;
inline constexpr uint8_t kTab = 0x09;
inline constexpr uint16_t kTabWidth = 8;

// The number of columns, 1 to 8, that a tab standing at a 1-based display column takes; the
// column after it is always a tab stop (1, 9, 17, ...).
uint16_t TabAdvance(uint16_t column);

// The display column of a line's next character, walked one byte at a time. The column is
// exact, so a line wider than 65,535 columns never wraps round.
class ColumnWalk {
 public:
  explicit ColumnWalk(bool expandTabs) : expandTabs_(expandTabs) {}

  // True when the byte is a tab laid out as blanks to the next tab stop.
  bool Expands(uint8_t byte) const { return expandTabs_ && byte == kTab; }
  // The columns the byte takes at the current column.
  uint32_t Columns(uint8_t byte) const {
    // A column's remainder by 8 is the same in 16 bits, so the cut loses nothing.
    return Expands(byte) ? TabAdvance(static_cast<uint16_t>(column_)) : 1;
  }
  // Passes the byte; returns the columns it took.
  uint32_t Step(uint8_t byte) {
    const uint32_t taken = Columns(byte);
    column_ += taken;
    return taken;
  }
  uint32_t Column() const { return column_; }

 private:
  bool expandTabs_;
  uint32_t column_ = 1;
};

// A located line: its first byte's offset in the portion and its length, which leaves out the
// LF and a CR just before it.
struct Line {
  uint16_t offset = 0;
  uint16_t length = 0;
};

// What one scan finds in a portion. Widths count what the text view shows: every character of
// a located line, so a CR not just before an LF takes the column its glyph stands in.
struct PortionMeasures {
  uint16_t lineCount = 0;  // LF bytes plus one
  // The widest line in display columns, tabs expanded unless blocked; at most 65,535, so that
  // it still bounds scrolling.
  uint16_t width = 0;
};

// What the scans and the locator keep from one call to the next.
class LineIndex {
 public:
  // One pass over a portion of at least one byte. Sets the tab block for good when a tab
  // takes a line too far, and scans again with tabs as one column.
  PortionMeasures Scan(std::span<const uint8_t> portion);

  // The longest line of any portion scanned so far in characters (a tab one, the CR before an
  // LF none): the column total while TABS OFF is in force.
  uint16_t RawWidth() const { return rawWidth_; }
  // Once a line was found too wide to expand, tabs count one column in every later scan and
  // no view expands them.
  bool TabsBlocked() const { return tabsBlocked_; }

  // Line n (from 1; 0 stands for the first line) of the portion; nullopt when it has no such
  // line. Walks from the line found last, which the index keeps.
  std::optional<Line> Locate(std::span<const uint8_t> portion, uint16_t n);
  // The number of the line found last.
  uint16_t CachedLine() const { return cachedLine_; }

 private:
  uint16_t rawWidth_ = 0;
  bool tabsBlocked_ = false;
  uint16_t cachedLine_ = 1;
  uint16_t cachedOffset_ = 0;
};

}  // namespace vardex
