// The terminal machine's output, as a pure function of the terminal's description: the bytes
// that bring what the terminal shows to the text page, sending only the cells that changed,
// rows that moved moved by the terminal itself, the cheapest cursor moves and only the
// attribute changes needed. It writes nothing itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/text_page.h"
#include "terminal/output/cell_table.h"
#include "terminal/output/colours.h"
#include "terminal/terminfo/description.h"

namespace vardex {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The text, in ASCII, of the notice on a terminal of this size, too small for the page; what
// does not fit on the row is cut.
using NoticeText = std::string (*)(TerminalSize size);

class PageWriter {
 public:
  // For a terminal so described, its cells drawn in depth's colours with glyphs in UTF-8 when
  // utf8, a terminal too small for the page told so in noticeFor's text (none: the notice's row
  // is blank). The first update paints the terminal whole.
  PageWriter(Description description, ColourDepth depth, bool utf8, NoticeText noticeFor = nullptr);

  // Appends to out what turns the terminal, of this size, from what the last update left into
  // page: the cells that changed, then the cursor where the page has it. A terminal smaller
  // than the page shows what fits, its last row covered by the notice; one larger shows blanks
  // beside and below it, erased once with the clear. A change of size paints the terminal
  // whole. Nothing it does grows with the terminal beyond the page.
  void Update(const TextPage& page, TerminalSize size, std::string& out);
  // What the terminal shows is not known any more (another program drew on it): the next
  // update paints it whole.
  void Forget();

  const Description& Strings() const { return description_; }

 private:
  // A cell as the terminal draws it; cells that look the same are equal.
  struct Cell {
    Glyph glyph;
    uint16_t look = 0;  // by the cell table's number
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  // A way of moving along a row, sized before its bytes are made.
  struct Way {
    enum class Kind : uint8_t {
      None,    // there is no way
      Stay,    // already there
      Column,  // hpa
      Right,   // cuf
      Rights,  // cuf1, repeated
      Cells,   // the cells between written again
      Lefts,   // cub1, repeated
    };
    Kind kind = Kind::None;
    bool returnFirst = false;  // a carriage return first, from column 0 on
    int from = 0;
    int to = 0;
    size_t size = SIZE_MAX;
    void KeepShorter(const Way& other) {
      if (other.size < size) *this = other;
    }
  };
  // What the cursor and the look are known to be: what a try of one way of sending starts
  // from and leaves.
  struct State {
    bool cursorKnown = false;
    int row = 0;
    int column = 0;
    int current = -1;
  };
  // How the terminal's rows of the page are known before the cells are sent.
  static constexpr int kRowAsShadow = -1;  // as the shadow copy has it
  static constexpr int kRowUnknown = -2;   // anything: every cell is sent
  // (A look's number: erased, all blanks in that look.)

  // A move of the rows from top to bottom by `by` rows, up where positive; the rows outside
  // stay where they are.
  struct Shift {
    int by = 0;
    int top = 0;
    int bottom = -1;
  };

  // The rows of the page that changed, each sent as the cheapest way has it.
  void SendRows();
  // Moves the rows as shift says with the scroll region (lines: by deleting and inserting
  // rows), then takes the shadow copy along: the rows that come in are erased. False where the
  // terminal has no such means.
  bool Scroll(const Shift& shift, bool lines);
  // The move of a run of rows, found from the page and what the terminal shows, that brings
  // the most rows where the page has them for the fewest it takes away from there; by 0 where
  // none gains.
  Shift BestShift() const;
  // What the terminal shows outside the page is wiped with the clear, where it has one.
  void Clear();
  // A capability for one and one with a count, n times, the cheaper way; false with neither.
  bool Times(const std::string& one, Expansions& counted, int n);
  // The bottom-right cell of a terminal that wraps at once, written without wrapping.
  void PutLastCell(int row, int column, const Cell& cell);
  State Saved() const { return {cursorKnown_, row_, column_, current_}; }
  void Restore(const State& state);
  // The page's cell, or the shadow's, whose character is at this byte.
  Cell PageCell(const std::array<uint8_t, kVideoPageBytes>& cells, size_t at) const;
  // What the cell of the terminal should show: the page's cell, the notice's, or a blank
  // beside or below the page.
  Cell Wanted(int row, int column) const;
  // Whether erasing the cell (el, ech) leaves it looking as wanted: a blank whose look shows
  // nothing but its background, where an erased cell takes that background or has none.
  bool Erasable(const Cell& cell) const;
  // Loads the row's cells as wanted and as shown, and which of them changed.
  void LoadRow(int row);
  // Sends the row's cells that changed; a row's end of blanks is erased where that is cheaper.
  void PutRow(int row);
  // Sends the cells from first to last that changed, and the unchanged ones between them that
  // cost less to write again than to move past.
  void PutRange(int row, int first, int last);
  // Sends the cells from first to last, long runs of blanks erased.
  void PutCells(int row, int first, int last);
  void Put(int row, int column, const Cell& cell);
  void MoveTo(int row, int column);
  // The cursor moved there from wherever it is, by the cheapest way.
  void Move(int row, int column);
  // The cheapest way along the row from one column to another; None where there is none.
  Way Along(int row, int from, int to);
  Way Forward(int row, int from, int to);
  void PutWay(int row, const Way& way);
  void SetLook(uint16_t look);
  // The look set, from another or from none known.
  void ChangeLook(uint16_t look);
  // Whether the terminal shows this cell of the page as the page has it.
  bool ShowsPageCell(int row, int column) const;

  Description description_;
  Expansions cursorAddress_;
  Expansions columnAddress_;
  Expansions rowAddress_;
  Expansions cursorRight_;
  Expansions eraseCharacters_;
  Expansions scrollRegion_;
  Expansions scrollForwardBy_;
  Expansions scrollReverseBy_;
  Expansions insertLines_;
  Expansions deleteLines_;
  Expansions insertChars_;
  Expansions repeat_;
  Expansions foreground_;
  Expansions background_;
  CellTable cells_;
  bool colours_;
  Glyph blank_;
  uint16_t plain_ = 0;    // blanks around the page and under the notice
  uint16_t notice_ = 0;   // the notice's look
  uint16_t default_ = 0;  // the terminal's own colours, as cells erased without bce show them
  NoticeText noticeFor_;
  std::string noticeText_;
  // The shortest run of blanks erased in the middle of a row: an erase and the move past it
  // cost about as much.
  size_t eraseRun_ = 0;
  int moveInRow_ = 0;  // what a move along a row costs, at most
  int eraseEnd_ = 0;   // how many blanks past a row's text erasing its end needs to be worth it

  std::array<uint8_t, kVideoPageBytes> shadow_{};  // the page as the terminal shows it
  bool shadowValid_ = false;
  bool drawnBefore_ = false;  // an update has been made
  // Per row of the page: kRowAsShadow, kRowUnknown, or the look of the blanks it was erased to.
  std::array<int, kScreenRows> rowShown_{};
  // The look of the blanks outside the page, -1 where they are not known to be blank.
  int outside_ = -1;
  TerminalSize size_;
  int noticeRow_ = -1;  // -1: the page fits
  int pageRows_ = 0;    // the rows and columns of the page that the terminal shows
  int pageColumns_ = 0;
  const TextPage* page_ = nullptr;
  std::string* out_ = nullptr;
  // The row being sent: its cells as wanted and as the terminal shows them before this
  // update, and whether each changed.
  std::array<Cell, kScreenColumns> rowCells_{};
  std::array<Cell, kScreenColumns> shownCells_{};
  std::array<uint8_t, kScreenColumns> changed_{};
  // The bytes of the ways of sending being weighed: the one tried, the shortest so far.
  std::string trial_;
  std::string best_;

  // Where the terminal's cursor is and what it draws with, when known.
  bool cursorKnown_ = false;
  int row_ = 0;
  int column_ = 0;
  int current_ = -1;  // the look's number, -1 when not known
};

}  // namespace vardex
