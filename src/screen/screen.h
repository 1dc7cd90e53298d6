// The viewer's display, keyboard and sound services over the PC: the adapter and its
// attributes, cell writes into the text page, clears, the cursor, key reads with the
// keyboard's Insert and Caps Lock states, type-ahead and the beep.
#pragma once

#include <cstdint>
#include <span>

#include "pc/pc.h"

namespace vardex {

// The data area: screen rows 3 to 24.
inline constexpr int kViewRows = 22;
inline constexpr uint16_t kDataAreaFirstCell = 2 * kScreenColumns;
inline constexpr uint16_t kDataAreaCells = kViewRows * kScreenColumns;

// The attributes all drawing uses, by role.
struct Attributes {
  uint8_t normal;
  uint8_t bright;
  uint8_t keyLabel;
};
// White, bright white on blue; red on brown.
inline constexpr Attributes kColourAttributes = {0x17, 0x1F, 0x64};
// Normal, intense and inverse video.
inline constexpr Attributes kMonochromeAttributes = {0x07, 0x0F, 0x70};

class Screen {
 public:
  explicit Screen(Pc& pc) : pc_(pc) {}
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Chooses the adapter and its attributes, sets an 80-column mode where needed and, on the
  // colour adapter, clears the screen and sets the border.
  void SetupVideo();
  // The end of the program: border off, the screen cleared to white on black, cursor home.
  void RestoreScreen();
  // Writes one cell at position (a cell index) and moves position to the next cell.
  void PutCell(uint16_t& position, uint8_t character, uint8_t attribute);
  void ClearViewArea();
  void ClearScreen(uint8_t attribute);
  void SetCursor(int row, int column);  // both counted from 1
  // One key, the BIOS way (with its scan code) or the DOS way.
  KeyStroke ReadKey(bool biosKeyboard);
  void FlushTypeAhead();
  void Beep();

  bool ColourAdapter() const { return videoSegment_ == kColourVideoSegment; }
  uint16_t VideoSegment() const { return videoSegment_; }
  // The text page of the adapter in use.
  std::span<uint8_t> Page() { return pc_.Memory(videoSegment_); }
  const Attributes& Attrs() const { return attributes_; }
  // The keyboard's states as they stood once the last key read had left the buffer.
  bool InsertOn() const { return insertOn_; }
  bool CapsLockOn() const { return capsLockOn_; }

 private:
  Pc& pc_;
  uint16_t videoSegment_ = 0;
  Attributes attributes_ = kColourAttributes;
  bool insertOn_ = false;
  bool capsLockOn_ = false;
};

}  // namespace vardex
