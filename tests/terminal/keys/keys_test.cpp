// The terminal's keys as PC keystrokes, by tables of typed characters and of key capabilities.
#include "terminal/keys/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pc/pc_keys.h"
#include "simulated/key_notation.h"

namespace vardex {
namespace {

// A character's scan code is written out: the keyboard's layout is what these check.
TEST(TerminalKeys, EveryCharacterGivesThePcKeystroke) {
  const struct {
    char32_t character;
    KeyStroke expected;
    const char* what;
  } cases[] = {
      // Backspace arrives as DEL or as BS.
      {0x7F, key::kBackspace, "Backspace as DEL"},
      {0x08, key::kBackspace, "Backspace as BS"},
      // Enter stays CR and Ctrl-J stays LF.
      {0x0D, key::kEnter, "Enter"},
      {0x0A, {0x0A, 0x24}, "Ctrl-J"},
      {0x09, key::kTab, "Tab"},
      {0x1B, key::kEsc, "Esc"},
      {0x01, {0x01, 0x1E}, "Ctrl-A"},
      {0x03, {0x03, 0x2E}, "Ctrl-C is a character in raw mode"},
      {0x1A, {0x1A, 0x2C}, "Ctrl-Z"},
      {0x00, {0x00, 0x03}, "Ctrl-@ is the PC's 0300h"},
      {U' ', {0x20, 0x39}, "space"},
      {U'a', {0x61, 0x1E}, "a"},
      {U'A', {0x41, 0x1E}, "A comes capitalised from the terminal"},
      {U'5', {0x35, 0x06}, "5"},
      {U'/', {0x2F, 0x35}, "/"},
      {U'\'', {0x27, 0x28}, "apostrophe"},
      {U'=', {0x3D, 0x0D}, "="},
      {U'?', {0x3F, 0x35}, "?"},
      {U'~', {0x7E, 0x29}, "~"},
      // A typed character outside ASCII is its PC code, from a key that has a scan code.
      {U'\u00E9', {0x82, 0x27}, "e acute"},
      {U'\u00FC', {0x81, 0x27}, "u diaeresis"},
      {U'\u2591', {0xB0, 0x27}, "light shade"},
      // A character the PC character set lacks is a key without a character.
      {U'\u20AC', {0x00, 0x00}, "euro sign"},
      {U'\u00A0', {0x00, 0x00}, "no-break space (FFh shows blank, but is not typed)"},
  };
  for (const auto& c : cases) {
    const KeyStroke got = PcKeyFor(c.character);
    EXPECT_EQ(got, c.expected) << c.what << ": got " << int{got.character} << "/" << int{got.scan};
  }
}

// Alt with a key: a key without a character, with the scan code of the key pressed.
TEST(TerminalKeys, AltWithACharacterHasOnlyTheKeysScanCode) {
  EXPECT_EQ(PcAltKeyFor('x'), (KeyStroke{0x00, 0x2D}));
  EXPECT_EQ(PcAltKeyFor('X'), (KeyStroke{0x00, 0x2D}));
  EXPECT_EQ(PcAltKeyFor('1'), (KeyStroke{0x00, 0x02}));
  EXPECT_EQ(PcAltKeyFor(0x7F), (KeyStroke{0x00, 0x0E}));
}

// Alt with a whole key after Esc: as xterm-256color gives Alt with that key.
TEST(TerminalKeys, AltWithAKeyIsThePcsAltKeyOrNone) {
  const struct {
    const char* key;
    const char* withAlt;
  } cases[] = {
      {"<F1>", "<A-F1>"},         {"<F10>", "<A-F10>"},      {"<A-F5>", "<A-F5>"},
      {"<S-F1>", "<scan:00>"},    {"<C-F10>", "<scan:00>"},  {"<PgDn>", "<scan:00>"},
      {"<Up>", "<scan:00>"},      {"<C-Home>", "<scan:00>"}, {"<scan:0F>", "<scan:00>"},
      {"<scan:00>", "<scan:00>"}, {"<Enter>", "<scan:1C>"},  {"<C-a>", "<scan:1E>"},
      {"a", "<scan:1E>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatKeys({PcKeyWithAlt(ParseKeys(c.key).value().at(0))}), c.withAlt) << c.key;
  }
}

TEST(TerminalKeys, EveryCapabilityGivesThePcKeystroke) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"kf1", "<F1>"},
      {"kf6", "<F6>"},
      {"kf10", "<F10>"},
      // tmux-256color and xterm number Shift-F1..F10 as kf13..kf22,
      {"kf13", "<S-F1>"},
      {"kf22", "<S-F10>"},
      // Ctrl-F1..F10 as kf25..kf34,
      {"kf25", "<C-F1>"},
      {"kf34", "<C-F10>"},
      // and Alt-F1..F10 as kf49..kf58.
      {"kf49", "<A-F1>"},
      {"kf53", "<A-F5>"},
      {"kf58", "<A-F10>"},
      // F11, F12, Ctrl-Shift-F1 (kf37), F0 and the last, kf63, are not keys of the PC keyboard.
      {"kf11", "<scan:00>"},
      {"kf12", "<scan:00>"},
      {"kf37", "<scan:00>"},
      {"kf0", "<scan:00>"},
      {"kf63", "<scan:00>"},
      {"khome", "<Home>"},
      {"kend", "<End>"},
      {"kpp", "<PgUp>"},
      {"knp", "<PgDn>"},
      {"kcuu1", "<Up>"},
      {"kcud1", "<Down>"},
      {"kcub1", "<Left>"},
      {"kcuf1", "<Right>"},
      {"kich1", "<Ins>"},
      {"kdch1", "<Del>"},
      // The keypad in application mode: the PC's with NumLock off, by the key's place.
      {"ka1", "<Home>"},
      {"ka2", "<Up>"},
      {"ka3", "<PgUp>"},
      {"kb1", "<Left>"},
      {"kb2", "<scan:4C>"},
      {"kb3", "<Right>"},
      {"kc1", "<End>"},
      {"kc2", "<Down>"},
      {"kc3", "<PgDn>"},
      {"kent", "<Enter>"},
      {"kp5", "<scan:4C>"},
      {"kpZRO", "<Ins>"},
      {"kpDOT", "<Del>"},
      {"kpADD", "<x:2B:4E>"},
      {"kpSUB", "<x:2D:4A>"},
      {"kpMUL", "<x:2A:37>"},
      {"kpDIV", "/"},
      {"kpCMA", ","},
      {"kpNUM", "<scan:00>"},
      // Shift with a grey key is the plain key; Shift-Up and Shift-Down are scrolling keys.
      {"kHOM", "<Home>"},
      {"kEND", "<End>"},
      {"kPRV", "<PgUp>"},
      {"kNXT", "<PgDn>"},
      {"kLFT", "<Left>"},
      {"kRIT", "<Right>"},
      {"kri", "<Up>"},
      {"kind", "<Down>"},
      {"kUP", "<Up>"},
      {"kDN", "<Down>"},
      {"kUP2", "<Up>"},
      {"kFND", "<Home>"},
      {"kIC", "<scan:00>"},
      {"kcbt", "<scan:0F>"},
      {"kcbt2", "<scan:0F>"},
      {"kbs", "<Bs>"},
      // Descriptions of the VT220's kind name ESC [1~ and ESC [4~ Find and Select.
      {"kfnd", "<Home>"},
      {"kslt", "<End>"},
      {"kspd", "<C-z>"},
      // Ctrl-Home and Ctrl-End exist only as extended capabilities.
      {"kHOM5", "<C-Home>"},
      {"kEND5", "<C-End>"},
      // Keys the PC does not have.
      {"kmous", "<scan:00>"},
      {"kUP5", "<scan:00>"},
      {"kDN9", "<scan:00>"},
      {"kUPX", "<scan:00>"},
      {"kDC3", "<scan:00>"},
      {"kHOM3", "<scan:00>"},
      {"kbeg", "<scan:00>"},
      {"kfoo", "<scan:00>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatKeys({PcKeyForCapability(c.name)}), c.expected) << c.name;
}

}  // namespace
}  // namespace vardex
