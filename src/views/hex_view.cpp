// Laying out the hex view: offsets, the four groups of digits and the characters.
#include "views/hex_view.h"

#include <iterator>

namespace vardex {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
static_assert(std::size(kHexDigits) == 16 + 1);

// What a printer copy of the screen can hold: blank to underscore and 'a' to tilde stay, and
// control codes, the grave accent, DEL and every byte from 80h become full stops.
constexpr uint8_t kXlatPrtTable[] = {
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // 00h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // 08h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // 10h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // 18h
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,  // 20h
    0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,  // 28h
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37,  // 30h
    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,  // 38h
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47,  // 40h
    0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,  // 48h
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57,  // 50h
    0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,  // 58h
    0x2E, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67,  // 60h
    0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,  // 68h
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77,  // 70h
    0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x2E,  // 78h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // 80h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // 88h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // 90h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // 98h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // A0h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // A8h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // B0h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // B8h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // C0h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // C8h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // D0h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // D8h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // E0h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // E8h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // F0h
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,  // F8h
};
static_assert(std::size(kXlatPrtTable) == 256);

constexpr int kRowBytes = ViewerState::kHexRowBytes;
constexpr int kOffsetColumn = 5;      // six digits
constexpr int kWideOffsetColumn = 3;  // eight digits
constexpr uint32_t kSixDigitReach = 0x1000000;
constexpr int kFirstDigitColumn = 16;
constexpr int kOpeningColumn = 58;
constexpr uint8_t kRightTriangle = 0x10;
constexpr uint8_t kLeftTriangle = 0x11;

}  // namespace

void DrawHexView(Screen& screen, const ViewerState& state, std::span<const uint8_t> portion) {
  const uint16_t bytesLeft =
      state.hexTop < state.portionLen ? static_cast<uint16_t>(state.portionLen - state.hexTop) : 0;
  const uint32_t portionStart = (uint32_t{state.portionNo} - 1) * state.capacity;
  uint32_t absOffset = portionStart + state.hexTop;
  // Six digits hold offsets below 16 MiB. A portion that reaches past them shows all its
  // offsets in eight, so that the column keeps one width however the window moves in it.
  const bool wide = portionStart + state.portionLen > kSixDigitReach;
  const int offsetColumn = wide ? kWideOffsetColumn : kOffsetColumn;
  const int highShift = wide ? 28 : 20;
  auto cell = [](int row, int column) {
    return static_cast<uint16_t>(kDataAreaFirstCell + kScreenColumns * row + column - 1);
  };
  auto attributeAt = [&](uint32_t offset) {
    const bool bright = state.matchShown && offset >= state.searchPos &&
                        offset < uint32_t{state.searchPos} + state.findLen;
    return bright ? screen.Attrs().bright : screen.Attrs().normal;
  };

  screen.ClearViewArea();

  for (int row = 0; row < kViewRows && kRowBytes * row < bytesLeft; ++row) {
    uint16_t position = cell(row, offsetColumn);
    for (int shift = highShift; shift >= 0; shift -= 4) {
      screen.PutCell(position, kHexDigits[(absOffset >> shift) & 0xF], screen.Attrs().normal);
    }
    screen.PutCell(position, ':', screen.Attrs().normal);
    absOffset += kRowBytes;
  }

  const int shown =
      bytesLeft < ViewerState::kHexWindowBytes ? bytesLeft : ViewerState::kHexWindowBytes;
  for (int k = 0; k < shown; ++k) {
    const uint32_t offset = uint32_t{state.hexTop} + k;
    const uint8_t byte = portion[offset];
    const int p = k % kRowBytes;
    uint16_t position = cell(k / kRowBytes, kFirstDigitColumn + 10 * (p / 4) + 2 * (p % 4));
    const uint8_t attribute = attributeAt(offset);
    screen.PutCell(position, kHexDigits[byte >> 4], attribute);
    screen.PutCell(position, kHexDigits[byte & 0xF], attribute);
  }

  for (int row = 0; row < kViewRows && kRowBytes * row < bytesLeft; ++row) {
    const int n = bytesLeft - kRowBytes * row < kRowBytes ? bytesLeft - kRowBytes * row : kRowBytes;
    uint16_t position = cell(row, kOpeningColumn);
    screen.PutCell(position, state.xlatPrt ? '[' : kRightTriangle, screen.Attrs().normal);
    for (int p = 0; p < n; ++p) {
      const uint32_t offset = uint32_t{state.hexTop} + kRowBytes * row + p;
      const uint8_t byte = portion[offset];
      screen.PutCell(position, state.xlatPrt ? kXlatPrtTable[byte] : byte, attributeAt(offset));
    }
    screen.PutCell(position, state.xlatPrt ? ']' : kLeftTriangle, screen.Attrs().normal);
  }
}

}  // namespace vardex
