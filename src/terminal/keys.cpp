// The terminal's keys as PC keystrokes. Scan codes are those of the IBM PC keyboard with the
// US layout, read through BIOS keyboard function 00h.
#include "terminal/keys.h"

#include <array>
#include <iterator>
#include <optional>

#include "platform/cp437.h"
#include "platform/pc_keyboard.h"

// Only the KEY_ constants are wanted here; no ncurses type or call.
#define NCURSES_NOMACROS
#include <curses.h>

namespace vardex {

namespace {

// Function keys come in blocks of ten, numbered as terminfo numbers them (kf1, kf13, ...).
struct FunctionKeyBlock {
  int firstNumber;
  uint8_t firstScan;
};

// terminfo numbers the shifted keys from kf13, Ctrl from kf25 and Alt from kf49.
constexpr FunctionKeyBlock kFunctionKeyBlocks[] = {
    {1, 0x3B},
    {13, 0x54},
    {25, 0x5E},
    {49, 0x68},
};
static_assert(std::size(kFunctionKeyBlocks) == 4);

struct KeyCodeEntry {
  int code;
  uint8_t character;
  uint8_t scan;
};

constexpr KeyCodeEntry kKeyCodes[] = {
    {KEY_HOME, 0x00, 0x47},
    {KEY_UP, 0x00, 0x48},
    {KEY_PPAGE, 0x00, 0x49},
    {KEY_LEFT, 0x00, 0x4B},
    {KEY_RIGHT, 0x00, 0x4D},
    {KEY_END, 0x00, 0x4F},
    {KEY_DOWN, 0x00, 0x50},
    {KEY_NPAGE, 0x00, 0x51},
    {KEY_IC, 0x00, 0x52},
    {KEY_DC, 0x00, 0x53},
    {KEY_A1, 0x00, 0x47},  // keypad keys of terminals in application mode
    {KEY_A3, 0x00, 0x49},
    {KEY_B2, 0x00, 0x4C},
    {KEY_C1, 0x00, 0x4F},
    {KEY_C3, 0x00, 0x51},
    {KEY_ENTER, 0x0D, 0x1C},
    {KEY_SHOME, 0x00, 0x47},  // Shift with a grey cursor key: the plain key on the PC
    {KEY_SR, 0x00, 0x48},
    {KEY_SPREVIOUS, 0x00, 0x49},
    {KEY_SLEFT, 0x00, 0x4B},
    {KEY_SRIGHT, 0x00, 0x4D},
    {KEY_SEND, 0x00, 0x4F},
    {KEY_SF, 0x00, 0x50},
    {KEY_SNEXT, 0x00, 0x51},
    {KEY_BTAB, 0x00, 0x0F},       // Shift-Tab: no character, the Tab key's scan code
    {KEY_BACKSPACE, 0x08, 0x0E},  // Backspace when it matches the terminal's kbs
    // vt220, xterm-mono, rxvt-unicode and gnome name ESC [1~ and ESC [4~ after the VT220's
    // Find and Select keys, which sit where the PC keyboard has Home and End.
    {KEY_FIND, 0x00, 0x47},
    {KEY_SELECT, 0x00, 0x4F},
    {KEY_SUSPEND, 0x1A, 0x2C},  // linux names Ctrl-Z (its kspd) the suspend key
};
static_assert(std::size(kKeyCodes) == 29);

constexpr uint8_t kCtrlHomeScan = 0x77;
constexpr uint8_t kCtrlEndScan = 0x75;

// Control characters 00h-1Fh: Ctrl with the key whose scan code is given.
constexpr std::array<uint8_t, 32> kControlScans = {
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // 00 Ctrl-@ (the 2 key), Ctrl-A..G
    0x0E, 0x0F, 0x24, 0x25, 0x26, 0x1C, 0x31, 0x18,  // 08 Backspace, Tab, Ctrl-J..L, Enter, N, O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // 10 Ctrl-P..W
    0x2D, 0x15, 0x2C, 0x01, 0x2B, 0x1B, 0x07, 0x0C,  // 18 Ctrl-X..Z, Esc, Ctrl-\ ] ^ _
};
static_assert(kControlScans.size() == 0x20);

// A national letter sits on one of the keys the US layout gives to punctuation, which one
// depends on the layout; all of them report the key right of L.
constexpr uint8_t kNationalKeyScan = 0x27;

KeyStroke KeyForCode(int code, const ExtendedKeyCodes& extended) {
  for (const FunctionKeyBlock& block : kFunctionKeyBlocks) {
    const int first = KEY_F(block.firstNumber);
    if (code >= first && code < first + 10) {
      return {0x00, static_cast<uint8_t>(block.firstScan + (code - first))};
    }
  }
  for (const KeyCodeEntry& entry : kKeyCodes) {
    if (entry.code == code) return {entry.character, entry.scan};
  }
  if (extended.ctrlHome != 0 && code == extended.ctrlHome) return {0x00, kCtrlHomeScan};
  if (extended.ctrlEnd != 0 && code == extended.ctrlEnd) return {0x00, kCtrlEndScan};
  return {};
}

KeyStroke KeyForCharacter(uint32_t c) {
  // Ctrl-@ is the PC's 0300h, a key without a character.
  if (c == 0x00) return {0x00, kControlScans[0]};
  if (c < 0x20) return {static_cast<uint8_t>(c), kControlScans[c]};
  if (c < 0x7F) return {static_cast<uint8_t>(c), ScanCodeOfCharacter(static_cast<uint8_t>(c))};
  // Terminals send DEL for the Backspace key.
  if (c == 0x7F) return {0x08, 0x0E};
  const std::optional<uint8_t> code = Cp437FromUnicode(static_cast<char32_t>(c));
  if (!code) return {};
  return {*code, kNationalKeyScan};
}

// The ends of xterm's F1-F10 sequences: ESC O P or, with a modifier m, ESC [ 1 ; m P for F1;
// ESC [ 15 ~ or ESC [ 15 ; m ~ for F5.
constexpr const char* kFunctionKeyEnds[] = {"P", "Q", "R", "S", "15", "17", "18", "19", "20", "21"};
static_assert(std::size(kFunctionKeyEnds) == 10);

// xterm's modifier numbers, with the terminfo numbers of their F1 (Shift kf13, Alt kf49,
// Ctrl kf25).
struct FunctionKeyModifier {
  char number;
  int firstKey;
};
constexpr FunctionKeyModifier kFunctionKeyModifiers[] = {
    {'2', 13},
    {'3', 49},
    {'5', 25},
};
static_assert(std::size(kFunctionKeyModifiers) == 3);

struct FixedSequence {
  const char* sequence;
  int code;
};
constexpr FixedSequence kFixedSequences[] = {
    {"\033[1~", KEY_HOME},                          // tmux and the Linux console
    {"\033[4~", KEY_END},   {"\033[H", KEY_HOME},   // xterm
    {"\033[F", KEY_END},    {"\033OH", KEY_HOME},   // xterm in application mode
    {"\033OF", KEY_END},    {"\033[7~", KEY_HOME},  // rxvt
    {"\033[8~", KEY_END},   {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[A", KEY_UP},
    {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},  // cursor keys in application mode
    {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
    {"\033[11~", KEY_F(1)},  // rxvt's F1-F4
    {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
    {"\033OM", KEY_ENTER},  // the keypad's Enter in application mode
    {"\033[Z", KEY_BTAB},   // Shift-Tab
};
static_assert(std::size(kFixedSequences) == 26);

}  // namespace

std::vector<KeySequence> CommonKeySequences(const ExtendedKeyCodes& extended) {
  std::vector<KeySequence> sequences;
  for (const FixedSequence& fixed : kFixedSequences)
    sequences.push_back({fixed.sequence, fixed.code});
  for (int key = 0; key < 10; ++key) {
    const std::string end = kFunctionKeyEnds[key];
    const bool letter = key < 4;
    sequences.push_back({letter ? "\033O" + end : "\033[" + end + "~", KEY_F(1 + key)});
    for (const FunctionKeyModifier& modifier : kFunctionKeyModifiers) {
      const std::string withModifier = std::string(";") + modifier.number;
      sequences.push_back(
          {letter ? "\033[1" + withModifier + end : "\033[" + end + withModifier + "~",
           KEY_F(modifier.firstKey + key)});
    }
  }
  if (extended.ctrlHome != 0) sequences.push_back({"\033[1;5H", extended.ctrlHome});
  if (extended.ctrlEnd != 0) sequences.push_back({"\033[1;5F", extended.ctrlEnd});
  return sequences;
}

KeyStroke PcKeyFor(TerminalInput input, const ExtendedKeyCodes& extended) {
  if (input.keyCode) return KeyForCode(static_cast<int>(input.value), extended);
  return KeyForCharacter(input.value);
}

KeyStroke PcAltKeyFor(uint32_t character) {
  return {0x00, KeyForCharacter(character).scan};
}

}  // namespace vardex
