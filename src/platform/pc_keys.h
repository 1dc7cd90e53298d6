// The PC keyboard's keys by name: the scan codes BIOS keyboard function 00h reports with the US
// layout, the keystrokes of the keys without a character, and the function-key families. Every
// key table names its keys from here.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc.h"

namespace vardex {

// Scan codes.
namespace scan {
constexpr uint8_t kEsc = 0x01;
constexpr uint8_t kTwo = 0x03;  // the 2 key, which Ctrl-@ is typed on
constexpr uint8_t kBackspace = 0x0E;
constexpr uint8_t kTab = 0x0F;
constexpr uint8_t kEnter = 0x1C;
constexpr uint8_t kRightOfL = 0x27;  // the key right of L, where a national letter sits
constexpr uint8_t kSpace = 0x39;
constexpr uint8_t kF1 = 0x3B;
constexpr uint8_t kF2 = 0x3C;
constexpr uint8_t kF3 = 0x3D;
constexpr uint8_t kF4 = 0x3E;
constexpr uint8_t kF5 = 0x3F;
constexpr uint8_t kF6 = 0x40;
constexpr uint8_t kF7 = 0x41;
constexpr uint8_t kF8 = 0x42;
constexpr uint8_t kF9 = 0x43;
constexpr uint8_t kF10 = 0x44;
constexpr uint8_t kHome = 0x47;
constexpr uint8_t kUp = 0x48;
constexpr uint8_t kPgUp = 0x49;
constexpr uint8_t kLeft = 0x4B;
constexpr uint8_t kCentre = 0x4C;  // the keypad's 5
constexpr uint8_t kRight = 0x4D;
constexpr uint8_t kEnd = 0x4F;
constexpr uint8_t kDown = 0x50;
constexpr uint8_t kPgDn = 0x51;
constexpr uint8_t kIns = 0x52;
constexpr uint8_t kDel = 0x53;
constexpr uint8_t kShiftF1 = 0x54;
constexpr uint8_t kCtrlF1 = 0x5E;
constexpr uint8_t kAltF1 = 0x68;
constexpr uint8_t kAltF10 = 0x71;
constexpr uint8_t kCtrlEnd = 0x75;
constexpr uint8_t kCtrlHome = 0x77;
}  // namespace scan

// The characters that keys carry with their scan codes.
namespace character {
constexpr uint8_t kNone = 0x00;  // an extended key: the scan code says which
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kCtrlZ = 0x1A;
constexpr uint8_t kEsc = 0x1B;
}  // namespace character

// Keystrokes of the keys the viewer tells apart.
namespace key {
constexpr KeyStroke kEnter = {character::kEnter, scan::kEnter};
constexpr KeyStroke kBackspace = {character::kBackspace, scan::kBackspace};
constexpr KeyStroke kTab = {character::kTab, scan::kTab};
constexpr KeyStroke kShiftTab = {character::kNone, scan::kTab};
constexpr KeyStroke kEsc = {character::kEsc, scan::kEsc};
constexpr KeyStroke kHome = {character::kNone, scan::kHome};
constexpr KeyStroke kUp = {character::kNone, scan::kUp};
constexpr KeyStroke kPgUp = {character::kNone, scan::kPgUp};
constexpr KeyStroke kLeft = {character::kNone, scan::kLeft};
constexpr KeyStroke kCentre = {character::kNone, scan::kCentre};
constexpr KeyStroke kRight = {character::kNone, scan::kRight};
constexpr KeyStroke kEnd = {character::kNone, scan::kEnd};
constexpr KeyStroke kDown = {character::kNone, scan::kDown};
constexpr KeyStroke kPgDn = {character::kNone, scan::kPgDn};
constexpr KeyStroke kIns = {character::kNone, scan::kIns};
constexpr KeyStroke kDel = {character::kNone, scan::kDel};
constexpr KeyStroke kCtrlEnd = {character::kNone, scan::kCtrlEnd};
constexpr KeyStroke kCtrlHome = {character::kNone, scan::kCtrlHome};
}  // namespace key

// F1-F10 and their Shift, Ctrl and Alt forms: four families of ten consecutive scan codes.
enum class FunctionFamily : uint8_t { Plain, Shift, Ctrl, Alt };
constexpr int kFunctionKeysPerFamily = 10;
constexpr std::array<uint8_t, 4> kFunctionFamilyFirstScan = {
    scan::kF1,       // Plain
    scan::kShiftF1,  // Shift
    scan::kCtrlF1,   // Ctrl
    scan::kAltF1,    // Alt
};
static_assert(kFunctionFamilyFirstScan.size() == 4);

// The keystroke of F<number> (1-10) in a family.
constexpr KeyStroke FunctionKey(FunctionFamily family, int number) {
  return {character::kNone,
          static_cast<uint8_t>(kFunctionFamilyFirstScan[static_cast<int>(family)] + number - 1)};
}
static_assert(FunctionKey(FunctionFamily::Alt, 10).scan == scan::kAltF10);

}  // namespace vardex
