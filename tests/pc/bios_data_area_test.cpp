// The type-ahead ring and the shift-state byte that both machines keep in the BIOS data area.
#include "pc/bios_data_area.h"

#include <gtest/gtest.h>

#include <optional>

#include "pc/pc_keys.h"

namespace vardex {
namespace {

TEST(BiosDataArea, TheRingHoldsFifteenKeysAndGoesRound) {
  BiosDataArea area;
  EXPECT_EQ(area.Word(kBdaTypeAheadHead), 0x1E);
  EXPECT_EQ(area.Word(kBdaTypeAheadTail), 0x1E);
  EXPECT_EQ(area.PopTypeAhead(), std::nullopt);

  // Three rounds of 15 keys each: the pointers pass the ring's end at 3Eh every round.
  for (int round = 0; round < 3; ++round) {
    for (uint8_t key = 0; key < 15; ++key) {
      ASSERT_FALSE(area.TypeAheadFull());
      area.PushTypeAhead({static_cast<uint8_t>('a' + key), static_cast<uint8_t>(round)});
    }
    EXPECT_TRUE(area.TypeAheadFull());
    for (uint8_t key = 0; key < 15; ++key) {
      ASSERT_EQ(area.PopTypeAhead(),
                (KeyStroke{static_cast<uint8_t>('a' + key), static_cast<uint8_t>(round)}));
    }
    EXPECT_EQ(area.PopTypeAhead(), std::nullopt);
    const uint16_t head = area.Word(kBdaTypeAheadHead);
    EXPECT_TRUE(head >= 0x1E && head < 0x3E && head % 2 == 0) << head;
  }
}

TEST(BiosDataArea, KeysSitInTheRingAsCharacterThenScanCode) {
  BiosDataArea area;
  area.PushTypeAhead(CharacterKey('q'));
  EXPECT_EQ(area.Bytes()[0x1E], 'q');
  EXPECT_EQ(area.Bytes()[0x1F], ScanCodeOfCharacter('q'));
  EXPECT_EQ(area.Word(kBdaTypeAheadTail), 0x20);

  // What the viewer's flush does: the head moved to the tail discards the waiting key.
  area.SetWord(kBdaTypeAheadHead, area.Word(kBdaTypeAheadTail));
  EXPECT_EQ(area.PopTypeAhead(), std::nullopt);
}

// Pointers the viewer could write anywhere in the area never make the ring read outside it.
TEST(BiosDataArea, PointersOutsideTheRingEmptyIt) {
  for (const uint16_t stray : {uint16_t{0xFFFE}, uint16_t{0x1F}, uint16_t{0x3E}, uint16_t{0x10}}) {
    BiosDataArea area;
    area.PushTypeAhead(CharacterKey('q'));
    area.SetWord(kBdaTypeAheadHead, stray);
    EXPECT_EQ(area.PopTypeAhead(), std::nullopt) << stray;
    area.PushTypeAhead(CharacterKey('w'));
    EXPECT_EQ(area.PopTypeAhead(), CharacterKey('w')) << stray;
  }
}

TEST(BiosDataArea, OnlyTheInsKeysToggleInsert) {
  struct Case {
    KeyStroke key;
    bool toggles;
  };
  const Case cases[] = {
      {key::kIns, true},                          // Ins on the numeric keypad
      {{character::kGreyKey, scan::kIns}, true},  // the grey Ins of the enhanced keyboard
      {{'0', scan::kIns}, false},                 // the keypad's 0 with Num Lock
      {CharacterKey('R'), false},                 // R: its character is 52h, not its scan code
      {key::kDel, false},
  };
  for (const Case& c : cases) {
    BiosDataArea area;
    area.SetShift(kShiftCapsLock, true);
    area.KeyPressed(c.key);
    EXPECT_EQ(area.ShiftOn(kShiftInsert), c.toggles)
        << int{c.key.character} << ' ' << int{c.key.scan};
    EXPECT_TRUE(area.ShiftOn(kShiftCapsLock));
    area.KeyPressed(c.key);
    EXPECT_FALSE(area.ShiftOn(kShiftInsert));
  }
}

}  // namespace
}  // namespace vardex
