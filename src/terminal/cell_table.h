// The ncurses cell for every byte and attribute of the text page, made once: an attribute's 256
// cells (glyph, colour pair, renditions) when the page first uses it, so that painting a cell
// is a copy. Only the terminal machine's display uses it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "terminal/colours.h"

// ncurses without the macro forms of its calls (clear, move, timeout, ...).
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS
#endif
#include <curses.h>

namespace vardex {

class TerminalCellTable {
 public:
  // On a screen whose colours are set up for depth; glyphs in Unicode when utf8, else as their
  // ASCII stand-ins.
  TerminalCellTable(ColourDepth depth, bool utf8);

  const cchar_t& Cell(uint8_t character, uint8_t attribute) {
    const std::unique_ptr<Row>& row = rows_[attribute];
    return row ? (*row)[character] : MakeRow(attribute)[character];
  }

 private:
  using Row = std::array<cchar_t, 256>;
  const Row& MakeRow(uint8_t attribute);
  short PairFor(int foreground, int background);

  ColourDepth depth_;
  std::array<wchar_t, 256> glyphs_{};
  std::array<std::unique_ptr<Row>, 256> rows_{};  // by attribute
  std::map<int, short> pairs_;                    // foreground * 256 + background -> colour pair
};

}  // namespace vardex
