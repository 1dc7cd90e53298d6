// The cells of the text page as ncurses draws them, made per attribute on first use.
#include "terminal/cell_table.h"

#include <cwchar>

#include "platform/cp437.h"

namespace vardex {

TerminalCellTable::TerminalCellTable(ColourDepth depth, bool utf8) : depth_(depth) {
  for (int code = 0; code < 256; ++code) {
    const auto glyph = static_cast<wchar_t>(Cp437Glyph(static_cast<uint8_t>(code)));
    // A glyph the locale cannot show in one column would shift the rest of the row.
    glyphs_[code] = utf8 && ::wcwidth(glyph) == 1
                        ? glyph
                        : static_cast<wchar_t>(Cp437Ascii(static_cast<uint8_t>(code)));
  }
}

const TerminalCellTable::Row& TerminalCellTable::MakeRow(uint8_t attribute) {
  const CellLook look = LookFor(attribute, depth_);
  attr_t renditions = A_NORMAL;
  if (look.bold) renditions |= A_BOLD;
  if (look.underline) renditions |= A_UNDERLINE;
  if (look.reverse) renditions |= A_REVERSE;
  if (look.blink) renditions |= A_BLINK;
  if (look.invisible) renditions = A_NORMAL;
  const short pair =
      depth_ == ColourDepth::Monochrome ? 0 : PairFor(look.foreground, look.background);
  auto row = std::make_unique<Row>();
  for (int code = 0; code < 256; ++code) {
    const wchar_t text[2] = {look.invisible ? L' ' : glyphs_[code], L'\0'};
    setcchar(&(*row)[code], text, renditions, pair, nullptr);
  }
  rows_[attribute] = std::move(row);
  return *rows_[attribute];
}

short TerminalCellTable::PairFor(int foreground, int background) {
  const int key = foreground * 256 + background;
  const auto found = pairs_.find(key);
  if (found != pairs_.end()) return found->second;
  const auto pair = static_cast<short>(pairs_.size() + 1);
  // A terminal with fewer pairs than the page uses shows the rest in its default colours.
  if (pair >= COLOR_PAIRS) return 0;
  init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
  pairs_[key] = pair;
  return pair;
}

}  // namespace vardex
