// The text view: 22 lines from a first line, cut to an 80-column window, tabs expanded, the
// last match in the bright attribute.
#include "state/line_index.h"
#include "state/viewer.h"

namespace vardex {

namespace {

constexpr uint8_t kTab = 0x09;
constexpr uint8_t kBlank = 0x20;

}  // namespace

void Viewer::DrawTextView(uint16_t firstLine, uint16_t firstColumn) {
  screen_.ClearViewArea();
  const uint8_t* portion = Buffer().data();
  const bool expandTabs = !state.tabsOff && !state.tabsBlocked;
  // The match is decided by character index within its line, not by display column.
  const uint16_t matchFirst = static_cast<uint16_t>(state.searchCol - 1);
  const uint32_t matchEnd = uint32_t{matchFirst} + state.findLen;

  for (int row = 0; row < kViewRows; ++row) {
    const uint16_t n = static_cast<uint16_t>(firstLine + row);
    uint16_t offset = 0;
    uint16_t length = 0;
    if (!LocateLine(n, offset, length)) break;

    const bool matchLine = state.matchShown && n == state.searchPos;
    uint16_t position = static_cast<uint16_t>(kDataAreaFirstCell + kScreenColumns * row);
    // The display column is exact, so a line wider than 65,535 columns never wraps round into
    // the window.
    uint32_t column = 1;
    int written = 0;
    // Lays one character of index i at the next display column; false once the row is full.
    auto put = [&](uint8_t ch, uint16_t i) {
      if (column < firstColumn) {
        ++column;
        return true;
      }
      const bool bright = matchLine && i >= matchFirst && i < matchEnd;
      screen_.PutCell(position, ch, bright ? screen_.Attrs().bright : screen_.Attrs().normal);
      ++column;
      return ++written < kScreenColumns;
    };

    bool room = true;
    for (uint16_t i = 0; i < length && room; ++i) {
      const uint8_t byte = portion[offset + i];
      if (expandTabs && byte == kTab) {
        for (uint16_t blanks = TabAdvance(static_cast<uint16_t>(column)); blanks > 0 && room;
             --blanks) {
          room = put(kBlank, i);
        }
      } else {
        room = put(byte, i);
      }
    }
  }

  state.matchShown = false;
}

}  // namespace vardex
