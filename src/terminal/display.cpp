// The display's ncurses side: opening the controlling terminal, sending the cells that changed,
// reading keys, and giving the terminal back in its own modes on every way out (the endings
// that bypass this clean-up are caught by terminal_signals).
#include "terminal/display.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal/cell_table.h"
#include "terminal/key_reader.h"
#include "terminal/signals.h"

namespace vardex {

namespace {

// Long enough for the rest of a sequence over a slow link, short enough that a lone Esc
// arrives at once.
constexpr int kEscapeDelayMs = 25;

// Terminal strings may carry padding ("$<5>"), a delay that a terminal emulator does not
// need; it is left out.
void AppendRestoreString(std::string& restore, const char* capability) {
  const char* text = tigetstr(capability);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<' && std::strchr(p, '>') != nullptr) {
      p = std::strchr(p, '>');
      continue;
    }
    restore += *p;
  }
}

bool NoColorRequested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && value[0] != '\0';
}

}  // namespace

[[noreturn]] void NoTerminal(const char* reason) {
  std::fprintf(stderr, "vardex: %s\n", reason);
  std::exit(1);
}

TerminalPc::Display::Display(const TextPage& page) : page_(page) {
  // Only the character set matters (the glyphs, ncurses): the texts and numbers the program
  // shows are its own, in any locale.
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) NoTerminal("no terminal to show the file on (/dev/tty cannot be opened)");
  termios modes{};
  if (::tcgetattr(fd, &modes) != 0) {
    ::close(fd);
    NoTerminal("no terminal to show the file on (/dev/tty is not a terminal)");
  }
  tty_ = ::fdopen(fd, "r+");
  if (tty_ == nullptr) {
    const std::string reason =
        std::string("no terminal to show the file on (/dev/tty cannot be opened as a stream: ") +
        std::strerror(errno) + ")";
    ::close(fd);
    NoTerminal(reason.c_str());
  }
  // Before newterm, which leaves a signal that has a handler to it.
  CatchEndings();
  CatchStops();
  use_extended_names(TRUE);
  screen_ = newterm(nullptr, tty_, tty_);
  if (screen_ == nullptr) {
    StopCatchingEndings();
    std::fclose(tty_);
    NoTerminal("the terminal type in TERM is not known");
  }
  // A terminal that cannot place the cursor (dumb, a printing terminal) cannot show the page.
  const char* cursorAddress = tigetstr("cup");
  if (cursorAddress == nullptr || cursorAddress == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(screen_);
    StopCatchingEndings();
    std::fclose(tty_);
    NoTerminal("the terminal type in TERM cannot place the cursor");
  }
  // ncurses writes at every cursor move until its screen has once been given back; given back
  // now, the first update takes it again and every update goes out in one write. The modes
  // below are set at once, so the terminal is back in them before anything is typed.
  endwin();
  raw();
  noecho();
  curs_set(1);
  // The viewer takes the keys typed meanwhile after each update, so an update is never cut
  // short for them.
  typeahead(-1);
  if (!NoColorRequested() && has_colors()) {
    start_color();
    depth_ = DepthForColours(COLORS, false);
  }
  // The reader reads the keys itself; of ncurses' key settings there stay the keypad's transmit
  // mode (smkx) and nonl, under which ncurses has always made its cursor moves.
  keypad(stdscr, TRUE);
  nonl();
  keys_ = std::make_unique<TerminalKeyReader>(fd, kEscapeDelayMs);
  cells_ = std::make_unique<TerminalCellTable>(depth_, utf8);
  std::string restore;
  for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    AppendRestoreString(restore, capability);
  }
  GiveBackOnEnding(fd, modes, restore);
  std::string resume;
  for (const char* capability : {"smcup", "smkx"}) AppendRestoreString(resume, capability);
  TakeBackOnContinue(resume);
}

TerminalPc::Display::~Display() {
  curs_set(1);
  endwin();
  delscreen(screen_);
  StopCatchingEndings();
  std::fclose(tty_);
}

void TerminalPc::Display::Update() {
  const int rows = std::min(LINES, kScreenRows);
  const int columns = std::min(COLS, kScreenColumns);
  // A terminal too small for the page shows what fits, its last row covered by a notice. The
  // shadow keeps the page's cells under it: every change of size repaints the page whole.
  std::optional<int> noticeRow;
  if ((LINES < kScreenRows || COLS < kScreenColumns) && rows > 0) noticeRow = rows - 1;
  for (int row = 0; row < kScreenRows; ++row) {
    PaintChanges(row, row < rows && row != noticeRow ? columns : 0);
  }
  shadowValid_ = true;
  if (noticeRow) ShowSizeNotice(*noticeRow, columns);
  wmove(stdscr, std::clamp(page_.cursorRow, 0, std::max(rows - 1, 0)),
        std::clamp(page_.cursorColumn, 0, std::max(columns - 1, 0)));
  wrefresh(stdscr);
}

void TerminalPc::Display::PaintChanges(int row, int columns) {
  std::array<cchar_t, kScreenColumns> run;
  int runStart = 0;
  int runLength = 0;
  const auto paintRun = [&] {
    if (runLength > 0) mvwadd_wchnstr(stdscr, row, runStart, run.data(), runLength);
    runLength = 0;
  };
  for (int column = 0; column < kScreenColumns; ++column) {
    const size_t at = CellByte(row, column);
    const uint8_t character = page_.cells[at];
    const uint8_t attribute = page_.cells[at + 1];
    const bool changed = !shadowValid_ || shadow_[at] != character || shadow_[at + 1] != attribute;
    shadow_[at] = character;
    shadow_[at + 1] = attribute;
    if (changed && column < columns) {
      if (runLength == 0) runStart = column;
      run[runLength++] = cells_->Cell(character, attribute);
    } else {
      paintRun();
    }
  }
  paintRun();
}

void TerminalPc::Display::ShowSizeNotice(int row, int columns) {
  char text[kScreenColumns + 1];
  std::snprintf(text, sizeof text, "Terminal is %dx%d; vardex needs %dx%d", COLS, LINES,
                kScreenColumns, kScreenRows);
  const size_t length = std::strlen(text);
  for (int column = 0; column < columns; ++column) {
    const wchar_t glyph[2] = {
        static_cast<size_t>(column) < length ? static_cast<wchar_t>(text[column]) : L' ', L'\0'};
    cchar_t cell;
    setcchar(&cell, glyph, A_REVERSE, 0, nullptr);
    mvwadd_wch(stdscr, row, column, &cell);
  }
}

std::optional<KeyStroke> TerminalPc::Display::NextKey(bool wait) {
  for (;;) {
    const KeyRead read = keys_->Read(wait);
    switch (read.kind) {
      case KeyReadKind::Key:
        return read.key;
      case KeyReadKind::Resized: {
        // The reader took SIGWINCH from ncurses, which learns the new size here.
        winsize size{};
        if (::ioctl(::fileno(tty_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
          resize_term(size.ws_row, size.ws_col);
        }
        shadowValid_ = false;
        wclear(stdscr);
        Update();
        continue;
      }
      case KeyReadKind::NoKey:
      case KeyReadKind::Gone:
        return std::nullopt;
    }
  }
}

void TerminalPc::Display::Bell() {
  beep();
}

}  // namespace vardex
