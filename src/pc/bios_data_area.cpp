// The shift-state byte and the type-ahead ring of the BIOS data area.
#include "pc/bios_data_area.h"

#include <cassert>

#include "pc/pc_keys.h"

namespace vardex {

namespace {

// Keeps the keyboard's shift state and waiting keys as raw bytes, so a write through Bytes()
// changes the very pointers these methods read. Keys enter at the tail and leave at the head, one
// word each, and equal pointers mean an empty ring. A caller checks TypeAheadFull before it
// pushes.
constexpr uint16_t NextRingSlot(uint16_t offset) {
  return offset + 2 == kBdaTypeAheadEnd ? kBdaTypeAheadStart : static_cast<uint16_t>(offset + 2);
}

}  // namespace

BiosDataArea::BiosDataArea() {
  EmptyTypeAhead();
}

uint16_t BiosDataArea::Word(uint16_t offset) const {
  return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
}

void BiosDataArea::SetWord(uint16_t offset, uint16_t value) {
  bytes_[offset] = static_cast<uint8_t>(value);
  bytes_[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void BiosDataArea::SetShift(uint8_t bit, bool on) {
  uint8_t& state = bytes_[kBdaShiftState];
  state = on ? (state | bit) : (state & ~bit);
}

void BiosDataArea::KeyPressed(KeyStroke key) {
  // Ins with another character, such as a digit from the keypad, leaves Insert alone.
  if (key.scan == scan::kIns &&
      (key.character == character::kNone || key.character == character::kGreyKey)) {
    bytes_[kBdaShiftState] ^= kShiftInsert;
  }
}

void BiosDataArea::EmptyTypeAhead() {
  SetWord(kBdaTypeAheadHead, kBdaTypeAheadStart);
  SetWord(kBdaTypeAheadTail, kBdaTypeAheadStart);
}

bool BiosDataArea::TypeAheadFull() const {
  // With the head at 1Eh and the tail at 3Ch, the next slot wraps to 1Eh and meets the head: full.
  return NextRingSlot(Word(kBdaTypeAheadTail)) == Word(kBdaTypeAheadHead);
}

void BiosDataArea::PushTypeAhead(KeyStroke key) {
  assert(!TypeAheadFull());
  const uint16_t tail = Word(kBdaTypeAheadTail);
  // The character is the low byte: 41h with scan code 1Eh is stored as 1E41h, and PopTypeAhead
  // splits it the same way.
  SetWord(tail, static_cast<uint16_t>(key.character | key.scan << 8));
  SetWord(kBdaTypeAheadTail, NextRingSlot(tail));
}

std::optional<KeyStroke> BiosDataArea::PopTypeAhead() {
  // Pointers written outside the ring would make the BIOS read stray memory: start it empty.
  auto inRing = [](uint16_t offset) {
    return offset >= kBdaTypeAheadStart && offset < kBdaTypeAheadEnd && offset % 2 == 0;
  };
  if (!inRing(Word(kBdaTypeAheadHead)) || !inRing(Word(kBdaTypeAheadTail))) EmptyTypeAhead();
  const uint16_t head = Word(kBdaTypeAheadHead);
  if (head == Word(kBdaTypeAheadTail)) return std::nullopt;
  const uint16_t word = Word(head);
  SetWord(kBdaTypeAheadHead, NextRingSlot(head));
  return KeyStroke{static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
}

}  // namespace vardex
