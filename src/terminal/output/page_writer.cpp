// Composing one update of the terminal from the text page and the shadow copy of what the
// terminal shows.
#include "terminal/output/page_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace vardex {

namespace {

// The longest run of one-step moves, or of cells written again to move past them, weighed
// against a move with a count.
constexpr int kShortRun = 4;

// Colour numbers whose expansions are kept: those of the xterm-256 palette.
constexpr int kColourNumbers = 256;

// A row and column of two digits, as most moves have: what a move is weighed by.
constexpr int kTypicalPlace = 23;

// The characters rep repeats: those of one byte that are not controls.
constexpr int kRepeatable = 0x7F;

void Repeat(std::string& out, const std::string& text, int times) {
  for (int i = 0; i < times; ++i) out += text;
}

bool HasRenditions(const CellLook& look) {
  return look.bold || look.underline || look.reverse || look.blink;
}

}  // namespace

PageWriter::PageWriter(Description description, ColourDepth depth, bool utf8, NoticeText noticeFor)
    : description_(std::move(description)),
      cursorAddress_(description_.cursorAddress, kScreenRows, kScreenColumns),
      columnAddress_(description_.columnAddress, kScreenColumns),
      rowAddress_(description_.rowAddress, kScreenRows),
      cursorRight_(description_.cursorRight, kScreenColumns),
      eraseCharacters_(description_.eraseCharacters, kScreenColumns + 1),
      scrollRegion_(description_.scrollRegion, kScreenRows, kScreenRows),
      scrollForwardBy_(description_.scrollForwardBy, kScreenRows),
      scrollReverseBy_(description_.scrollReverseBy, kScreenRows),
      insertLines_(description_.insertLines, kScreenRows),
      deleteLines_(description_.deleteLines, kScreenRows),
      insertChars_(description_.insertChars, 2),
      repeat_(description_.repeatCharacter, kRepeatable, kScreenColumns + 1),
      foreground_(description_.foreground, kColourNumbers),
      background_(description_.background, kColourNumbers),
      cells_(depth, utf8),
      colours_(depth != ColourDepth::Monochrome),
      blank_(" "),
      noticeFor_(noticeFor) {
  // A terminal's own colours are never used on a colour terminal: the page's surroundings are
  // white on black, as its colour 0 pair is.
  CellLook plain;
  plain.foreground = colours_ ? 7 : -1;
  plain.background = colours_ ? 0 : -1;
  CellLook notice = plain;
  notice.reverse = true;
  plain_ = cells_.Number(plain);
  notice_ = cells_.Number(notice);
  default_ = cells_.Number(CellLook{.foreground = -1, .background = -1});
  const Description& d = description_;
  const size_t address = Expand(d.cursorAddress, kTypicalPlace, kTypicalPlace).size();
  eraseRun_ = Expand(d.eraseCharacters, kTypicalPlace).size() + address;
  size_t inRow = address;
  if (!d.columnAddress.empty()) {
    inRow = std::min(inRow, Expand(d.columnAddress, kTypicalPlace).size());
  }
  if (!d.cursorRight.empty()) inRow = std::min(inRow, Expand(d.cursorRight, kTypicalPlace).size());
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
  pageRows_ = std::min(size.rows, kScreenRows);
  pageColumns_ = std::min(size.columns, kScreenColumns);
  const bool fits = size.rows >= kScreenRows && size.columns >= kScreenColumns;
  noticeRow_ = !fits && pageRows_ > 0 ? pageRows_ - 1 : -1;
  if (whole && noticeRow_ >= 0) {
    noticeText_ = noticeFor_ != nullptr ? noticeFor_(size) : std::string();
    if (noticeText_.size() > kScreenColumns) noticeText_.resize(kScreenColumns);
  }
  if (whole) {
    Clear();
    SendRows();
  } else {
    rowShown_.fill(kRowAsShadow);
    const Shift shift = fits ? BestShift() : Shift{};
    if (shift.by == 0) {
      SendRows();
    } else {
      // Each way is tried whole and the shortest kept: sending the rows as they are, moving
      // them in a scroll region, or deleting and inserting rows.
      const State start = Saved();
      const auto shadow = shadow_;
      best_.clear();
      out_ = &best_;
      SendRows();
      State best = Saved();
      for (const bool lines : {false, true}) {
        Restore(start);
        shadow_ = shadow;
        rowShown_.fill(kRowAsShadow);
        trial_.clear();
        out_ = &trial_;
        if (!Scroll(shift, lines)) continue;
        SendRows();
        if (trial_.size() < best_.size()) {
          best_.swap(trial_);
          best = Saved();
        }
      }
      Restore(best);
      out_ = &out;
      out += best_;
    }
  }
  shadow_ = page.cells;
  shadowValid_ = true;
  drawnBefore_ = true;
  if (pageRows_ > 0 && pageColumns_ > 0) {
    MoveTo(std::clamp(page.cursorRow, 0, pageRows_ - 1),
           std::clamp(page.cursorColumn, 0, pageColumns_ - 1));
  }
  page_ = nullptr;
  out_ = nullptr;
}

void PageWriter::Restore(const State& state) {
  cursorKnown_ = state.cursorKnown;
  row_ = state.row;
  column_ = state.column;
  current_ = state.current;
}

void PageWriter::Clear() {
  const Description& d = description_;
  cursorKnown_ = false;
  current_ = -1;
  outside_ = -1;
  // After another program drew (or a change of size), a scroll region it left would turn
  // moves down into scrolls. The first screen takes the terminal as the shell left it.
  if (drawnBefore_ && !d.scrollRegion.empty() && size_.rows > 0) {
    *out_ += scrollRegion_.Of(0, size_.rows - 1);
  }
  // A screen cleared in the look of the blanks around the page needs only the rest; one that
  // clears to the terminal's own colours is cleared only to wipe what lies outside the page,
  // which is never drawn cell by cell.
  const bool plainClear = Erasable({blank_, plain_});
  const bool outside = size_.rows > pageRows_ || size_.columns > pageColumns_;
  const bool clears = !d.clearScreen.empty() || !d.clearBelow.empty();
  if (!clears || (!plainClear && !outside)) {
    rowShown_.fill(kRowUnknown);
    return;
  }
  SetLook(plain_);
  if (!d.clearScreen.empty()) {
    *out_ += d.clearScreen;
    cursorKnown_ = true;
    row_ = 0;
    column_ = 0;
  } else {
    MoveTo(0, 0);
    *out_ += d.clearBelow;
  }
  outside_ = plainClear ? plain_ : default_;
  rowShown_.fill(outside_);
}

void PageWriter::SendRows() {
  for (int row = 0; row < pageRows_; ++row) {
    // The notice is drawn once, when the terminal is painted whole.
    if (row == noticeRow_ && rowShown_[row] == kRowAsShadow) continue;
    if (rowShown_[row] == kRowAsShadow &&
        std::memcmp(&page_->cells[CellByte(row, 0)], &shadow_[CellByte(row, 0)],
                    size_t{2} * kScreenColumns) == 0) {
      continue;
    }
    PutRow(row);
  }
}

PageWriter::Shift PageWriter::BestShift() const {
  const auto same = [&](int row, int from) {
    return std::memcmp(&page_->cells[CellByte(row, 0)], &shadow_[CellByte(from, 0)],
                       size_t{2} * kScreenColumns) == 0;
  };
  // Counts of rows before each row: those the terminal shows in place, and those a shift brings
  // where the page has them.
  std::array<int, kScreenRows + 1> inPlace{};
  for (int row = 0; row < kScreenRows; ++row) inPlace[row + 1] = inPlace[row] + same(row, row);
  Shift best;
  int bestGain = 0;
  int bestMoved = 0;
  for (int by = 1; by < kScreenRows; ++by) {
    for (const int shift : {by, -by}) {
      std::array<int, kScreenRows + 1> moved{};
      for (int row = 0; row < kScreenRows; ++row) {
        const int from = row + shift;
        moved[row + 1] = moved[row] + (from >= 0 && from < kScreenRows && same(row, from));
      }
      if (moved[kScreenRows] == 0) continue;
      // Every run of rows that could move: what it brings into place, less what it takes away.
      // Of runs that gain as much, the one that moves the most rows into place (the rows that
      // already look the same moved too), then the shortest.
      for (int top = 0; top + by < kScreenRows; ++top) {
        for (int bottom = top + by; bottom < kScreenRows; ++bottom) {
          const int first = shift > 0 ? top : top + by;
          const int last = shift > 0 ? bottom - by : bottom;
          const int rows = moved[last + 1] - moved[first];
          const int gain = rows - (inPlace[bottom + 1] - inPlace[top]);
          if (gain <= 0 || gain < bestGain) continue;
          if (gain == bestGain &&
              (rows < bestMoved || (rows == bestMoved && bottom - top >= best.bottom - best.top))) {
            continue;
          }
          best = {shift, top, bottom};
          bestGain = gain;
          bestMoved = rows;
        }
      }
    }
  }
  return best;
}

bool PageWriter::Times(const std::string& one, Expansions& counted, int n) {
  if (one.empty() && counted.Empty()) return false;
  if (counted.Empty() || (!one.empty() && one.size() * n <= counted.Of(n).size())) {
    Repeat(*out_, one, n);
  } else {
    *out_ += counted.Of(n);
  }
  return true;
}

bool PageWriter::Scroll(const Shift& shift, bool lines) {
  const Description& d = description_;
  const int by = std::abs(shift.by);
  const bool up = shift.by > 0;
  const int top = shift.top;
  const int bottom = shift.bottom;
  const int moving = bottom - top + 1;
  if (lines
          ? (d.deleteLine1.empty() && deleteLines_.Empty()) ||
                (d.insertLine1.empty() && insertLines_.Empty())
          : d.scrollRegion.empty() || (up ? d.scrollForward.empty() && scrollForwardBy_.Empty()
                                          : d.scrollReverse.empty() && scrollReverseBy_.Empty())) {
    return false;
  }
  // Beside or below the page the rows that come in must match the blanks the clear left.
  const bool outside = size_.rows > kScreenRows || size_.columns > kScreenColumns;
  if (outside && outside_ < 0) return false;
  // Rows come in erased: in the look set where erasing takes its background, so the one of
  // the rows coming in where it can; otherwise in the terminal's own colours.
  const int incoming = up ? bottom : top;
  const Cell end = PageCell(page_->cells, CellByte(incoming, kScreenColumns - 1));
  uint16_t look = plain_;
  if (colours_ && !d.eraseInColour) {
    // Any look erases to the terminal's own colours: the one set stays, unless it could be
    // taken along into the blanks.
    const CellLook* now = current_ >= 0 ? &cells_.Look(current_) : nullptr;
    if (now != nullptr && !now->reverse && !now->underline) look = static_cast<uint16_t>(current_);
  } else if (!outside && Erasable(end)) {
    look = end.look;
  }
  if (!d.moveInStandout && HasRenditions(cells_.Look(look))) look = plain_;
  const int erased = colours_ && !d.eraseInColour ? default_ : look;
  if (lines) {
    // Deleting rows pulls the rows below up, those below the moving rows with them, and
    // inserting as many puts them back.
    const int deleteAt = up ? top : bottom - by + 1;
    const int insertAt = up ? bottom - by + 1 : top;
    // Both leave the cursor at the start of its row.
    MoveTo(deleteAt, 0);
    SetLook(look);
    Times(d.deleteLine1, deleteLines_, by);
    MoveTo(insertAt, 0);
    Times(d.insertLine1, insertLines_, by);
  } else {
    *out_ += scrollRegion_.Of(top, bottom);
    cursorKnown_ = false;  // where setting a region leaves it differs
    MoveTo(up ? bottom : top, 0);
    SetLook(look);
    if (up) {
      Times(d.scrollForward, scrollForwardBy_, by);
    } else {
      Times(d.scrollReverse, scrollReverseBy_, by);
    }
    *out_ += scrollRegion_.Of(0, size_.rows - 1);
    cursorKnown_ = false;
  }
  // The shadow copy follows the rows.
  const size_t rowBytes = size_t{2} * kScreenColumns;
  if (up) {
    std::memmove(&shadow_[CellByte(top, 0)], &shadow_[CellByte(top + by, 0)],
                 rowBytes * (moving - by));
    for (int r = bottom - by + 1; r <= bottom; ++r) rowShown_[r] = erased;
  } else {
    std::memmove(&shadow_[CellByte(top + by, 0)], &shadow_[CellByte(top, 0)],
                 rowBytes * (moving - by));
    for (int r = top; r < top + by; ++r) rowShown_[r] = erased;
  }
  return true;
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

void PageWriter::LoadRow(int row) {
  const int shown = rowShown_[row];
  const bool page = ShowsPageCell(row, 0);
  for (int column = 0; column < pageColumns_; ++column) {
    const size_t at = CellByte(row, column);
    const Cell cell = page ? PageCell(page_->cells, at) : Wanted(row, column);
    rowCells_[column] = cell;
    if (shown == kRowUnknown) {
      shownCells_[column] = {blank_, default_};
      changed_[column] = 1;
    } else if (shown >= 0) {
      shownCells_[column] = {blank_, static_cast<uint16_t>(shown)};
      changed_[column] = !(cell == shownCells_[column]);
    } else if (!page || std::memcmp(&page_->cells[at], &shadow_[at], 2) == 0) {
      // The notice's row, outside the page, is drawn once and stays.
      shownCells_[column] = cell;
      changed_[column] = 0;
    } else {
      // Other bytes may look the same: 00h and 20h are both blanks, 07h and 17h both normal
      // text on the monochrome adapter.
      shownCells_[column] = PageCell(shadow_, at);
      changed_[column] = !(cell == shownCells_[column]);
    }
  }
}

void PageWriter::PutRow(int row) {
  const Description& d = description_;
  const int columns = pageColumns_;
  LoadRow(row);
  const auto changed = changed_.begin();
  const auto firstChanged = std::find(changed, changed + columns, 1);
  if (firstChanged == changed + columns) return;
  const int first = static_cast<int>(firstChanged - changed);
  int lastChanged = columns - 1;
  while (!changed_[lastChanged]) --lastChanged;
  // A row that ends in blanks the terminal can erase has them erased to its end when the row
  // shown reaches far enough past them; otherwise its changes are written. Erasing reaches
  // past the page, where it must leave the blanks that are there.
  const Cell blank = rowCells_[columns - 1];
  const bool besidePage = size_.columns > columns;
  if (d.clearToEnd.empty() || !Erasable(blank) || rowShown_[row] == kRowUnknown ||
      (besidePage && blank.look != outside_)) {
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
  // The screen's last cell is never part of a run: it is written on its own.
  const int runEnd = row == size_.rows - 1 && last == size_.columns - 1 ? last - 1 : last;
  for (int column = first; column <= last; ++column) {
    const Cell cell = rowCells_[column];
    int run = 1;
    while (column + run <= last && rowCells_[column + run] == cell) ++run;
    if (erases && Erasable(cell) && static_cast<size_t>(run) > eraseRun_) {
      MoveTo(row, column);
      SetLook(cell.look);
      *out_ += eraseCharacters_.Of(run);
      column += run - 1;
      continue;
    }
    const std::string_view glyph = cell.glyph.Bytes();
    run = std::min(run, runEnd - column + 1);
    if (run > 1 && !repeat_.Empty() && glyph.size() == 1 && glyph[0] >= ' ' &&
        glyph[0] < kRepeatable) {
      const std::string_view repeated = repeat_.Of(glyph[0], run);
      if (repeated.size() < static_cast<size_t>(run)) {
        MoveTo(row, column);
        SetLook(cell.look);
        *out_ += repeated;
        column_ = column + run;
        if (column_ >= size_.columns) cursorKnown_ = false;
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
    PutLastCell(row, column, cell);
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

void PageWriter::PutLastCell(int row, int column, const Cell& cell) {
  // Writing the last cell would wrap the cursor below the screen and scroll the page up. It
  // is written with the margin off, or one column to the left and pushed into place by
  // inserting the cell before it; with neither way it stays as it is.
  const Description& d = description_;
  std::string& out = *out_;
  if (!d.marginsOff.empty() && !d.marginsOn.empty()) {
    MoveTo(row, column);
    SetLook(cell.look);
    out += d.marginsOff;
    out += cell.glyph.Bytes();
    out += d.marginsOn;
    cursorKnown_ = false;
    return;
  }
  const bool inserts = !d.insertChar1.empty() || !insertChars_.Empty() ||
                       (!d.enterInsert.empty() && !d.leaveInsert.empty());
  if (!inserts || column == 0) return;
  const Cell before = rowCells_[column - 1];
  MoveTo(row, column - 1);
  SetLook(cell.look);
  out += cell.glyph.Bytes();
  column_ = column;
  MoveTo(row, column - 1);
  const bool mode = d.insertChar1.empty() && insertChars_.Empty();
  if (mode) {
    SetLook(before.look);
    out += d.enterInsert;
  } else {
    out += d.insertChar1.empty() ? std::string(insertChars_.Of(1)) : d.insertChar1;
    SetLook(before.look);
  }
  out += before.glyph.Bytes();
  if (mode) out += d.leaveInsert;
  column_ = column;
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
