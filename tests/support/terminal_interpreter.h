// A terminal for tests, driven by a description's own strings: it knows a byte sequence only as
// the expansion of a capability the page writer may send, and does to its cells what a terminal
// with those flags (am, xenl, bce) does; without msgr, a move in standout is an error. What it
// shows after an update is compared with the page.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "terminal/terminfo/description.h"

namespace vardex {

struct ScreenCell {
  std::string glyph = " ";
  int foreground = -1;  // -1: the terminal's own colour
  int background = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

class TerminalInterpreter {
 public:
  // A screen of blanks in the terminal's own colours, the cursor at the top left.
  TerminalInterpreter(const Description& description, int rows, int columns);

  // Does what the bytes say; false, with Error() saying where, at bytes that are neither text
  // nor a capability's expansion.
  bool Run(std::string_view bytes);
  const std::string& Error() const { return error_; }

  const ScreenCell& At(int row, int column) const {
    return cells_[static_cast<size_t>(row) * columns_ + column];
  }
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  // The scroll region's top and bottom rows.
  std::pair<int, int> Region() const { return {top_, bottom_}; }

 private:
  enum class Op {
    Address,
    Column,
    Row,
    Right,
    Right1,
    Left1,
    Down1,
    Return,
    Home,
    ClearToEnd,
    ClearBelow,
    Clear,
    EraseCharacters,
    Plain,
    Bold,
    ReverseVideo,
    Underline,
    Blink,
    Foreground,
    Background,
    Region,
    Index,
    ReverseIndex,
    IndexBy,
    ReverseIndexBy,
    InsertLines,
    DeleteLines,
    Repeat,
    MarginsOn,
    MarginsOff,
    InsertOn,
    InsertOff,
    InsertChars,
  };
  struct Action {
    Op op;
    int first = 0;
    int second = 0;
  };
  // Makes the expansion known unless another capability's already is: the first one added
  // is what the terminal does.
  void Learn(const std::string& bytes, Op op, int first = 0, int second = 0);
  // Whether the action moves the cursor, as msgr speaks of moves.
  static bool Moves(Op op);
  // Does the action; a move in standout without msgr is an error instead.
  void Do(const Action& action);
  void Print(const std::string& glyph);
  void LineFeed();
  ScreenCell Erased() const;
  void EraseCells(int row, int from, int to);  // [from, to)
  // Moves the rows from..to of the screen by count, up where positive, erasing what comes in.
  void Shift(int from, int to, int count);

  Description description_;
  int rows_;
  int columns_;
  std::vector<ScreenCell> cells_;
  std::deque<std::string> keys_;  // the bytes the table's views point into
  std::unordered_map<std::string_view, Action> known_;
  size_t longest_ = 0;
  // Which first two bytes, and which single bytes, the known expansions have: most text starts
  // none, and is not looked up.
  std::vector<bool> pairs_ = std::vector<bool>(size_t{1} << 16);
  std::vector<bool> singles_ = std::vector<bool>(size_t{1} << 8);
  ScreenCell pen_;  // the look that text and erasing take
  int row_ = 0;
  int column_ = 0;
  bool wrapPending_ = false;  // xenl: at the last column, waiting for the next character
  bool margins_ = true;
  bool insert_ = false;
  int top_ = 0;
  int bottom_ = 0;
  std::string error_;
};

}  // namespace vardex
