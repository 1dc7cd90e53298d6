// Composing one update of the terminal from the text page and the shadow copy of what the
// terminal shows.
#include "terminal/page_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace vardex {

namespace {

// The longest run of one-step moves, or of cells written again to move past them, weighed
// against a move with a count.
constexpr int kShortRun = 4;

// Colour numbers whose expansions are kept: those of the xterm-256 palette.
constexpr int kColourNumbers = 256;

void Repeat(std::string& out, const std::string& text, int times) {
  for (int i = 0; i < times; ++i) out += text;
}

bool HasRenditions(const CellLook& look) {
  return look.bold || look.underline || look.reverse || look.blink;
}

}  // namespace

PageWriter::PageWriter(Description description, ColourDepth depth, bool utf8)
    : description_(std::move(description)),
      cursorAddress_(description_.cursorAddress, kScreenRows, kScreenColumns),
      columnAddress_(description_.columnAddress, kScreenColumns),
      rowAddress_(description_.rowAddress, kScreenRows),
      cursorRight_(description_.cursorRight, kScreenColumns),
      eraseCharacters_(description_.eraseCharacters, kScreenColumns + 1),
      foreground_(description_.foreground, kColourNumbers),
      background_(description_.background, kColourNumbers),
      cells_(depth, utf8),
      colours_(depth != ColourDepth::Monochrome),
      blank_(" ") {
  // A terminal's own colours are never used on a colour terminal: the page's surroundings are
  // white on black, as its colour 0 pair is.
  CellLook plain;
  plain.foreground = colours_ ? 7 : -1;
  plain.background = colours_ ? 0 : -1;
  CellLook notice = plain;
  notice.reverse = true;
  plain_ = cells_.Number(plain);
  notice_ = cells_.Number(notice);
  const Description& d = description_;
  const size_t address = Expand(d.cursorAddress, 23, 23).size();
  eraseRun_ = Expand(d.eraseCharacters, 23).size() + address;
  size_t inRow = address;
  if (!d.columnAddress.empty()) inRow = std::min(inRow, Expand(d.columnAddress, 23).size());
  if (!d.cursorRight.empty()) inRow = std::min(inRow, Expand(d.cursorRight, 23).size());
  moveInRow_ = static_cast<int>(inRow);
  // Where erasing takes the background colour it is worth it for any blanks; elsewhere for
  // more than the erase itself costs.
  eraseEnd_ = d.eraseInColour ? 0 : static_cast<int>(d.clearToEnd.size());
}

void PageWriter::Forget() {
  shadowValid_ = false;
}

void PageWriter::Update(const TextPage& page, TerminalSize size, std::string& out) {
  if (size != size_) shadowValid_ = false;
  const bool whole = !shadowValid_;
  size_ = size;
  page_ = &page;
  out_ = &out;
  if (whole) {
    cursorKnown_ = false;
    current_ = -1;
    // A screen cleared in the look of the blanks around the page needs only the rest.
    cleared_ = !description_.clearScreen.empty() && Erasable({blank_, plain_});
    if (cleared_) {
      SetLook(plain_);
      out += description_.clearScreen;
      cursorKnown_ = true;
      row_ = 0;
      column_ = 0;
    }
  }
  pageRows_ = std::min(size.rows, kScreenRows);
  pageColumns_ = std::min(size.columns, kScreenColumns);
  const bool fits = size.rows >= kScreenRows && size.columns >= kScreenColumns;
  noticeRow_ = !fits && pageRows_ > 0 ? pageRows_ - 1 : -1;
  if (whole && noticeRow_ >= 0) {
    char text[kScreenColumns + 1];
    std::snprintf(text, sizeof text, "Terminal is %dx%d; vardex needs %dx%d; F10 ends",
                  size.columns, size.rows, kScreenColumns, kScreenRows);
    noticeText_ = text;
  }
  rowCells_.resize(std::max(size.columns, 0));
  shownCells_.resize(rowCells_.size());
  changed_.resize(rowCells_.size());
  for (int row = 0; row < (whole ? size.rows : pageRows_); ++row) {
    if (!whole &&
        (row == noticeRow_ || std::memcmp(&page.cells[CellByte(row, 0)], &shadow_[CellByte(row, 0)],
                                          size_t{2} * kScreenColumns) == 0)) {
      continue;
    }
    PutRow(row, whole);
  }
  shadow_ = page.cells;
  shadowValid_ = true;
  if (pageRows_ > 0 && pageColumns_ > 0) {
    MoveTo(std::clamp(page.cursorRow, 0, pageRows_ - 1),
           std::clamp(page.cursorColumn, 0, pageColumns_ - 1));
  }
  page_ = nullptr;
  out_ = nullptr;
}

PageWriter::Cell PageWriter::PageCell(const std::array<uint8_t, kVideoPageBytes>& cells,
                                      size_t at) const {
  return {cells_.GlyphOf(cells[at], cells[at + 1]), cells_.LookOf(cells[at + 1])};
}

PageWriter::Cell PageWriter::Wanted(int row, int column) const {
  if (row == noticeRow_ && column < pageColumns_) {
    const bool text = static_cast<size_t>(column) < noticeText_.size();
    return {text ? Glyph(std::string_view(&noticeText_[column], 1)) : blank_, notice_};
  }
  if (row >= pageRows_ || column >= pageColumns_) return {blank_, plain_};
  return PageCell(page_->cells, CellByte(row, column));
}

bool PageWriter::Erasable(const Cell& cell) const {
  const CellLook& look = cells_.Look(cell.look);
  return cell.glyph == blank_ && !look.reverse && !look.underline &&
         (!colours_ || description_.eraseInColour);
}

void PageWriter::LoadRow(int row, bool whole) {
  const Cell cleared{blank_, plain_};  // what a whole repaint starts from
  const int pageEnd = ShowsPageCell(row, 0) ? pageColumns_ : 0;
  for (int column = 0; column < pageEnd; ++column) {
    const size_t at = CellByte(row, column);
    const Cell cell = PageCell(page_->cells, at);
    rowCells_[column] = cell;
    if (whole) {
      shownCells_[column] = cleared;
      changed_[column] = !cleared_ || !(cell == cleared);
    } else if (std::memcmp(&page_->cells[at], &shadow_[at], 2) == 0) {
      shownCells_[column] = cell;
      changed_[column] = 0;
    } else {
      // Other bytes may look the same: 00h and 20h are both blanks, 07h and 17h both normal
      // text on the monochrome adapter.
      shownCells_[column] = PageCell(shadow_, at);
      changed_[column] = !(cell == shownCells_[column]);
    }
  }
  for (int column = pageEnd; column < size_.columns; ++column) {
    const Cell cell = Wanted(row, column);
    rowCells_[column] = cell;
    shownCells_[column] = whole ? cleared : cell;
    changed_[column] = whole && (!cleared_ || !(cell == cleared));
  }
}

void PageWriter::PutRow(int row, bool whole) {
  const Description& d = description_;
  const int columns = size_.columns;
  LoadRow(row, whole);
  const auto changed = changed_.begin();
  const auto firstChanged = std::find(changed, changed + columns, 1);
  if (firstChanged == changed + columns) return;
  const int first = static_cast<int>(firstChanged - changed);
  int lastChanged = columns - 1;
  while (!changed_[lastChanged]) --lastChanged;
  // A row that ends in blanks the terminal can erase has them erased to its end when the row
  // shown reaches far enough past them; otherwise its changes are written.
  const Cell blank = rowCells_[columns - 1];
  if (d.clearToEnd.empty() || !Erasable(blank) || (whole && !cleared_)) {
    PutRange(row, first, lastChanged);
    return;
  }
  int wantedLast = columns - 1;
  while (wantedLast > first && rowCells_[wantedLast] == blank) --wantedLast;
  int shownLast = columns - 1;
  while (shownLast > first && shownCells_[shownLast] == blank) --shownLast;
  if (wantedLast == first && shownLast - wantedLast > eraseEnd_) {
    const Cell cell = rowCells_[first];
    if (!(cell == blank)) Put(row, first, cell);
    MoveTo(row, cell == blank ? first : first + 1);
    SetLook(blank.look);
    *out_ += d.clearToEnd;
    return;
  }
  if (wantedLast == shownLast) {
    PutRange(row, first, lastChanged);
  } else if (shownLast - wantedLast > eraseEnd_) {
    PutRange(row, first, wantedLast);
    MoveTo(row, wantedLast + 1);
    SetLook(blank.look);
    *out_ += d.clearToEnd;
  } else {
    PutRange(row, first, std::max(wantedLast, shownLast));
  }
}

void PageWriter::PutRange(int row, int first, int last) {
  // Cells that need no change are written again where that is about as cheap as moving past.
  int from = first;
  int unchanged = 0;
  for (int column = first; column <= last; ++column) {
    if (!changed_[column]) {
      ++unchanged;
      continue;
    }
    if (unchanged > moveInRow_) {
      PutCells(row, from, column - unchanged - 1);
      from = column;
    }
    unchanged = 0;
  }
  PutCells(row, from, last);
}

void PageWriter::PutCells(int row, int first, int last) {
  const bool erases = !eraseCharacters_.Empty();
  for (int column = first; column <= last; ++column) {
    const Cell cell = rowCells_[column];
    if (erases && Erasable(cell)) {
      int run = 1;
      while (column + run <= last && rowCells_[column + run] == cell) ++run;
      if (static_cast<size_t>(run) > eraseRun_) {
        MoveTo(row, column);
        SetLook(cell.look);
        *out_ += eraseCharacters_.Of(run);
        column += run - 1;
        continue;
      }
    }
    Put(row, column, cell);
  }
}

void PageWriter::Put(int row, int column, const Cell& cell) {
  std::string& out = *out_;
  const bool lastCell = row == size_.rows - 1 && column == size_.columns - 1;
  if (lastCell && description_.autoMargins && !description_.newlineGlitch) {
    // Writing the last cell would wrap the cursor below the screen and scroll the page up. With
    // no way to turn the margin off, the cell stays as it is.
    if (description_.marginsOff.empty() || description_.marginsOn.empty()) return;
    MoveTo(row, column);
    SetLook(cell.look);
    out += description_.marginsOff;
    out += cell.glyph.Bytes();
    out += description_.marginsOn;
    cursorKnown_ = false;
    return;
  }
  MoveTo(row, column);
  SetLook(cell.look);
  out += cell.glyph.Bytes();
  column_ = column + 1;
  // At the last column the cursor waits to wrap, or has wrapped: where it is depends on the
  // terminal.
  if (column_ >= size_.columns) cursorKnown_ = false;
}

void PageWriter::MoveTo(int row, int column) {
  if (!cursorKnown_ || row != row_ || column != column_) Move(row, column);
}

void PageWriter::Move(int row, int column) {
  const Description& d = description_;
  std::string& out = *out_;
  // Some terminals draw the move itself in the renditions in force.
  if (!d.moveInStandout && current_ >= 0 && HasRenditions(cells_.Look(current_))) {
    out += d.exitAttributes;
    current_ = -1;
  }
  // Each way is weighed by its size and only the cheapest made; the first of equal ones wins.
  enum class Start : uint8_t { Address, Along, RowAddress, Downs, Home };
  Start start = Start::Address;
  size_t best = cursorAddress_.Of(row, column).size();
  Way way;
  const auto weigh = [&](Start candidate, size_t head, const Way& along) {
    if (along.kind == Way::Kind::None || head + along.size >= best) return;
    start = candidate;
    best = head + along.size;
    way = along;
  };
  if (cursorKnown_) {
    const Way along = Along(row, column_, column);
    if (row == row_) {
      weigh(Start::Along, 0, along);
    } else {
      if (!rowAddress_.Empty()) weigh(Start::RowAddress, rowAddress_.Of(row).size(), along);
      if (row > row_ && row - row_ <= kShortRun && !d.cursorDown1.empty()) {
        weigh(Start::Downs, d.cursorDown1.size() * (row - row_), along);
      }
    }
  }
  if (row == 0 && !d.cursorHome.empty())
    weigh(Start::Home, d.cursorHome.size(), Along(row, 0, column));
  switch (start) {
    case Start::Address:
      out += cursorAddress_.Of(row, column);
      break;
    case Start::Along:
      break;
    case Start::RowAddress:
      out += rowAddress_.Of(row);
      break;
    case Start::Downs:
      Repeat(out, d.cursorDown1, row - row_);
      break;
    case Start::Home:
      out += d.cursorHome;
      break;
  }
  if (start != Start::Address) PutWay(row, way);
  cursorKnown_ = true;
  row_ = row;
  column_ = column;
}

PageWriter::Way PageWriter::Along(int row, int from, int to) {
  if (from == to) return {.kind = Way::Kind::Stay, .size = 0};
  const Description& d = description_;
  Way best;
  if (!columnAddress_.Empty()) {
    best = {.kind = Way::Kind::Column, .to = to, .size = columnAddress_.Of(to).size()};
  }
  if (to > from) {
    best.KeepShorter(Forward(row, from, to));
    return best;
  }
  if (!d.carriageReturn.empty()) {
    Way forward = to == 0 ? Way{.kind = Way::Kind::Stay, .size = 0} : Forward(row, 0, to);
    if (forward.kind != Way::Kind::None) {
      forward.returnFirst = true;
      forward.size += d.carriageReturn.size();
      best.KeepShorter(forward);
    }
  }
  if (from - to <= kShortRun && !d.cursorLeft1.empty()) {
    best.KeepShorter({.kind = Way::Kind::Lefts,
                      .from = from,
                      .to = to,
                      .size = d.cursorLeft1.size() * (from - to)});
  }
  return best;
}

PageWriter::Way PageWriter::Forward(int row, int from, int to) {
  const Description& d = description_;
  Way best;
  if (!cursorRight_.Empty()) {
    best = {.kind = Way::Kind::Right,
            .from = from,
            .to = to,
            .size = cursorRight_.Of(to - from).size()};
  }
  if (to - from > kShortRun) return best;
  if (!d.cursorRight1.empty()) {
    best.KeepShorter({.kind = Way::Kind::Rights,
                      .from = from,
                      .to = to,
                      .size = d.cursorRight1.size() * (to - from)});
  }
  // The cells between, written again as they are, when they need no change of look.
  if (current_ < 0) return best;
  size_t size = 0;
  for (int column = from; column < to; ++column) {
    if (!ShowsPageCell(row, column)) return best;
    const Cell cell = Wanted(row, column);
    if (cell.look != current_) return best;
    size += cell.glyph.Bytes().size();
  }
  best.KeepShorter({.kind = Way::Kind::Cells, .from = from, .to = to, .size = size});
  return best;
}

void PageWriter::PutWay(int row, const Way& way) {
  const Description& d = description_;
  std::string& out = *out_;
  if (way.returnFirst) out += d.carriageReturn;
  switch (way.kind) {
    case Way::Kind::None:
    case Way::Kind::Stay:
      return;
    case Way::Kind::Column:
      out += columnAddress_.Of(way.to);
      return;
    case Way::Kind::Right:
      out += cursorRight_.Of(way.to - way.from);
      return;
    case Way::Kind::Rights:
      Repeat(out, d.cursorRight1, way.to - way.from);
      return;
    case Way::Kind::Cells:
      for (int column = way.from; column < way.to; ++column)
        out += Wanted(row, column).glyph.Bytes();
      return;
    case Way::Kind::Lefts:
      Repeat(out, d.cursorLeft1, way.from - way.to);
      return;
  }
}

bool PageWriter::ShowsPageCell(int row, int column) const {
  return row < pageRows_ && row != noticeRow_ && column < pageColumns_;
}

void PageWriter::SetLook(uint16_t look) {
  if (current_ != look) ChangeLook(look);
}

void PageWriter::ChangeLook(uint16_t look) {
  const Description& d = description_;
  std::string& out = *out_;
  const CellLook& to = cells_.Look(look);
  CellLook from = current_ < 0 ? CellLook{} : cells_.Look(current_);
  // Renditions are only ever turned off all at once, colours with them.
  if (current_ < 0 || (from.bold && !to.bold) || (from.underline && !to.underline) ||
      (from.reverse && !to.reverse) || (from.blink && !to.blink)) {
    out += d.exitAttributes;
    from = CellLook{.foreground = -1, .background = -1};
  }
  if (to.bold && !from.bold) out += d.bold;
  if (to.underline && !from.underline) out += d.underline;
  if (to.reverse && !from.reverse) out += d.reverse;
  if (to.blink && !from.blink) out += d.blink;
  if (colours_) {
    if (to.foreground != from.foreground) out += foreground_.Of(to.foreground);
    if (to.background != from.background) out += background_.Of(to.background);
  }
  current_ = look;
}

}  // namespace vardex
