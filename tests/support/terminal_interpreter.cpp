// The test terminal: a table from each capability's expansions to what it does, and the cells.
#include "support/terminal_interpreter.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <utility>

namespace vardex {

namespace {

// The colour numbers setaf and setab are expanded for: the xterm-256 palette.
constexpr int kColourNumbers = 256;
// rep's characters: one byte each, not controls.
constexpr int kFirstRepeated = 0x20;
constexpr int kLastRepeated = 0x7E;

// Judged by the lead byte alone: C3h gives 2, and a stray continuation byte such as A9h gives 1.
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

// Expands each capability for the parameters that fit this screen and learns the resulting bytes,
// so Run needs only lookups and no parser. A 25 by 80 screen gives 2000 cursor addresses. A
// sequence with parameters outside these ranges stays unknown, and Run reports it.
TerminalInterpreter::TerminalInterpreter(const Description& description, int rows, int columns)
    : description_(description),
      rows_(rows),
      columns_(columns),
      cells_(static_cast<size_t>(rows) * columns),
      bottom_(rows - 1) {
  const Description& d = description_;
  // Where two capabilities share their bytes the terminal does one thing: \n scrolls at the
  // bottom, whether it was sent as ind or as cud1.
  Learn(d.scrollForward, Op::Index);
  // Order matters wherever strings are equal, as Learn keeps the first meaning it is given.
  for (const auto& [text, op] :
       std::initializer_list<std::pair<const std::string&, Op>>{{d.cursorRight1, Op::Right1},
                                                                {d.cursorLeft1, Op::Left1},
                                                                {d.cursorDown1, Op::Down1},
                                                                {d.carriageReturn, Op::Return},
                                                                {d.cursorHome, Op::Home},
                                                                {d.clearToEnd, Op::ClearToEnd},
                                                                {d.clearBelow, Op::ClearBelow},
                                                                {d.clearScreen, Op::Clear},
                                                                {d.exitAttributes, Op::Plain},
                                                                {d.bold, Op::Bold},
                                                                {d.reverse, Op::ReverseVideo},
                                                                {d.underline, Op::Underline},
                                                                {d.blink, Op::Blink},
                                                                {d.scrollReverse, Op::ReverseIndex},
                                                                {d.insertLine1, Op::InsertLines},
                                                                {d.deleteLine1, Op::DeleteLines},
                                                                {d.marginsOn, Op::MarginsOn},
                                                                {d.marginsOff, Op::MarginsOff},
                                                                {d.enterInsert, Op::InsertOn},
                                                                {d.leaveInsert, Op::InsertOff},
                                                                {d.insertChar1, Op::InsertChars}}) {
    // The 1 is the count for the operations that take one, such as Right1 and InsertLines; the
    // others ignore it.
    Learn(text, op, 1);
  }
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      Learn(Expand(d.cursorAddress, row, column), Op::Address, row, column);
    }
    Learn(Expand(d.rowAddress, row), Op::Row, row);
    // A region has at least two rows: with 3 rows the pairs learned are 0-1, 0-2 and 1-2.
    for (int bottom = row + 1; bottom < rows; ++bottom) {
      Learn(Expand(d.scrollRegion, row, bottom), Op::Region, row, bottom);
    }
  }
  // Row counts and column counts share this loop, hence the larger of the two as its end. Zero is
  // a valid column but not a count, so only columnAddress is expanded for it.
  for (int n = 0; n <= std::max(rows, columns); ++n) {
    if (n < columns) Learn(Expand(d.columnAddress, n), Op::Column, n);
    if (n == 0) continue;
    Learn(Expand(d.cursorRight, n), Op::Right, n);
    Learn(Expand(d.eraseCharacters, n), Op::EraseCharacters, n);
    Learn(Expand(d.insertChars, n), Op::InsertChars, n);
    Learn(Expand(d.scrollForwardBy, n), Op::IndexBy, n);
    Learn(Expand(d.scrollReverseBy, n), Op::ReverseIndexBy, n);
    Learn(Expand(d.insertLines, n), Op::InsertLines, n);
    Learn(Expand(d.deleteLines, n), Op::DeleteLines, n);
    // Repeats go up to one full row: 95 characters by 80 counts on an 80-column screen.
    for (int c = kFirstRepeated; c <= kLastRepeated && n <= columns; ++c) {
      Learn(Expand(d.repeatCharacter, c, n), Op::Repeat, c, n);
    }
  }
  for (int colour = 0; colour < kColourNumbers; ++colour) {
    Learn(Expand(d.foreground, colour), Op::Foreground, colour);
    Learn(Expand(d.background, colour), Op::Background, colour);
  }
}

void TerminalInterpreter::Learn(const std::string& bytes, Op op, int first, int second) {
  // An empty string has no first byte to index below.
  if (bytes.empty()) return;
  // The first meaning stays, which is what keeps \n as Index when cursorDown1 is \n too.
  if (known_.contains(bytes)) return;
  keys_.push_back(bytes);
  // Entered from the copy in keys_, because bytes is often a temporary expansion that ends with
  // the call.
  known_.emplace(keys_.back(), Action{op, first, second});
  longest_ = std::max(longest_, bytes.size());
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
  // These two tables let Run rule out most text without a lookup. A longer string is marked by its
  // first two bytes: ESC [ sets entry 1B5Bh.
  if (bytes.size() == 1) {
    singles_[byte(0)] = true;
  } else {
    pairs_[size_t{byte(0)} << 8 | byte(1)] = true;
  }
}

// Takes the longest known string at each position, or else prints one character. A sequence must
// be whole within one call, as no partial bytes are carried over. On failure it stops there, with
// everything before already applied to the screen.
bool TerminalInterpreter::Run(std::string_view bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    bool found = false;
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const bool pair = at + 1 < bytes.size() &&
                      pairs_[size_t{lead} << 8 | static_cast<unsigned char>(bytes[at + 1])];
    // A known pair may begin a string of any learned length, down to one byte; otherwise only a
    // one-byte string can match. Plain text usually gets 0 and skips the search.
    const size_t longest = pair ? std::min(longest_, bytes.size() - at) : singles_[lead] ? 1 : 0;
    // Longest first, so that a string which begins with another known one is not cut short.
    for (size_t length = longest; length > 0; --length) {
      const auto known = known_.find(bytes.substr(at, length));
      if (known == known_.end()) continue;
      Do(known->second);
      // Do has no result of its own and reports through error_; the offset added is where the
      // sequence starts.
      if (!error_.empty()) {
        error_ += " at byte " + std::to_string(at);
        return false;
      }
      at += length;
      found = true;
      break;
    }
    if (found) continue;
    // A control that begins no known string is an error rather than a glyph, so output the
    // description does not account for fails the run.
    if (lead < 0x20 || lead == 0x7F) {
      char where[64];
      std::snprintf(where, sizeof where, "unknown control %02X at byte %zu: ", lead, at);
      error_ = where + std::string(bytes.substr(at, 16));
      return false;
    }
    // A character cut off by the end of the input is printed with the bytes there are.
    const size_t length = std::min(Utf8Length(lead), bytes.size() - at);
    Print(std::string(bytes.substr(at, length)));
    at += length;
  }
  return true;
}

// Of the pen only the background carries over, and only with eraseInColour; bold, underline and
// the rest never do.
ScreenCell TerminalInterpreter::Erased() const {
  ScreenCell cell;
  if (description_.eraseInColour) cell.background = pen_.background;
  return cell;
}

// The end is exclusive and both ends are clamped to the row: erasing 10 cells from column 75 of 80
// clears 75 to 79.
void TerminalInterpreter::EraseCells(int row, int from, int to) {
  for (int column = std::max(from, 0); column < std::min(to, columns_); ++column) {
    cells_[static_cast<size_t>(row) * columns_ + column] = Erased();
  }
}

// Moves rows from to to, both included, up for a positive count and down for a negative one. With
// rows 2 to 5 and count 1, rows 3 to 5 go to 2 to 4 and row 5 is erased; with -2, rows 2 and 3 go
// to 4 and 5.
void TerminalInterpreter::Shift(int from, int to, int count) {
  const auto rowAt = [&](int row) {
    return cells_.begin() + static_cast<std::ptrdiff_t>(row) * columns_;
  };
  const int span = to - from + 1;
  // A count beyond the span copies nothing and erases every row of it.
  const int by = std::min(std::abs(count), span);
  if (count > 0) {
    std::copy(rowAt(from + by), rowAt(to + 1), rowAt(from));
    for (int row = to - by + 1; row <= to; ++row) EraseCells(row, 0, columns_);
  } else {
    // Copied from the end, because the target overlaps the source further down.
    std::copy_backward(rowAt(from), rowAt(to + 1 - by), rowAt(to + 1));
    for (int row = from; row < from + by; ++row) EraseCells(row, 0, columns_);
  }
}

// Scrolls only at the region's bottom. On the screen's last row, below a region, the cursor stays
// where it is. The column is left alone.
void TerminalInterpreter::LineFeed() {
  if (row_ == bottom_) {
    Shift(top_, bottom_, 1);
  } else if (row_ < rows_ - 1) {
    ++row_;
  }
}

void TerminalInterpreter::Print(const std::string& glyph) {
  // The wrap put off by the last glyph happens now, before this one is placed.
  if (wrapPending_) {
    wrapPending_ = false;
    column_ = 0;
    LineFeed();
  }
  ScreenCell* row = &cells_[static_cast<size_t>(row_) * columns_];
  // In insert mode the rest of the row moves right by one and its last cell is lost.
  if (insert_) std::copy_backward(row + column_, row + columns_ - 1, row + columns_);
  row[column_] = pen_;
  row[column_].glyph = glyph;
  if (column_ < columns_ - 1) {
    ++column_;
  } else if (margins_ && description_.autoMargins) {
    // With newlineGlitch the cursor waits in the last column: on 80 columns the 80th glyph leaves
    // it at 79, and the 81st starts the next row. Without it the wrap comes at once, scrolling if
    // need be. With margins off the cursor stays, and the next glyph overwrites the last cell.
    if (description_.newlineGlitch) {
      wrapPending_ = true;
    } else {
      column_ = 0;
      LineFeed();
    }
  }
}

// The operations refused in standout without moveInStandout. Index and ReverseIndex count as moves
// although they may scroll.
bool TerminalInterpreter::Moves(Op op) {
  switch (op) {
    case Op::Address:
    case Op::Column:
    case Op::Row:
    case Op::Right:
    case Op::Right1:
    case Op::Left1:
    case Op::Down1:
    case Op::Return:
    case Op::Home:
    case Op::Index:
    case Op::ReverseIndex:
      return true;
    default:
      return false;
  }
}

void TerminalInterpreter::Do(const Action& action) {
  // A row, column, count, colour or character code, depending on the operation.
  const int n = action.first;
  // Looks and modes leave a pending wrap as it is; everything else ends it.
  switch (action.op) {
    case Op::Plain:
      pen_ = ScreenCell();
      return;
    case Op::Bold:
      pen_.bold = true;
      return;
    case Op::ReverseVideo:
      pen_.reverse = true;
      return;
    case Op::Underline:
      pen_.underline = true;
      return;
    case Op::Blink:
      pen_.blink = true;
      return;
    case Op::Foreground:
      pen_.foreground = n;
      return;
    case Op::Background:
      pen_.background = n;
      return;
    case Op::MarginsOn:
      margins_ = true;
      return;
    case Op::MarginsOff:
      margins_ = false;
      return;
    case Op::InsertOn:
      insert_ = true;
      return;
    case Op::InsertOff:
      insert_ = false;
      return;
    case Op::Repeat:
      // Goes through Print, so a pending wrap, insert mode and the margins act as for typed text;
      // it must therefore return before the wrap is cancelled below.
      for (int i = 0; i < action.second; ++i) Print(std::string(1, static_cast<char>(n)));
      return;
    default:
      break;
  }
  wrapPending_ = false;
  // Without msgr a move may draw in the renditions in force, or garble them: never asked of it.
  const bool standout = pen_.bold || pen_.underline || pen_.reverse || pen_.blink;
  // Colours alone do not count as standout.
  if (!description_.moveInStandout && standout && Moves(action.op)) {
    error_ = "a move in standout on a terminal without msgr";
    return;
  }
  switch (action.op) {
    case Op::Address:
      // Needs no clamping: only addresses on the screen were learned.
      row_ = n;
      column_ = action.second;
      return;
    case Op::Column:
      column_ = n;
      return;
    case Op::Row:
      row_ = n;
      return;
    case Op::Right:
    case Op::Right1:
      column_ = std::min(column_ + n, columns_ - 1);
      return;
    case Op::Left1:
      column_ = std::max(column_ - 1, 0);
      return;
    case Op::Down1:
      // A move down stops at the region's bottom.
      if (row_ != bottom_ && row_ < rows_ - 1) ++row_;
      return;
    case Op::Return:
      column_ = 0;
      return;
    case Op::Home:
      row_ = column_ = 0;
      return;
    case Op::ClearToEnd:
      EraseCells(row_, column_, columns_);
      return;
    case Op::ClearBelow:
      EraseCells(row_, column_, columns_);
      for (int row = row_ + 1; row < rows_; ++row) EraseCells(row, 0, columns_);
      return;
    case Op::Clear:
      for (int row = 0; row < rows_; ++row) EraseCells(row, 0, columns_);
      row_ = column_ = 0;
      return;
    case Op::EraseCharacters:
      // The cursor stays, and EraseCells cuts a count that runs past the row.
      EraseCells(row_, column_, column_ + n);
      return;
    case Op::Region:
      // Both rows belong to the region, and setting it sends the cursor home.
      top_ = n;
      bottom_ = action.second;
      row_ = column_ = 0;
      return;
    case Op::Index:
      LineFeed();
      return;
    case Op::ReverseIndex:
      // At the region's top the region scrolls down; elsewhere the cursor moves up, stopping at
      // row 0.
      if (row_ == top_) {
        Shift(top_, bottom_, -1);
      } else if (row_ > 0) {
        --row_;
      }
      return;
    case Op::IndexBy:
      // Scrolls the region wherever the cursor is, without moving it.
      Shift(top_, bottom_, n);
      return;
    case Op::ReverseIndexBy:
      Shift(top_, bottom_, -n);
      return;
    case Op::InsertLines:
      // Only the rows from the cursor to the region's bottom move. Outside the region none do, but
      // the column still becomes 0.
      if (row_ >= top_ && row_ <= bottom_) Shift(row_, bottom_, -n);
      column_ = 0;
      return;
    case Op::DeleteLines:
      if (row_ >= top_ && row_ <= bottom_) Shift(row_, bottom_, n);
      column_ = 0;
      return;
    case Op::InsertChars: {
      ScreenCell* row = &cells_[static_cast<size_t>(row_) * columns_];
      // With 80 columns, inserting 3 at column 70 moves cells 70 to 76 to 73 to 79 and erases 70
      // to 72.
      const int by = std::min(n, columns_ - column_);
      std::copy_backward(row + column_, row + columns_ - by, row + columns_);
      EraseCells(row_, column_, column_ + by);
      return;
    }
    default:
      return;
  }
}

}  // namespace vardex
