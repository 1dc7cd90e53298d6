// The terminal machine: DOS calls on POSIX, the BIOS data area and memory as byte arrays, and
// the text page and keyboard on the controlling terminal through ncursesw.
#include "platform/terminal_pc.h"

#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/cp437.h"
#include "platform/terminal_colours.h"
#include "platform/terminal_keys.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace vardex {

namespace {

constexpr uint16_t kPspSegment = 0x0800;
constexpr uint16_t kFirstBlockSegment = 0x1000;
// Conventional memory from the first block up to the video area at A000h.
constexpr uint16_t kFreeParagraphs = 0xA000 - kFirstBlockSegment;
constexpr uint8_t kTailMax = 127;

// The type-ahead ring of the BIOS data area: 16 words, one always left free.
constexpr uint16_t NextRingSlot(uint16_t offset) {
  return offset + 2 == kBdaTypeAheadEnd ? kBdaTypeAheadStart : static_cast<uint16_t>(offset + 2);
}
constexpr uint8_t kInsScan = 0x52;
constexpr wint_t kEscape = 0x1B;

constexpr uint8_t kSpeakerOn = 0x03;     // timer 2 gate and speaker data
constexpr uint8_t kRetraceReady = 0x09;  // display enable off and vertical retrace
constexpr uint8_t kTeletypeAttribute = 0x07;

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

// The key code that an extended capability (kHOM5, kEND5) is bound to, or 0.
int ExtendedKeyCode(const char* capability) {
  const char* text = tigetstr(capability);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return 0;
  return std::max(key_defined(text), 0);
}

// A key code nothing is bound to yet (other than taken), for a key the terminal description
// has no code for.
int UnboundKeyCode(int taken) {
  for (int code = KEY_MAX + 1;; ++code) {
    if (code == taken) continue;
    char* bound = keybound(code, 0);
    if (bound == nullptr) return code;
    std::free(bound);
  }
}

bool NoColorRequested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && value[0] != '\0';
}

[[noreturn]] void NoTerminal(const char* reason) {
  std::fprintf(stderr, "vardex: %s\n", reason);
  std::exit(1);
}

}  // namespace

// The controlling terminal under ncurses: the page is shown by sending only the cells that
// changed since the last update, and keys come back as PC keystrokes.
class TerminalPc::Display {
 public:
  explicit Display(const TextPage& page);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  ColourDepth Depth() const { return depth_; }
  void Update();
  // The next key; without waiting, nullopt when none is pending. Waiting, nullopt means the
  // terminal has gone away.
  std::optional<KeyStroke> NextKey(bool wait);
  void Bell();

 private:
  void Paint(int row, int column, uint8_t character, uint8_t attribute);
  short PairFor(int foreground, int background);

  const TextPage& page_;
  FILE* tty_ = nullptr;
  SCREEN* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::Monochrome;
  ExtendedKeyCodes extended_;
  std::array<wchar_t, 256> glyphs_{};
  std::array<uint8_t, kVideoPageBytes> shadow_{};
  bool shadowValid_ = false;
  std::map<int, short> pairs_;  // foreground * 256 + background -> colour pair
};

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
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  curs_set(1);
  if (!NoColorRequested() && has_colors()) {
    start_color();
    depth_ = DepthForColours(COLORS, false);
  }
  extended_ = {ExtendedKeyCode("kHOM5"), ExtendedKeyCode("kEND5")};
  // A description without them still gets codes for the sequences terminals send for them.
  if (extended_.ctrlHome == 0) extended_.ctrlHome = UnboundKeyCode(extended_.ctrlEnd);
  if (extended_.ctrlEnd == 0) extended_.ctrlEnd = UnboundKeyCode(extended_.ctrlHome);
  for (const KeySequence& key : CommonKeySequences(extended_)) {
    if (key_defined(key.sequence.c_str()) == 0) define_key(key.sequence.c_str(), key.code);
  }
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
  nodelay(stdscr, wait ? FALSE : TRUE);
  for (;;) {
    wint_t value = 0;
    const int kind = wget_wch(stdscr, &value);
    if (kind == ERR) {
      if (wait && errno == EINTR) continue;
      return std::nullopt;
    }
    if (kind == KEY_CODE_YES && value == KEY_RESIZE) {
      shadowValid_ = false;
      wclear(stdscr);
      Update();
      continue;
    }
    if (kind == OK && value == kEscape) {
      // Alt with a character key comes as Esc and the character at once; a lone Esc, or one
      // before a key code, stays Esc.
      nodelay(stdscr, TRUE);
      wint_t next = 0;
      const int nextKind = wget_wch(stdscr, &next);
      nodelay(stdscr, wait ? FALSE : TRUE);
      if (nextKind == OK) return PcAltKeyFor(static_cast<uint32_t>(next));
      if (nextKind == KEY_CODE_YES) ungetch(static_cast<int>(next));
    }
    return PcKeyFor({kind == KEY_CODE_YES, static_cast<uint32_t>(value)}, extended_);
  }
}

void TerminalPc::Display::Bell() {
  beep();
}

TerminalPc::TerminalPc(const std::vector<std::string>& arguments)
    : nextSegment_(kFirstBlockSegment),
      freeParagraphs_(kFreeParagraphs),
      transferArea_(psp_.data() + kPspTailLength) {
  // DOS passes what follows the program name, the blank after the name included.
  std::string tail;
  for (const std::string& argument : arguments) tail += ' ' + argument;
  if (tail.size() > kTailMax) tail.resize(kTailMax);
  psp_[kPspTailLength] = static_cast<uint8_t>(tail.size());
  std::memcpy(psp_.data() + kPspTailText, tail.data(), tail.size());
  psp_[kPspTailText + tail.size()] = '\r';
  SetBdaWord(kBdaTypeAheadHead, kBdaTypeAheadStart);
  SetBdaWord(kBdaTypeAheadTail, kBdaTypeAheadStart);
}

TerminalPc::~TerminalPc() {
  CloseScreen();
}

TerminalPc::Display& TerminalPc::Screen() {
  if (!display_) {
    display_ = std::make_unique<Display>(page_);
    videoMode_ = display_->Depth() == ColourDepth::Monochrome ? 7 : 3;
  }
  return *display_;
}

void TerminalPc::CloseScreen() {
  if (display_) {
    display_->Update();
    display_.reset();
  }
  if (!heldOutput_.empty()) {
    std::fwrite(heldOutput_.data(), 1, heldOutput_.size(), stdout);
    std::fflush(stdout);
    heldOutput_.clear();
  }
}

// --- DOS ---

void TerminalPc::DosGetVersion(uint8_t& major, uint8_t& minor) {
  major = 3;
  minor = 30;
}

void TerminalPc::DosPrintString(const char* text) {
  const size_t length = std::strcspn(text, "$");
  if (!display_) {
    std::fwrite(text, 1, length, stdout);
    std::fflush(stdout);
    return;
  }
  // On the viewer's screen now, and on the normal screen once the terminal is given back.
  for (size_t i = 0; i < length; ++i) Teletype(static_cast<uint8_t>(text[i]));
  heldOutput_.append(text, length);
}

void TerminalPc::DosSetTransferArea(uint8_t* area) {
  transferArea_ = area;
}

// Hidden and system attributes have no meaning here, so the mask selects nothing further.
DosResult TerminalPc::DosFindFirst(const char* name, uint8_t /*attributeMask*/) {
  return files_.FindFirst(name, transferArea_);
}

DosResult TerminalPc::DosOpen(const char* name, uint8_t access) {
  return files_.Open(name, access);
}

DosResult TerminalPc::DosRead(uint16_t handle, uint8_t* buffer, uint16_t count) {
  return files_.Read(handle, buffer, count);
}

DosResult TerminalPc::DosClose(uint16_t handle) {
  return files_.Close(handle);
}

DosResult TerminalPc::DosSetBlock(uint16_t segment, uint16_t /*paragraphs*/) {
  // The program's own block has the room it asks for; allocated blocks keep their size.
  if (segment == kPspSegment) return {};
  return {kDosInvalidBlock, 0};
}

DosResult TerminalPc::DosAllocate(uint16_t paragraphs) {
  if (paragraphs > freeParagraphs_) return {kDosInsufficientMemory, freeParagraphs_};
  const uint16_t segment = nextSegment_;
  blocks_[segment].resize(size_t{paragraphs} * 16);
  // Even an empty block gets a segment of its own.
  nextSegment_ = static_cast<uint16_t>(nextSegment_ + std::max<uint16_t>(paragraphs, 1));
  freeParagraphs_ = static_cast<uint16_t>(freeParagraphs_ - paragraphs);
  return {0, segment};
}

uint8_t TerminalPc::DosConsoleInput() {
  if (consoleScan_) {
    const uint8_t scan = *consoleScan_;
    consoleScan_.reset();
    return scan;
  }
  const KeyStroke key = BiosReadKey();
  if (key.character == 0) consoleScan_ = key.scan;
  return key.character;
}

void TerminalPc::DosTerminate(uint8_t status) {
  exitStatus_ = status;
  CloseScreen();
}

// --- Memory ---

uint16_t TerminalPc::PspSegment() {
  return kPspSegment;
}

std::span<uint8_t> TerminalPc::Memory(uint16_t segment) {
  if (segment == kPspSegment) return psp_;
  if (segment == kBiosDataSegment) return biosData_;
  if (segment == kColourVideoSegment || segment == kMonoVideoSegment) return page_.cells;
  const auto found = blocks_.find(segment);
  if (found != blocks_.end()) return found->second;
  return {};
}

// --- BIOS video ---

void TerminalPc::BiosGetVideoMode(uint8_t& mode, uint8_t& columns) {
  Screen();
  mode = videoMode_;
  columns = kScreenColumns;
}

void TerminalPc::BiosSetVideoMode(uint8_t mode) {
  Screen();
  videoMode_ = mode;
  ScrollWindow(0, kTeletypeAttribute, 0, 0, kScreenRows - 1, kScreenColumns - 1);
  page_.cursorRow = 0;
  page_.cursorColumn = 0;
}

void TerminalPc::BiosScrollUp(uint8_t lines, uint8_t attribute, uint8_t topRow, uint8_t leftColumn,
                              uint8_t bottomRow, uint8_t rightColumn) {
  Screen();
  ScrollWindow(lines, attribute, topRow, leftColumn, bottomRow, rightColumn);
}

void TerminalPc::BiosSetCursor(uint8_t page, uint8_t row, uint8_t column) {
  Screen();
  if (page != 0) return;
  page_.cursorRow = std::min<int>(row, kScreenRows - 1);
  page_.cursorColumn = std::min<int>(column, kScreenColumns - 1);
}

void TerminalPc::ScrollWindow(int lines, uint8_t attribute, int top, int left, int bottom,
                              int right) {
  bottom = std::min(bottom, kScreenRows - 1);
  right = std::min(right, kScreenColumns - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = height;
  const size_t rowBytes = 2 * static_cast<size_t>(right - left + 1);
  for (int row = top; row + lines <= bottom; ++row) {
    std::memmove(&page_.cells[CellByte(row, left)], &page_.cells[CellByte(row + lines, left)],
                 rowBytes);
  }
  for (int row = bottom - lines + 1; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      page_.cells[CellByte(row, column)] = ' ';
      page_.cells[CellByte(row, column) + 1] = attribute;
    }
  }
}

// DOS console output through the BIOS teletype: control characters move the cursor, others
// are written keeping the cell's attribute; the page scrolls at the bottom.
void TerminalPc::Teletype(uint8_t character) {
  int& row = page_.cursorRow;
  int& column = page_.cursorColumn;
  const auto newLine = [&] {
    if (++row < kScreenRows) return;
    row = kScreenRows - 1;
    const uint8_t fill = page_.cells[CellByte(row, column) + 1];
    ScrollWindow(1, fill, 0, 0, kScreenRows - 1, kScreenColumns - 1);
  };
  switch (character) {
    case '\r':
      column = 0;
      return;
    case '\n':
      newLine();
      return;
    case '\b':
      column = std::max(column - 1, 0);
      return;
    case '\a':
      Screen().Update();
      Screen().Bell();
      return;
    case '\t':
      do Teletype(' ');
      while (column % 8 != 0);
      return;
    default:
      page_.cells[CellByte(row, column)] = character;
      if (++column == kScreenColumns) {
        column = 0;
        newLine();
      }
  }
}

// --- BIOS keyboard ---

uint16_t TerminalPc::BdaWord(uint16_t offset) const {
  return static_cast<uint16_t>(biosData_[offset] | biosData_[offset + 1] << 8);
}

void TerminalPc::SetBdaWord(uint16_t offset, uint16_t value) {
  biosData_[offset] = static_cast<uint8_t>(value);
  biosData_[offset + 1] = static_cast<uint8_t>(value >> 8);
}

bool TerminalPc::TypeAheadFull() const {
  return NextRingSlot(BdaWord(kBdaTypeAheadTail)) == BdaWord(kBdaTypeAheadHead);
}

void TerminalPc::PushTypeAhead(KeyStroke key) {
  const uint16_t tail = BdaWord(kBdaTypeAheadTail);
  SetBdaWord(tail, static_cast<uint16_t>(key.character | key.scan << 8));
  SetBdaWord(kBdaTypeAheadTail, NextRingSlot(tail));
}

std::optional<KeyStroke> TerminalPc::PopTypeAhead() {
  const uint16_t head = BdaWord(kBdaTypeAheadHead);
  if (head == BdaWord(kBdaTypeAheadTail)) return std::nullopt;
  const uint16_t word = BdaWord(head);
  SetBdaWord(kBdaTypeAheadHead, NextRingSlot(head));
  return KeyStroke{static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
}

// A key leaves the terminal: on the PC this is the keyboard interrupt, where Ins toggles the
// Insert state whether or not the key is read later.
std::optional<KeyStroke> TerminalPc::TakeTerminalKey(bool wait) {
  const std::optional<KeyStroke> key = Screen().NextKey(wait);
  if (!key) {
    if (!wait) return std::nullopt;
    CloseScreen();
    NoTerminal("the terminal has gone away");
  }
  if (key->character == 0 && key->scan == kInsScan) biosData_[kBdaShiftState] ^= kShiftInsert;
  return key;
}

KeyStroke TerminalPc::BiosReadKey() {
  Screen().Update();
  // The viewer empties the ring by moving its head to its tail. Keys a long paste left waiting
  // on the terminal behind a full ring were typed ahead as well, and go with it.
  if (BdaWord(kBdaTypeAheadHead) != headLeft_) {
    while (TakeTerminalKey(false)) {
    }
  }
  std::optional<KeyStroke> key = PopTypeAhead();
  if (!key) key = TakeTerminalKey(true);
  // Keys typed meanwhile wait in the ring, where the viewer can discard them. Those that find
  // it full stay on the terminal rather than being lost, so a paste into the command field
  // arrives whole.
  while (!TypeAheadFull()) {
    const std::optional<KeyStroke> pending = TakeTerminalKey(false);
    if (!pending) break;
    PushTypeAhead(*pending);
  }
  headLeft_ = BdaWord(kBdaTypeAheadHead);
  return *key;
}

// --- I/O ports ---

uint8_t TerminalPc::PortIn(uint16_t port) {
  switch (port) {
    case kPortColourStatus:
      return kRetraceReady;  // no snow on a terminal: always in retrace
    case kPortSpeaker:
      return speaker_;
    default:
      return 0xFF;
  }
}

void TerminalPc::PortOut(uint16_t port, uint8_t value) {
  if (port != kPortSpeaker) return;  // border colour and timer have no terminal effect
  const bool wasOn = (speaker_ & kSpeakerOn) == kSpeakerOn;
  speaker_ = value;
  if (!wasOn && (value & kSpeakerOn) == kSpeakerOn) {
    Screen().Update();
    Screen().Bell();
  }
}

}  // namespace vardex
