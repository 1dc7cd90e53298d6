// The display's ncurses side: opening the controlling terminal, sending the cells that changed,
// reading keys, and giving the terminal back in its own modes on every way out, signals too.
#include "platform/terminal_pc_display.h"

#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/cp437.h"
#include "platform/terminal_key_reader.h"

namespace vardex {

namespace {

// Long enough for the rest of a sequence over a slow link, short enough that a lone Esc
// arrives at once.
constexpr int kEscapeDelayMs = 25;

// What the terminal needs to be given back from a signal handler, where ncurses cannot run:
// the tty's modes from before ncurses changed them, and the terminal's own strings that leave
// the alternate screen and show the cursor again.
struct SavedTerminal {
  int fd = -1;
  termios modes{};
  char restore[512]{};
  size_t restoreLength = 0;
};
SavedTerminal gSaved;
volatile sig_atomic_t gScreenUp = 0;

constexpr std::array<int, 4> kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
static_assert(kEndingSignals.size() == 4);
std::array<struct sigaction, 4> gPreviousActions{};

void GiveBackAndReraise(int signalNumber) {
  if (gScreenUp) {
    const ssize_t written = ::write(gSaved.fd, gSaved.restore, gSaved.restoreLength);
    static_cast<void>(written);
    ::tcsetattr(gSaved.fd, TCSANOW, &gSaved.modes);
  }
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = GiveBackAndReraise;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], &action, &gPreviousActions[i]);
    // A signal the program was started to ignore stays ignored.
    if (gPreviousActions[i].sa_handler == SIG_IGN) {
      ::sigaction(kEndingSignals[i], &gPreviousActions[i], nullptr);
    }
  }
}

void RemoveSignalHandlers() {
  for (size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], &gPreviousActions[i], nullptr);
  }
}

// Terminal strings may carry padding ("$<5>"), a delay that a terminal emulator does not
// need; it is left out.
void AppendRestoreString(const char* capability) {
  const char* text = tigetstr(capability);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<' && std::strchr(p, '>') != nullptr) {
      p = std::strchr(p, '>');
      continue;
    }
    if (gSaved.restoreLength < sizeof gSaved.restore) gSaved.restore[gSaved.restoreLength++] = *p;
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
  std::setlocale(LC_ALL, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) NoTerminal("no terminal to show the file on (/dev/tty cannot be opened)");
  if (::tcgetattr(fd, &gSaved.modes) != 0) {
    ::close(fd);
    NoTerminal("no terminal to show the file on (/dev/tty is not a terminal)");
  }
  tty_ = ::fdopen(fd, "r+");
  InstallSignalHandlers();
  use_extended_names(TRUE);
  screen_ = newterm(nullptr, tty_, tty_);
  if (screen_ == nullptr) {
    RemoveSignalHandlers();
    std::fclose(tty_);
    NoTerminal("the terminal type in TERM is not known");
  }
  // A terminal that cannot place the cursor (dumb, a printing terminal) cannot show the page.
  const char* cursorAddress = tigetstr("cup");
  if (cursorAddress == nullptr || cursorAddress == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(screen_);
    RemoveSignalHandlers();
    std::fclose(tty_);
    NoTerminal("the terminal type in TERM cannot place the cursor");
  }
  raw();
  noecho();
  curs_set(1);
  if (!NoColorRequested() && has_colors()) {
    start_color();
    depth_ = DepthForColours(COLORS, false);
  }
  keys_ = std::make_unique<TerminalKeyReader>(screen_, kEscapeDelayMs);
  for (int code = 0; code < 256; ++code) {
    const auto glyph = static_cast<wchar_t>(Cp437Glyph(static_cast<uint8_t>(code)));
    // A glyph the locale cannot show in one column would shift the rest of the row.
    glyphs_[code] = utf8 && ::wcwidth(glyph) == 1
                        ? glyph
                        : static_cast<wchar_t>(Cp437Ascii(static_cast<uint8_t>(code)));
  }
  gSaved.fd = fd;
  gSaved.restoreLength = 0;
  for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    AppendRestoreString(capability);
  }
  gScreenUp = 1;
}

TerminalPc::Display::~Display() {
  gScreenUp = 0;
  curs_set(1);
  endwin();
  delscreen(screen_);
  RemoveSignalHandlers();
  std::fclose(tty_);
}

void TerminalPc::Display::Update() {
  const int rows = std::min(LINES, kScreenRows);
  const int columns = std::min(COLS, kScreenColumns);
  for (int cell = 0; cell < kScreenCells; ++cell) {
    const uint8_t character = page_.cells[CellByte(cell)];
    const uint8_t attribute = page_.cells[CellByte(cell) + 1];
    if (shadowValid_ && shadow_[CellByte(cell)] == character &&
        shadow_[CellByte(cell) + 1] == attribute) {
      continue;
    }
    shadow_[CellByte(cell)] = character;
    shadow_[CellByte(cell) + 1] = attribute;
    const int row = cell / kScreenColumns;
    const int column = cell % kScreenColumns;
    if (row < rows && column < columns) Paint(row, column, character, attribute);
  }
  shadowValid_ = true;
  wmove(stdscr, std::clamp(page_.cursorRow, 0, std::max(rows - 1, 0)),
        std::clamp(page_.cursorColumn, 0, std::max(columns - 1, 0)));
  wrefresh(stdscr);
}

void TerminalPc::Display::Paint(int row, int column, uint8_t character, uint8_t attribute) {
  const CellLook look = LookFor(attribute, depth_);
  attr_t renditions = A_NORMAL;
  if (look.bold) renditions |= A_BOLD;
  if (look.underline) renditions |= A_UNDERLINE;
  if (look.reverse) renditions |= A_REVERSE;
  if (look.blink) renditions |= A_BLINK;
  wchar_t text[2] = {glyphs_[character], L'\0'};
  if (look.invisible) {
    text[0] = L' ';
    renditions = A_NORMAL;
  }
  const short pair =
      depth_ == ColourDepth::Monochrome ? 0 : PairFor(look.foreground, look.background);
  cchar_t cell;
  setcchar(&cell, text, renditions, pair, nullptr);
  // The bottom-right cell cannot move the cursor on; ncurses still draws it and says ERR.
  mvwadd_wch(stdscr, row, column, &cell);
}

short TerminalPc::Display::PairFor(int foreground, int background) {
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

std::optional<KeyStroke> TerminalPc::Display::NextKey(bool wait) {
  for (;;) {
    const KeyRead read = keys_->Read(wait);
    switch (read.kind) {
      case KeyReadKind::Key:
        return read.key;
      case KeyReadKind::Resized:
        shadowValid_ = false;
        wclear(stdscr);
        Update();
        continue;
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
