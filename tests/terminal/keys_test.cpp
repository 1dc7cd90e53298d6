// The terminal's keys as PC keystrokes, by a table of what get_wch delivers.
#include "terminal/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#define NCURSES_NOMACROS
#include <curses.h>

namespace vardex {
namespace {

// Stand-ins for the key codes that kHOM5 and kEND5 are bound to at run time.
constexpr ExtendedKeyCodes kExtended = {0x221, 0x216};

struct KeyCase {
  TerminalInput input;
  KeyStroke expected;
  const char* what;
};

TerminalInput Code(int code) {
  return {true, static_cast<uint32_t>(code)};
}
TerminalInput Char(char32_t c) {
  return {false, static_cast<uint32_t>(c)};
}

const KeyCase kKeyCases[] = {
    {Code(KEY_F(1)), {0x00, 0x3B}, "F1"},
    {Code(KEY_F(6)), {0x00, 0x40}, "F6"},
    {Code(KEY_F(10)), {0x00, 0x44}, "F10"},
    // tmux-256color and xterm number Shift-F1..F10 as kf13..kf22,
    {Code(KEY_F(13)), {0x00, 0x54}, "Shift-F1"},
    {Code(KEY_F(22)), {0x00, 0x5D}, "Shift-F10"},
    // Ctrl-F1..F10 as kf25..kf34,
    {Code(KEY_F(25)), {0x00, 0x5E}, "Ctrl-F1"},
    {Code(KEY_F(34)), {0x00, 0x67}, "Ctrl-F10"},
    // and Alt-F1..F10 as kf49..kf58.
    {Code(KEY_F(49)), {0x00, 0x68}, "Alt-F1"},
    {Code(KEY_F(53)), {0x00, 0x6C}, "Alt-F5"},
    {Code(KEY_F(58)), {0x00, 0x71}, "Alt-F10"},
    // F11, F12 and Ctrl-Shift-F1 (kf37) are not keys of the PC keyboard.
    {Code(KEY_F(11)), {0x00, 0x00}, "F11"},
    {Code(KEY_F(37)), {0x00, 0x00}, "Ctrl-Shift-F1"},
    {Code(KEY_HOME), {0x00, 0x47}, "Home"},
    {Code(KEY_END), {0x00, 0x4F}, "End"},
    {Code(KEY_PPAGE), {0x00, 0x49}, "PgUp"},
    {Code(KEY_NPAGE), {0x00, 0x51}, "PgDn"},
    {Code(KEY_UP), {0x00, 0x48}, "Up"},
    {Code(KEY_DOWN), {0x00, 0x50}, "Down"},
    {Code(KEY_LEFT), {0x00, 0x4B}, "Left"},
    {Code(KEY_RIGHT), {0x00, 0x4D}, "Right"},
    {Code(KEY_IC), {0x00, 0x52}, "Ins"},
    {Code(KEY_DC), {0x00, 0x53}, "Del"},
    // Application keypad codes of some terminals.
    {Code(KEY_A1), {0x00, 0x47}, "keypad Home"},
    {Code(KEY_C3), {0x00, 0x51}, "keypad PgDn"},
    {Code(KEY_ENTER), {0x0D, 0x1C}, "keypad Enter"},
    {Code(KEY_SHOME), {0x00, 0x47}, "Shift-Home"},
    {Code(KEY_SF), {0x00, 0x50}, "Shift-Down arrives as scroll-forward"},
    {Code(KEY_BTAB), {0x00, 0x0F}, "Shift-Tab"},
    // Descriptions of the VT220's kind name ESC [1~ and ESC [4~ Find and Select.
    {Code(KEY_FIND), {0x00, 0x47}, "Find is Home"},
    {Code(KEY_SELECT), {0x00, 0x4F}, "Select is End"},
    {Code(KEY_SUSPEND), {0x1A, 0x2C}, "linux's suspend key is Ctrl-Z"},
    // Ctrl-Home and Ctrl-End exist only as extended capabilities.
    {Code(kExtended.ctrlHome), {0x00, 0x77}, "Ctrl-Home"},
    {Code(kExtended.ctrlEnd), {0x00, 0x75}, "Ctrl-End"},
    {Code(KEY_MOUSE), {0x00, 0x00}, "a key code the PC has no key for"},
    // Backspace arrives as KEY_BACKSPACE when kbs matches, else as DEL or as BS.
    {Code(KEY_BACKSPACE), {0x08, 0x0E}, "Backspace as KEY_BACKSPACE"},
    {Char(0x7F), {0x08, 0x0E}, "Backspace as DEL"},
    {Char(0x08), {0x08, 0x0E}, "Backspace as BS"},
    // With nonl() Enter stays CR and Ctrl-J stays LF.
    {Char(0x0D), {0x0D, 0x1C}, "Enter"},
    {Char(0x0A), {0x0A, 0x24}, "Ctrl-J"},
    {Char(0x09), {0x09, 0x0F}, "Tab"},
    {Char(0x1B), {0x1B, 0x01}, "Esc"},
    {Char(0x01), {0x01, 0x1E}, "Ctrl-A"},
    {Char(0x03), {0x03, 0x2E}, "Ctrl-C is a character in raw mode"},
    {Char(0x1A), {0x1A, 0x2C}, "Ctrl-Z"},
    {Char(0x00), {0x00, 0x03}, "Ctrl-@ is the PC's 0300h"},
    {Char(U' '), {0x20, 0x39}, "space"},
    {Char(U'a'), {0x61, 0x1E}, "a"},
    {Char(U'A'), {0x41, 0x1E}, "A comes capitalised from the terminal"},
    {Char(U'5'), {0x35, 0x06}, "5"},
    {Char(U'/'), {0x2F, 0x35}, "/"},
    {Char(U'\''), {0x27, 0x28}, "apostrophe"},
    {Char(U'='), {0x3D, 0x0D}, "="},
    {Char(U'?'), {0x3F, 0x35}, "?"},
    {Char(U'~'), {0x7E, 0x29}, "~"},
    // A typed character outside ASCII is its PC code, from a key that has a scan code.
    {Char(U'\u00E9'), {0x82, 0x27}, "e acute"},
    {Char(U'\u00FC'), {0x81, 0x27}, "u diaeresis"},
    {Char(U'\u2591'), {0xB0, 0x27}, "light shade"},
    // A character the PC character set lacks is a key without a character.
    {Char(U'\u20AC'), {0x00, 0x00}, "euro sign"},
    {Char(U'\u00A0'), {0x00, 0x00}, "no-break space (FFh shows blank, but is not typed)"},
};

TEST(TerminalKeys, EveryInputGivesThePcKeystroke) {
  for (const KeyCase& c : kKeyCases) {
    const KeyStroke got = PcKeyFor(c.input, kExtended);
    EXPECT_EQ(got, c.expected) << c.what << ": got " << int{got.character} << "/" << int{got.scan};
  }
}

// Alt with a key: a key without a character, with the scan code of the key pressed.
TEST(TerminalKeys, AltWithACharacterHasOnlyTheKeysScanCode) {
  EXPECT_EQ(PcAltKeyFor('x'), (KeyStroke{0x00, 0x2D}));
  EXPECT_EQ(PcAltKeyFor('X'), (KeyStroke{0x00, 0x2D}));
  EXPECT_EQ(PcAltKeyFor('1'), (KeyStroke{0x00, 0x02}));
}

TEST(TerminalKeys, WithoutExtendedCapabilitiesNoCodeIsCtrlHome) {
  EXPECT_EQ(PcKeyFor(Code(kExtended.ctrlHome), {}), (KeyStroke{0x00, 0x00}));
  EXPECT_EQ(PcKeyFor(Code(0), {}), (KeyStroke{0x00, 0x00}));
}

// What the common sequences are bound to, as keystrokes: the sequences tmux and xterm send.
TEST(TerminalKeys, CommonSequencesAreThePcKeys) {
  const std::vector<KeySequence> sequences = CommonKeySequences(kExtended);
  const auto keyFor = [&](const std::string& sequence) {
    for (const KeySequence& key : sequences) {
      if (key.sequence == sequence) return PcKeyFor(Code(key.code), kExtended);
    }
    return KeyStroke{0xFF, 0xFF};
  };
  const struct {
    const char* sequence;
    KeyStroke expected;
    const char* what;
  } cases[] = {
      {"\033OP", {0x00, 0x3B}, "F1"},
      {"\033[15~", {0x00, 0x3F}, "F5"},
      {"\033[21~", {0x00, 0x44}, "F10"},
      {"\033[11~", {0x00, 0x3B}, "rxvt F1"},
      {"\033[1;2P", {0x00, 0x54}, "Shift-F1"},
      {"\033[21;2~", {0x00, 0x5D}, "Shift-F10"},
      {"\033[1;5S", {0x00, 0x61}, "Ctrl-F4"},
      {"\033[17;5~", {0x00, 0x63}, "Ctrl-F6"},
      {"\033[1;3Q", {0x00, 0x69}, "Alt-F2"},
      {"\033[21;3~", {0x00, 0x71}, "Alt-F10"},
      {"\033[1~", {0x00, 0x47}, "tmux Home"},
      {"\033[F", {0x00, 0x4F}, "xterm End"},
      {"\033[5~", {0x00, 0x49}, "PgUp"},
      {"\033[6~", {0x00, 0x51}, "PgDn"},
      {"\033[2~", {0x00, 0x52}, "Ins"},
      {"\033[3~", {0x00, 0x53}, "Del"},
      {"\033OA", {0x00, 0x48}, "Up, application mode"},
      {"\033[D", {0x00, 0x4B}, "Left"},
      {"\033[1;5H", {0x00, 0x77}, "Ctrl-Home"},
      {"\033[1;5F", {0x00, 0x75}, "Ctrl-End"},
      {"\033OM", {0x0D, 0x1C}, "keypad Enter"},
      {"\033[Z", {0x00, 0x0F}, "Shift-Tab"},
  };
  for (const auto& c : cases) EXPECT_EQ(keyFor(c.sequence), c.expected) << c.what;

  std::set<std::string> distinct;
  for (const KeySequence& key : sequences) {
    EXPECT_TRUE(distinct.insert(key.sequence).second) << "bound twice: " << key.sequence.substr(1);
  }
  // Without codes for them, Ctrl-Home and Ctrl-End are not bound at all.
  for (const KeySequence& key : CommonKeySequences({}))
    EXPECT_NE(key.code, 0) << key.sequence.substr(1);
}

}  // namespace
}  // namespace vardex
