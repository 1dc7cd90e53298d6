// The text view's rows: each line laid out from its first byte through the one column walk.
#include "views/text_view.h"

namespace vardex {

namespace {

constexpr uint8_t kBlank = 0x20;

}  // namespace

void DrawTextView(Screen& screen, ViewerState& state, std::span<const uint8_t> portion,
                  uint16_t firstLine, uint16_t firstColumn) {
  screen.ClearViewArea();
  const bool expandTabs = ExpandsTabs(state);
  // The match is decided by character index within its line, not by display column.
  const uint16_t matchFirst = static_cast<uint16_t>(state.searchCol - 1);
  const uint32_t matchEnd = uint32_t{matchFirst} + state.findLen;

  for (int row = 0; row < kViewRows; ++row) {
    const uint16_t n = static_cast<uint16_t>(firstLine + row);
    const std::optional<Line> line = state.lines.Locate(portion, n);
    if (!line) break;

    const bool matchLine = state.matchShown && n == state.searchPos;
    uint16_t position = static_cast<uint16_t>(kDataAreaFirstCell + kScreenColumns * row);
    ColumnWalk walk(expandTabs);
    int written = 0;
    for (uint16_t i = 0; i < line->length && written < kScreenColumns; ++i) {
      const uint8_t byte = portion[line->offset + i];
      const uint8_t shown = walk.Expands(byte) ? kBlank : byte;
      const bool bright = matchLine && i >= matchFirst && i < matchEnd;
      const uint8_t attribute = bright ? screen.Attrs().bright : screen.Attrs().normal;
      // Every blank of an expanded tab carries the tab's index; those left of the window are
      // not drawn.
      const uint32_t from = walk.Column();
      const uint32_t to = from + walk.Step(byte);
      for (uint32_t column = from; column < to && written < kScreenColumns; ++column) {
        if (column < firstColumn) continue;
        screen.PutCell(position, shown, attribute);
        ++written;
      }
    }
  }

  state.matchShown = false;
}

}  // namespace vardex
