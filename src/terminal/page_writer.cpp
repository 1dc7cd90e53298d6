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

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

void KeepShorter(std::optional<std::string>& best, std::optional<std::string> candidate) {
  if (candidate && (!best || candidate->size() < best->size())) best = std::move(candidate);
}

bool HasRenditions(const CellLook& look) {
  return look.bold || look.underline || look.reverse || look.blink;
}

}  // namespace

PageWriter::PageWriter(Description description, ColourDepth depth, bool utf8)
    : description_(std::move(description)),
      cells_(depth, utf8),
      colours_(depth != ColourDepth::Monochrome) {
  // A terminal's own colours are never used on a colour terminal: the page's surroundings are
  // white on black, as its colour 0 pair is.
  plain_.foreground = colours_ ? 7 : -1;
  plain_.background = colours_ ? 0 : -1;
  notice_ = plain_;
  notice_.reverse = true;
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
    current_.reset();
    // A screen cleared in the look of the blanks around the page needs only the rest.
    cleared_ = !description_.clearScreen.empty() && Erasable({" ", &plain_});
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

PageWriter::Cell PageWriter::Wanted(int row, int column) const {
  if (row == noticeRow_ && column < pageColumns_) {
    const bool text = static_cast<size_t>(column) < noticeText_.size();
    return {text ? std::string_view(&noticeText_[column], 1) : " ", &notice_};
  }
  if (row >= pageRows_ || column >= pageColumns_) return {" ", &plain_};
  const size_t at = CellByte(row, column);
  const CellLook& look = cells_.Look(page_->cells[at + 1]);
  return {look.invisible ? " " : cells_.Glyph(page_->cells[at]), &look};
}

bool PageWriter::Changed(int row, int column, bool whole) const {
  if (whole) {
    const Cell cell = Wanted(row, column);
    return !cleared_ || cell.glyph != " " || !(*cell.look == plain_);
  }
  if (!ShowsPageCell(row, column)) return false;
  const size_t at = CellByte(row, column);
  if (page_->cells[at] == shadow_[at] && page_->cells[at + 1] == shadow_[at + 1]) return false;
  // Other bytes may look the same: 00h and 20h are both blanks, 07h and 17h both normal text
  // on the monochrome adapter.
  return !SameCell(Wanted(row, column), Shown(row, column, false));
}

bool PageWriter::Erasable(const Cell& cell) const {
  return cell.glyph == " " && !cell.look->reverse && !cell.look->underline &&
         (!colours_ || description_.eraseInColour);
}

bool PageWriter::SameCell(const Cell& a, const Cell& b) {
  return a.glyph == b.glyph && *a.look == *b.look;
}

PageWriter::Cell PageWriter::Shown(int row, int column, bool whole) const {
  if (whole) return {" ", &plain_};  // the cleared screen
  if (!ShowsPageCell(row, column)) return Wanted(row, column);
  const size_t at = CellByte(row, column);
  const CellLook& look = cells_.Look(shadow_[at + 1]);
  return {look.invisible ? " " : cells_.Glyph(shadow_[at]), &look};
}

void PageWriter::PutRow(int row, bool whole) {
  const Description& d = description_;
  const int columns = size_.columns;
  const int changing = whole ? columns : pageColumns_;
  int first = -1;
  int lastChanged = -1;
  for (int column = 0; column < changing; ++column) {
    if (!Changed(row, column, whole)) continue;
    if (first < 0) first = column;
    lastChanged = column;
  }
  if (first < 0) return;
  // A row that ends in blanks the terminal can erase has them erased to its end when the row
  // shown reaches far enough past them; otherwise its changes are written.
  const Cell blank = Wanted(row, columns - 1);
  if (d.clearToEnd.empty() || !Erasable(blank) || (whole && !cleared_)) {
    PutRange(row, first, lastChanged, whole);
    return;
  }
  int wantedLast = columns - 1;
  while (wantedLast > first && SameCell(Wanted(row, wantedLast), blank)) --wantedLast;
  int shownLast = columns - 1;
  while (shownLast > first && SameCell(Shown(row, shownLast, whole), blank)) --shownLast;
  if (wantedLast == first && shownLast - wantedLast > eraseEnd_) {
    const Cell cell = Wanted(row, first);
    if (!SameCell(cell, blank)) Put(row, first, cell);
    MoveTo(row, SameCell(cell, blank) ? first : first + 1);
    SetLook(*blank.look);
    *out_ += d.clearToEnd;
    return;
  }
  if (wantedLast == shownLast) {
    PutRange(row, first, lastChanged, whole);
  } else if (shownLast - wantedLast > eraseEnd_) {
    PutRange(row, first, wantedLast, whole);
    MoveTo(row, wantedLast + 1);
    SetLook(*blank.look);
    *out_ += d.clearToEnd;
  } else {
    PutRange(row, first, std::max(wantedLast, shownLast), whole);
  }
}

void PageWriter::PutRange(int row, int first, int last, bool whole) {
  // Cells that need no change are written again where that is about as cheap as moving past.
  int from = first;
  int unchanged = 0;
  for (int column = first; column <= last; ++column) {
    if (!Changed(row, column, whole)) {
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
  const Description& d = description_;
  for (int column = first; column <= last; ++column) {
    const Cell cell = Wanted(row, column);
    if (Erasable(cell) && !d.eraseCharacters.empty()) {
      int run = 1;
      while (column + run <= last && SameCell(Wanted(row, column + run), cell)) ++run;
      if (static_cast<size_t>(run) > eraseRun_) {
        MoveTo(row, column);
        SetLook(*cell.look);
        *out_ += Expand(d.eraseCharacters, run);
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
    SetLook(*cell.look);
    out += description_.marginsOff;
    out += cell.glyph;
    out += description_.marginsOn;
    cursorKnown_ = false;
    return;
  }
  MoveTo(row, column);
  SetLook(*cell.look);
  out += cell.glyph;
  column_ = column + 1;
  // At the last column the cursor waits to wrap, or has wrapped: where it is depends on the
  // terminal.
  if (column_ >= size_.columns) cursorKnown_ = false;
}

void PageWriter::MoveTo(int row, int column) {
  if (cursorKnown_ && row == row_ && column == column_) return;
  const Description& d = description_;
  std::string& out = *out_;
  // Some terminals draw the move itself in the renditions in force.
  if (!d.moveInStandout && current_ && HasRenditions(*current_)) {
    out += d.exitAttributes;
    current_.reset();
  }
  std::optional<std::string> best = Expand(d.cursorAddress, row, column);
  if (cursorKnown_) {
    if (row == row_) {
      KeepShorter(best, Along(row, column_, column));
    } else {
      const std::optional<std::string> along = Along(row, column_, column);
      if (along && !d.rowAddress.empty()) KeepShorter(best, Expand(d.rowAddress, row) + *along);
      if (along && row > row_ && row - row_ <= kShortRun && !d.cursorDown1.empty()) {
        KeepShorter(best, Repeated(d.cursorDown1, row - row_) + *along);
      }
    }
  }
  if (row == 0 && !d.cursorHome.empty()) {
    const std::optional<std::string> along = Along(row, 0, column);
    if (along) KeepShorter(best, d.cursorHome + *along);
  }
  out += *best;
  cursorKnown_ = true;
  row_ = row;
  column_ = column;
}

std::optional<std::string> PageWriter::Along(int row, int from, int to) const {
  if (from == to) return std::string();
  const Description& d = description_;
  std::optional<std::string> best;
  if (!d.columnAddress.empty()) best = Expand(d.columnAddress, to);
  if (to > from) {
    KeepShorter(best, Forward(row, from, to));
    return best;
  }
  if (!d.carriageReturn.empty()) {
    const std::optional<std::string> forward = to == 0 ? std::string() : Forward(row, 0, to);
    if (forward) KeepShorter(best, d.carriageReturn + *forward);
  }
  if (from - to <= kShortRun && !d.cursorLeft1.empty()) {
    KeepShorter(best, Repeated(d.cursorLeft1, from - to));
  }
  return best;
}

std::optional<std::string> PageWriter::Forward(int row, int from, int to) const {
  const Description& d = description_;
  std::optional<std::string> best;
  if (!d.cursorRight.empty()) best = Expand(d.cursorRight, to - from);
  if (to - from > kShortRun) return best;
  if (!d.cursorRight1.empty()) KeepShorter(best, Repeated(d.cursorRight1, to - from));
  // The cells between, written again as they are, when they need no change of look.
  if (!current_) return best;
  std::string cells;
  for (int column = from; column < to; ++column) {
    if (!ShowsPageCell(row, column)) return best;
    const Cell cell = Wanted(row, column);
    if (!(*cell.look == *current_)) return best;
    cells += cell.glyph;
  }
  KeepShorter(best, std::move(cells));
  return best;
}

bool PageWriter::ShowsPageCell(int row, int column) const {
  return row < pageRows_ && row != noticeRow_ && column < pageColumns_;
}

void PageWriter::SetLook(const CellLook& look) {
  if (current_ && *current_ == look) return;
  const Description& d = description_;
  std::string& out = *out_;
  CellLook from = current_.value_or(CellLook{});
  // Renditions are only ever turned off all at once, colours with them.
  if (!current_ || (from.bold && !look.bold) || (from.underline && !look.underline) ||
      (from.reverse && !look.reverse) || (from.blink && !look.blink)) {
    out += d.exitAttributes;
    from = CellLook{.foreground = -1, .background = -1};
  }
  if (look.bold && !from.bold) out += d.bold;
  if (look.underline && !from.underline) out += d.underline;
  if (look.reverse && !from.reverse) out += d.reverse;
  if (look.blink && !from.blink) out += d.blink;
  if (colours_) {
    if (look.foreground != from.foreground) out += Expand(d.foreground, look.foreground);
    if (look.background != from.background) out += Expand(d.background, look.background);
  }
  current_ = look;
}

}  // namespace vardex
