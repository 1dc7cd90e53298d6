// The terminal machine: DOS calls on POSIX, the BIOS data area and memory as byte arrays, and
// the text page and keyboard handed to the display on the controlling terminal.
#include "terminal/terminal_pc.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <utility>
#include <variant>

#include "host/standard_output.h"
#include "pc/command_tail.h"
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
    auto opened = Display::Open(Page());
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
  if (!fileTrouble_.empty()) fileReason_ = std::exchange(fileTrouble_, {});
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
  if (read.Ok() && read.value == 0) fileTrouble_ = "file is empty";
  return read;
}

DosResult TerminalPc::DosMoveFilePointer(uint16_t handle, uint8_t origin, int32_t offset,
                                         uint32_t& position) {
  return NoteFileCall(files_.MovePointer(handle, origin, offset, position), servedPath_.c_str());
}

// A file call that fails without a system's error found no regular file at the path.
DosResult TerminalPc::NoteFileCall(const PosixDosResult& result, const char* path) {
  if (result.Ok()) {
    fileTrouble_.clear();
    return result;
  }
  if (result.systemError != 0) {
    fileTrouble_ = std::strerror(result.systemError);
    return result;
  }
  struct stat info {};
  const bool folder = ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
  fileTrouble_ = folder ? std::strerror(EISDIR) : "not a regular file";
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

// A key leaves the terminal: on the PC this is the keyboard interrupt, where Ins toggles the
// Insert state whether or not the key is read later.
std::optional<KeyStroke> TerminalPc::TakeTerminalKey(bool wait) {
  const std::optional<KeyStroke> key = Screen().NextKey(wait);
  if (!key) {
    if (!wait) return std::nullopt;
    Halt("the terminal has gone away");
  }
  biosData_.KeyPressed(*key);
  return key;
}

KeyStroke TerminalPc::BiosReadKey() {
  Screen();
  // The viewer empties the ring by moving its head to its tail. Keys a long paste left waiting
  // on the terminal behind a full ring were typed ahead as well, and go with it.
  if (biosData_.Word(kBdaTypeAheadHead) != headLeft_) {
    while (TakeTerminalKey(false)) {
    }
    terminalEmpty_ = true;
  }
  // The page is shown once the keys already waiting are handled, so that a paste is drawn
  // in one update rather than one a key. The terminal is asked again only where a full ring
  // left keys on it.
  std::optional<KeyStroke> key = biosData_.PopTypeAhead();
  if (!key && !terminalEmpty_) key = TakeTerminalKey(false);
  if (!key) {
    Screen().Update();
    key = TakeTerminalKey(true);
  }
  // Keys typed meanwhile wait in the ring, where the viewer can discard them. Those that find
  // it full stay on the terminal rather than being lost, so a paste into the command field
  // arrives whole.
  terminalEmpty_ = false;
  while (!biosData_.TypeAheadFull()) {
    const std::optional<KeyStroke> pending = TakeTerminalKey(false);
    if (!pending) {
      terminalEmpty_ = true;
      break;
    }
    biosData_.PushTypeAhead(*pending);
  }
  headLeft_ = biosData_.Word(kBdaTypeAheadHead);
  return *key;
}

}  // namespace vardex
