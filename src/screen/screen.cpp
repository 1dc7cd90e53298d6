// The viewer's only contact with the screen, the keyboard and the speaker: video set-up and
// restore, cell writes into the text page, clears, the cursor, key reads and the beep.
#include "screen/screen.h"

#include <cstring>

#include "pc/pc_keys.h"

namespace vardex {

namespace {

constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kRetraceBit = 0x01;
constexpr uint8_t kBorderOn = 0x01;  // blue
constexpr uint8_t kBorderOff = 0x00;
constexpr uint8_t kExitClearAttr = 0x07;

// Timer channel 2, low then high byte, square wave, binary count; 1,193,182 Hz / 1024.
constexpr uint8_t kTimerSquareWave = 0xB6;
constexpr uint16_t kToneDivisor = 1024;
constexpr int kToneTurns = 12288;

}  // namespace

void Screen::SetupVideo() {
  videoSegment_ = kMonoVideoSegment;
  uint8_t mode = 0;
  uint8_t columns = 0;
  pc_.BiosGetVideoMode(mode, columns);
  if (mode != kMonochromeMode) videoSegment_ = kColourVideoSegment;
  // Only the width matters: an 80-column mode is kept as it is.
  if (columns != kScreenColumns) pc_.BiosSetVideoMode(kColourTextMode);
  if (!ColourAdapter()) {
    attributes_ = kMonochromeAttributes;
    return;
  }
  ClearScreen(attributes_.normal);
  pc_.PortOut(kPortColourSelect, kBorderOn);
}

void Screen::RestoreScreen() {
  if (ColourAdapter()) pc_.PortOut(kPortColourSelect, kBorderOff);
  ClearScreen(kExitClearAttr);
  SetCursor(1, 1);
}

void Screen::PutCell(uint16_t& position, uint8_t character, uint8_t attribute) {
  // The colour adapter shows snow when its memory is written outside the retrace interval.
  if (ColourAdapter()) {
    while ((pc_.PortIn(kPortColourStatus) & kRetraceBit) == 0) {
    }
  }
  std::span<uint8_t> page = pc_.Memory(videoSegment_);
  const size_t offset = size_t{2} * position;
  if (offset + 1 < page.size()) {
    page[offset] = character;
    page[offset + 1] = attribute;
  }
  ++position;
}

void Screen::ClearViewArea() {
  if (ColourAdapter()) {
    uint16_t position = kDataAreaFirstCell;
    for (uint16_t i = 0; i < kDataAreaCells; ++i) PutCell(position, kBlank, attributes_.normal);
    return;
  }
  std::span<uint8_t> page = pc_.Memory(videoSegment_);
  if (page.size() < size_t{kVideoPageBytes}) return;
  for (uint16_t i = 0; i < kDataAreaCells; ++i) {
    const size_t offset = 2 * (size_t{kDataAreaFirstCell} + i);
    page[offset] = kBlank;
    page[offset + 1] = attributes_.normal;
  }
}

void Screen::ClearScreen(uint8_t attribute) {
  // Scrolling up by 0 lines blanks the window: the BIOS counts rows and columns from 0.
  pc_.BiosScrollUp(0, attribute, 0, 0, kScreenRows - 1, kScreenColumns - 1);
}

void Screen::SetCursor(int row, int column) {
  pc_.BiosSetCursor(0, static_cast<uint8_t>(row - 1), static_cast<uint8_t>(column - 1));
}

KeyStroke Screen::ReadKey(bool biosKeyboard) {
  KeyStroke key;
  if (biosKeyboard) {
    key = pc_.BiosReadKey();
  } else {
    key.character = pc_.DosConsoleInput();
    // DOS hands an extended key over as 00h followed by its scan code.
    if (key.character == character::kNone) key.scan = pc_.DosConsoleInput();
  }
  // The shift state as it stands once the key has left the buffer.
  std::span<uint8_t> biosData = pc_.Memory(kBiosDataSegment);
  const uint8_t shiftState = biosData[kBdaShiftState];
  insertOn_ = (shiftState & kShiftInsert) != 0;
  capsLockOn_ = (shiftState & kShiftCapsLock) != 0;
  return key;
}

void Screen::FlushTypeAhead() {
  // The tail word into the head word empties the ring without reading a key out.
  std::span<uint8_t> biosData = pc_.Memory(kBiosDataSegment);
  std::memcpy(&biosData[kBdaTypeAheadHead], &biosData[kBdaTypeAheadTail], 2);
}

void Screen::Beep() {
  pc_.PortOut(kPortTimerControl, kTimerSquareWave);
  pc_.PortOut(kPortTimerChannel2, static_cast<uint8_t>(kToneDivisor & 0xFF));
  pc_.PortOut(kPortTimerChannel2, static_cast<uint8_t>(kToneDivisor >> 8));
  const uint8_t speaker = pc_.PortIn(kPortSpeaker);
  pc_.PortOut(kPortSpeaker, speaker | kSpeakerOn);
  // The tone lasts as long as this countdown; volatile keeps the compiler from removing it.
  volatile int turns = kToneTurns;
  while (turns > 0) turns = turns - 1;
  pc_.PortOut(kPortSpeaker, speaker);
}

}  // namespace vardex
