// The BIOS data area at 0040h as both machines keep it: the shift-state byte and the
// type-ahead ring, with the part the keyboard interrupt plays when a key arrives.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "pc/pc.h"

namespace vardex {

class BiosDataArea {
 public:
  // All bytes zero (no shift state), the ring empty.
  BiosDataArea();

  // The 256 bytes the viewer reads and writes as Memory(0040h).
  std::span<uint8_t> Bytes() { return bytes_; }

  // Words are little-endian, as on the PC.
  uint16_t Word(uint16_t offset) const;
  void SetWord(uint16_t offset, uint16_t value);

  bool ShiftOn(uint8_t bit) const { return (bytes_[kBdaShiftState] & bit) != 0; }
  void SetShift(uint8_t bit, bool on);

  // The keyboard interrupt's look at a key as it is pressed: Ins (plain or the grey key's
  // E0h) toggles Insert, whether or not the key is read later.
  void KeyPressed(KeyStroke key);

  // The ring holds 15 keys in its 16 words: one is left free so that full and empty differ.
  void EmptyTypeAhead();
  bool TypeAheadFull() const;
  // Puts a key at the tail; the ring must not be full.
  void PushTypeAhead(KeyStroke key);
  // Takes the key at the head; nullopt when the ring is empty (also when its pointers have been
  // moved outside it, which empties it).
  std::optional<KeyStroke> PopTypeAhead();

 private:
  std::array<uint8_t, 256> bytes_{};
};

}  // namespace vardex
