// The PC's own services over its memory, text page and ports.
#include "pc/pc_core.h"

#include <algorithm>
#include <utility>

#include "pc/command_tail.h"
#include "pc/teletype.h"

namespace vardex {

namespace {

// The BIOS modes of 40 columns: text 0 and 1, graphics 4 and 5.
uint8_t ColumnsOfMode(uint8_t mode) {
  return mode <= 1 || mode == 4 || mode == 5 ? 40 : kScreenColumns;
}

}  // namespace

PcCore::PcCore(uint16_t freeParagraphs) : arena_(kPspSegment, freeParagraphs) {
  SetCommandTail("");
}

void PcCore::SetDisplay(uint8_t mode, uint8_t columns) {
  mode_ = mode;
  columns_ = columns;
}

void PcCore::SetCommandTail(std::string_view tail) {
  PlaceCommandTail(psp_, tail);
}

void PcCore::SetFreeParagraphs(uint16_t paragraphs) {
  arena_ = DosArena(kPspSegment, paragraphs);
}

void PcCore::ConsoleOutput(std::string_view text) {
  for (const char character : text) {
    if (Teletype(page_, static_cast<uint8_t>(character))) Sound();
  }
}

// --- DOS ---

DosResult PcCore::DosSetBlock(uint16_t segment, uint16_t paragraphs) {
  return arena_.SetBlock(segment, paragraphs);
}

DosResult PcCore::DosAllocate(uint16_t paragraphs) {
  return arena_.Allocate(paragraphs);
}

uint8_t PcCore::DosConsoleInput() {
  if (consoleScan_) return *std::exchange(consoleScan_, std::nullopt);
  const KeyStroke key = BiosReadKey();
  if (key.character == 0) consoleScan_ = key.scan;
  return key.character;
}

// --- Memory ---

std::span<uint8_t> PcCore::Memory(uint16_t segment) {
  switch (segment) {
    case kPspSegment:
      return psp_;
    case kBiosDataSegment:
      return biosData_.Bytes();
    case kMonoVideoSegment:
    case kColourVideoSegment:
      if (segment == (mode_ == kMonochromeMode ? kMonoVideoSegment : kColourVideoSegment)) {
        return page_.cells;
      }
      return {};
    default:
      return arena_.Block(segment);
  }
}

// --- BIOS video ---

void PcCore::BiosGetVideoMode(uint8_t& mode, uint8_t& columns) {
  UseDisplay();
  mode = mode_;
  columns = columns_;
}

void PcCore::BiosSetVideoMode(uint8_t mode) {
  UseDisplay();
  SetDisplay(mode, ColumnsOfMode(mode));
  ClearTextPage(page_.cells, kModeSetAttribute);
  page_.cursorRow = 0;
  page_.cursorColumn = 0;
}

void PcCore::BiosScrollUp(uint8_t lines, uint8_t attribute, uint8_t topRow, uint8_t leftColumn,
                          uint8_t bottomRow, uint8_t rightColumn) {
  UseDisplay();
  ScrollTextPageUp(page_.cells, lines, attribute, topRow, leftColumn, bottomRow, rightColumn);
}

// Only page 0 is ever shown. A place past the page is held at its edge, where the teletype
// writes next.
void PcCore::BiosSetCursor(uint8_t page, uint8_t row, uint8_t column) {
  UseDisplay();
  if (page != 0) return;
  page_.cursorRow = std::min<int>(row, kScreenRows - 1);
  page_.cursorColumn = std::min<int>(column, kScreenColumns - 1);
}

// --- I/O ports ---

uint8_t PcCore::PortIn(uint16_t port) {
  switch (port) {
    case kPortColourStatus:
      return kRetraceStatus;
    case kPortSpeaker:
      return speaker_;
    default:
      return 0xFF;  // nothing answers: the bus reads all ones
  }
}

// The border colour and the timer have no effect a machine shows; a tone starts on the write
// that sets both speaker bits.
void PcCore::PortOut(uint16_t port, uint8_t value) {
  if (port != kPortSpeaker) return;
  const bool wasOn = (speaker_ & kSpeakerOn) == kSpeakerOn;
  speaker_ = value;
  if (!wasOn && (value & kSpeakerOn) == kSpeakerOn) Sound();
}

}  // namespace vardex
