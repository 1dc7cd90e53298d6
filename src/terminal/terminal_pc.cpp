// The terminal machine: DOS calls on POSIX, the BIOS data area and memory as byte arrays, and
// the text page and keyboard handed to the display on the controlling terminal.
#include "terminal/terminal_pc.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/text_page.h"
#include "terminal/display.h"
#include "terminal/pc_characters.h"
#include "terminal/standard_output.h"

namespace vardex {

namespace {

constexpr uint16_t kPspSegment = 0x0800;
constexpr uint16_t kFirstBlockSegment = 0x1000;
// Conventional memory from the first block up to the video area at A000h.
constexpr uint16_t kFreeParagraphs = 0xA000 - kFirstBlockSegment;

constexpr uint8_t kRetraceReady = 0x09;  // display enable off and vertical retrace
constexpr uint8_t kTeletypeAttribute = 0x07;

}  // namespace

TerminalPc::TerminalPc(const std::optional<std::string>& fileArgument)
    : nextSegment_(kFirstBlockSegment),
      freeParagraphs_(kFreeParagraphs),
      transferArea_(psp_.data() + kPspTailLength) {
  // DOS passes what follows the program name, the blank after the name included.
  std::string tail;
  if (fileArgument) {
    // The PC holds the name in its own character set, one byte a character, so the title shows
    // it as typed and the tail's limit counts characters. The tail has no room for a long path
    // and the viewer ends its name at a blank, yet the shell passed one word of any length. So
    // the tail carries the word's last characters (the title line shows the end of the name),
    // each blank as 00h, which the PC shows as a blank and which ends no word; the DOS calls on
    // that name reach the whole argument, by its real name. Blanks only stay as they are: the
    // viewer sees no name and prints its usage.
    const std::string name = InPcCharacters(*fileArgument);
    constexpr size_t kRoom = kPspTailMax - 1;
    std::string placed = name.substr(name.size() - std::min(name.size(), kRoom));
    if (name.find_first_not_of(' ') != std::string::npos) std::ranges::replace(placed, ' ', '\0');
    tail = ' ' + placed;
    placedName_ = placed.c_str();  // the viewer's name is a C string: it ends at the first 00h
    servedPath_ = *fileArgument;
  }
  psp_[kPspTailLength] = static_cast<uint8_t>(tail.size());
  std::memcpy(psp_.data() + kPspTailText, tail.data(), tail.size());
  psp_[kPspTailText + tail.size()] = '\r';
}

TerminalPc::~TerminalPc() {
  CloseScreen();
}

TerminalPc::Display& TerminalPc::Screen() {
  if (!display_) {
    display_ = std::make_unique<Display>(page_);
    HoldErrorLine(display_->Note());
    videoMode_ = display_->Depth() == ColourDepth::Monochrome ? 7 : 3;
  }
  return *display_;
}

void TerminalPc::CloseScreen() {
  if (display_) {
    display_->Update();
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
  const size_t length = std::strcspn(text, "$");
  if (!display_) {
    Print({text, length});
    return;
  }
  // On the viewer's screen now, and on the normal screen once the terminal is given back.
  for (size_t i = 0; i < length; ++i) Teletype(static_cast<uint8_t>(text[i]));
  heldOutput_.Append({text, length});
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
  errno = 0;
  const DosResult found = files_.FindFirst(Served(name), transferArea_);
  NoteFileCall(found, errno, Served(name));
  return found;
}

DosResult TerminalPc::DosOpen(const char* name, uint8_t access) {
  errno = 0;
  const DosResult opened = files_.Open(Served(name), access);
  NoteFileCall(opened, errno, Served(name));
  return opened;
}

DosResult TerminalPc::DosRead(uint16_t handle, uint8_t* buffer, uint16_t count) {
  errno = 0;
  const DosResult read = files_.Read(handle, buffer, count);
  NoteFileCall(read, errno, servedPath_.c_str());
  if (read.Ok() && read.value == 0) fileTrouble_ = "file is empty";
  return read;
}

DosResult TerminalPc::DosMoveFilePointer(uint16_t handle, uint8_t origin, int32_t offset,
                                         uint32_t& position) {
  errno = 0;
  const DosResult moved = files_.MovePointer(handle, origin, offset, position);
  NoteFileCall(moved, errno, servedPath_.c_str());
  return moved;
}

// The file calls fail where a system call does and leave its errno; one that fails without it
// found no regular file at the path.
void TerminalPc::NoteFileCall(const DosResult& result, int error, const char* path) {
  if (result.Ok()) {
    fileTrouble_.clear();
    return;
  }
  if (error != 0) {
    fileTrouble_ = std::strerror(error);
    return;
  }
  struct stat info {};
  const bool folder = ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
  fileTrouble_ = folder ? std::strerror(EISDIR) : "not a regular file";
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
  if (segment == kBiosDataSegment) return biosData_.Bytes();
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
  ClearTextPage(page_.cells, kTeletypeAttribute);
  page_.cursorRow = 0;
  page_.cursorColumn = 0;
}

void TerminalPc::BiosScrollUp(uint8_t lines, uint8_t attribute, uint8_t topRow, uint8_t leftColumn,
                              uint8_t bottomRow, uint8_t rightColumn) {
  Screen();
  ScrollTextPageUp(page_.cells, lines, attribute, topRow, leftColumn, bottomRow, rightColumn);
}

void TerminalPc::BiosSetCursor(uint8_t page, uint8_t row, uint8_t column) {
  Screen();
  if (page != 0) return;
  page_.cursorRow = std::min<int>(row, kScreenRows - 1);
  page_.cursorColumn = std::min<int>(column, kScreenColumns - 1);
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
    ScrollTextPageUp(page_.cells, 1, fill, 0, 0, kScreenRows - 1, kScreenColumns - 1);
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

// A key leaves the terminal: on the PC this is the keyboard interrupt, where Ins toggles the
// Insert state whether or not the key is read later.
std::optional<KeyStroke> TerminalPc::TakeTerminalKey(bool wait) {
  const std::optional<KeyStroke> key = Screen().NextKey(wait);
  if (!key) {
    if (!wait) return std::nullopt;
    CloseScreen();
    NoTerminal("the terminal has gone away");
  }
  biosData_.KeyPressed(*key);
  return key;
}

KeyStroke TerminalPc::BiosReadKey() {
  Screen().Update();
  // The viewer empties the ring by moving its head to its tail. Keys a long paste left waiting
  // on the terminal behind a full ring were typed ahead as well, and go with it.
  if (biosData_.Word(kBdaTypeAheadHead) != headLeft_) {
    while (TakeTerminalKey(false)) {
    }
  }
  std::optional<KeyStroke> key = biosData_.PopTypeAhead();
  if (!key) key = TakeTerminalKey(true);
  // Keys typed meanwhile wait in the ring, where the viewer can discard them. Those that find
  // it full stay on the terminal rather than being lost, so a paste into the command field
  // arrives whole.
  while (!biosData_.TypeAheadFull()) {
    const std::optional<KeyStroke> pending = TakeTerminalKey(false);
    if (!pending) break;
    biosData_.PushTypeAhead(*pending);
  }
  headLeft_ = biosData_.Word(kBdaTypeAheadHead);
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
