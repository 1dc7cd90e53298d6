// The terminal machine: DOS calls on POSIX, the BIOS data area and memory as byte arrays, and
// the text page and keyboard handed to the display on the controlling terminal.
#include "terminal/terminal_pc.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <utility>
#include <variant>

#include "host/standard_output.h"
#include "pc/command_tail.h"
#include "pc/pc_keys.h"
#include "pc/teletype.h"
#include "terminal/display.h"

namespace vardex {

TerminalPc::TerminalPc(const std::optional<std::string>& fileArgument)
    : PcCore(kAllConventionalMemory), transferArea_(Psp().data() + kPspTailLength) {
  // The DOS calls on the name the tail carries reach the whole argument, by its real name.
  if (fileArgument) {
    ArgumentTail placed = TailOfArgument(*fileArgument);
    SetCommandTail(placed.tail);
    placedName_ = std::move(placed.name);
    servedPath_ = *fileArgument;
  }
}

TerminalPc::~TerminalPc() {
  try {
    CloseScreen();
  } catch (const std::bad_alloc&) {
    // Memory ran out on the way out: the terminal is given back all the same.
    display_.reset();
  }
}

TerminalPc::Display& TerminalPc::Screen() {
  if (!display_) {
    auto opened = Display::Open(Page(), mouse_);
    if (const auto* failure = std::get_if<Failure>(&opened)) Halt(failure->reason);
    display_ = std::move(std::get<std::unique_ptr<Display>>(opened));
    HoldErrorLine(display_->Note());
    const bool monochrome = display_->Depth() == ColourDepth::Monochrome;
    SetDisplay(monochrome ? kMonochromeMode : kColourTextMode, kScreenColumns);
  }
  return *display_;
}

void TerminalPc::CloseScreen() {
  if (display_) {
    // Ending by an exception (out of memory, a halt), the page's last changes go unshown: the
    // update would need memory, or the terminal, that may be gone.
    if (std::uncaught_exceptions() == 0) display_->LastUpdate();
    display_.reset();
  }
  if (!heldOutput_.Empty()) {
    Print(heldOutput_.Text());
    std::fputs(heldOutput_.LeftOutNote().c_str(), stderr);
    heldOutput_.Clear();
  }
  std::fputs(heldErrorLines_.c_str(), stderr);
  heldErrorLines_.clear();
}

void TerminalPc::Halt(const std::string& reason) {
  display_.reset();
  exitStatus_ = 1;
  std::fprintf(stderr, "vardex: %s\n", reason.c_str());
  throw Halted{};
}

void TerminalPc::Print(std::string_view text) {
  // Said once: a closed or full standard output fails every later write the same way.
  if (!WriteStandardOutput(text, outputFailed_)) outputFailed_ = true;
}

// --- DOS ---

void TerminalPc::DosGetVersion(uint8_t& major, uint8_t& minor) {
  major = 3;
  minor = 30;
}

void TerminalPc::DosPrintString(const char* text) {
  // The viewer prints a text right after the file call whose trouble it reports.
  if (fileTrouble_) fileReason_ = std::exchange(fileTrouble_, std::nullopt);
  const std::string_view printed = DosStringText(text);
  if (!display_) {
    Print(printed);
    return;
  }
  // On the viewer's screen now, and on the normal screen once the terminal is given back.
  ConsoleOutput(printed);
  heldOutput_.Append(printed);
}

void TerminalPc::DosSetTransferArea(uint8_t* area) {
  transferArea_ = area;
}

const char* TerminalPc::Served(const char* name) const {
  if (servedPath_.empty() || placedName_ != name) return name;
  return servedPath_.c_str();
}

// Hidden and system attributes have no meaning here, so the mask selects nothing further.
DosResult TerminalPc::DosFindFirst(const char* name, uint8_t /*attributeMask*/) {
  return NoteFileCall(files_.FindFirst(Served(name), transferArea_), Served(name));
}

DosResult TerminalPc::DosOpen(const char* name, uint8_t access) {
  return NoteFileCall(files_.Open(Served(name), access), Served(name));
}

DosResult TerminalPc::DosRead(uint16_t handle, uint8_t* buffer, uint16_t count) {
  const DosResult read = NoteFileCall(files_.Read(handle, buffer, count), servedPath_.c_str());
  if (read.Ok() && read.value == 0) fileTrouble_ = Failure{"file is empty"};
  return read;
}

DosResult TerminalPc::DosMoveFilePointer(uint16_t handle, uint8_t origin, int32_t offset,
                                         uint32_t& position) {
  return NoteFileCall(files_.MovePointer(handle, origin, offset, position), servedPath_.c_str());
}

// A file call that fails without a system's error found no regular file at the path.
DosResult TerminalPc::NoteFileCall(const PosixDosResult& result, const char* path) {
  if (result.Ok()) {
    fileTrouble_.reset();
    return result;
  }
  if (result.systemError != 0) {
    fileTrouble_ = Failure{std::strerror(result.systemError)};
    return result;
  }
  struct stat info {};
  const bool folder = ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
  fileTrouble_ = Failure{folder ? std::strerror(EISDIR) : "not a regular file"};
  return result;
}

DosResult TerminalPc::DosClose(uint16_t handle) {
  return files_.Close(handle);
}

void TerminalPc::DosTerminate(uint8_t status) {
  exitStatus_ = status;
  CloseScreen();
}

void TerminalPc::Sound() {
  Screen().Update();
  Screen().Bell();
}

// --- BIOS keyboard ---

namespace {

// A notch of the wheel moves three lines, and the notches read together move at most this many
// times as far: the rest were turned ahead.
constexpr int kLinesANotch = 3;
constexpr int kLongestMove = 7;

}  // namespace

// A key leaves the terminal: on the PC this is the keyboard interrupt, where Ins toggles the
// Insert state whether or not the key is read later.
std::optional<TerminalPc::ArrivedKey> TerminalPc::TakeTerminalKey(bool wait) {
  while (arrived_.empty()) {
    const std::optional<TerminalInput> input = Screen().NextInput(wait);
    if (!input) {
      if (!wait) return std::nullopt;
      Halt("the terminal has gone away");
    }
    if (const auto* key = std::get_if<KeyStroke>(&*input)) {
      arrived_.push_back({*key});
    } else {
      Arrive(std::get<MouseEvent>(*input));
    }
  }
  const ArrivedKey key = arrived_.front();
  arrived_.pop_front();
  biosData_.KeyPressed(key.key);
  return key;
}

void TerminalPc::Arrive(MouseEvent event) {
  for (;;) {
    std::optional<TerminalInput> next;
    if (event.kind == MouseEvent::Kind::LeftPress) {
      if (const std::optional<KeyStroke> key = LabelKeyAt(event.row, event.column)) {
        arrived_.push_back({*key});
      }
    } else {
      // The notches read together are one move.
      int notches = 1;
      for (next = Screen().NextInput(false); next; next = Screen().NextInput(false)) {
        const auto* more = std::get_if<MouseEvent>(&*next);
        if (more == nullptr || more->kind != event.kind) break;
        notches = std::min(notches + 1, kLongestMove);
      }
      const KeyStroke key = event.kind == MouseEvent::Kind::WheelDown ? key::kDown : key::kUp;
      for (int line = 0; line < notches * kLinesANotch; ++line) arrived_.push_back({key, line > 0});
    }
    if (!next) return;
    if (const auto* key = std::get_if<KeyStroke>(&*next)) {
      arrived_.push_back({*key});
      return;
    }
    event = std::get<MouseEvent>(*next);
  }
}

std::optional<KeyStroke> TerminalPc::LabelKeyAt(int row, int column) const {
  if (row != kScreenRows || column < 1 || column > kScreenColumns) return std::nullopt;
  // A label is a number and its name, blanks around it.
  const auto character = [&](int at) { return Page().cells[CellByte(kScreenRows - 1, at)]; };
  int start = column - 1;
  if (character(start) == ' ') return std::nullopt;
  while (start > 0 && character(start - 1) != ' ') --start;
  int number = 0;
  for (int at = start; at < kScreenColumns && character(at) >= '0' && character(at) <= '9'; ++at) {
    number = number * 10 + (character(at) - '0');
    if (number > kFunctionKeysPerFamily) return std::nullopt;
  }
  if (number < 1) return std::nullopt;
  return FunctionKey(FunctionFamily::Plain, number);
}

void TerminalPc::PushRing(const ArrivedKey& key) {
  biosData_.PushTypeAhead(key.key);
  ring_.push_back(key);
}

std::optional<TerminalPc::ArrivedKey> TerminalPc::PopRing() {
  if (!biosData_.PopTypeAhead()) {
    ring_.clear();
    return std::nullopt;
  }
  const ArrivedKey key = ring_.front();
  ring_.pop_front();
  return key;
}

KeyStroke TerminalPc::BiosReadKey() {
  Screen();
  const auto continuing = [](const std::deque<ArrivedKey>& keys) {
    size_t count = 0;
    while (count < keys.size() && keys[count].continuation) ++count;
    return count;
  };
  if (biosData_.Word(kBdaTypeAheadHead) != headLeft_) {
    // The viewer empties the ring by moving its head to its tail. Keys a long paste left
    // waiting on the terminal behind a full ring were typed ahead as well, and go with it. The
    // rest of a move of the wheel whose first key the viewer has read was not: it goes on.
    const size_t carried = continuing(ring_);
    std::deque<ArrivedKey> kept(ring_.begin(), ring_.begin() + static_cast<ptrdiff_t>(carried));
    if (carried == ring_.size()) {
      kept.insert(kept.end(), arrived_.begin(),
                  arrived_.begin() + static_cast<ptrdiff_t>(continuing(arrived_)));
    }
    ring_.clear();
    arrived_.erase(arrived_.begin(),
                   arrived_.begin() +
                       static_cast<ptrdiff_t>(std::min(kept.size() - carried, arrived_.size())));
    while (TakeTerminalKey(false)) {
    }
    terminalEmpty_ = true;
    arrived_ = std::move(kept);
  } else if (continuing(ring_) != 0) {
    // The viewer took a key of a move without emptying the ring after it, as the help screen
    // takes any key: the rest of the move goes with it.
    const size_t dropped = continuing(ring_);
    for (size_t key = 0; key < dropped; ++key) PopRing();
    if (ring_.empty()) {
      arrived_.erase(arrived_.begin(),
                     arrived_.begin() + static_cast<ptrdiff_t>(continuing(arrived_)));
    }
  }
  // The page is shown once the keys already waiting are handled, so that a paste is drawn
  // in one update rather than one a key. The terminal is asked again only where a full ring
  // left keys on it.
  std::optional<ArrivedKey> key = PopRing();
  if (!key && (!terminalEmpty_ || !arrived_.empty())) key = TakeTerminalKey(false);
  if (!key) {
    Screen().Update();
    key = TakeTerminalKey(true);
  }
  // Keys typed meanwhile wait in the ring, where the viewer can discard them. Those that find
  // it full stay on the terminal rather than being lost, so a paste into the command field
  // arrives whole.
  terminalEmpty_ = false;
  while (!biosData_.TypeAheadFull()) {
    const std::optional<ArrivedKey> pending = TakeTerminalKey(false);
    if (!pending) {
      terminalEmpty_ = true;
      break;
    }
    PushRing(*pending);
  }
  headLeft_ = biosData_.Word(kBdaTypeAheadHead);
  return key->key;
}

}  // namespace vardex
