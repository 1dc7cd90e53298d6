// The PC keyboard's keys by name: the scan codes BIOS keyboard function 00h reports with the US
// layout, the keystrokes of the keys without a character, and the function-key families. Every
// key table names its keys from here.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "pc/pc.h"

namespace vardex {

// Scan codes.
namespace scan {
constexpr uint8_t kEsc = 0x01;
constexpr uint8_t kTwo = 0x03;  // the 2 key, which Ctrl-@ is typed on
constexpr uint8_t kBackspace = 0x0E;
constexpr uint8_t kTab = 0x0F;
constexpr uint8_t kEnter = 0x1C;
constexpr uint8_t kRightOfL = 0x27;    // the key right of L, where a national letter sits
constexpr uint8_t kKeypadStar = 0x37;  // the keypad's grey keys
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
constexpr uint8_t kKeypadMinus = 0x4A;
constexpr uint8_t kCentre = 0x4C;  // the keypad's 5
constexpr uint8_t kRight = 0x4D;
constexpr uint8_t kKeypadPlus = 0x4E;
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

// The key that types each printable ASCII character (20h to 7Eh), indexed from 20h.
constexpr std::array<uint8_t, 0x7F - 0x20> kOfCharacter = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  // 20h  ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // 28h ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 30h 0 1 2 3 4 5 6 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 38h 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // 40h @ A B C D E F G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // 48h H I J K L M N O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // 50h P Q R S T U V W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // 58h X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // 60h ` a b c d e f g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // 68h h i j k l m n o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // 70h p q r s t u v w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // 78h x y z { | } ~
};
static_assert(kOfCharacter.size() == 95);
}  // namespace scan

// The scan code of the key that types a printable ASCII character (20h to 7Eh).
inline uint8_t ScanCodeOfCharacter(uint8_t character) {
  assert(character >= 0x20 && character < 0x7F);
  return scan::kOfCharacter[character - 0x20];
}

// The characters that keys carry with their scan codes.
namespace character {
constexpr uint8_t kNone = 0x00;  // an extended key: the scan code says which
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kCtrlZ = 0x1A;
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kGreyKey = 0xE0;  // the enhanced keyboard's own cursor block, with its scan code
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

// The keystroke of the key that types a printable ASCII character, unshifted or with Shift.
constexpr KeyStroke CharacterKey(uint8_t printable) {
  return {printable, scan::kOfCharacter.at(printable - 0x20)};
}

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
