// The terminal's keys as PC keystrokes, by tables of typed characters, of key capabilities and
// of the common sequences.
#include "terminal/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "simulated/key_notation.h"

namespace vardex {
namespace {

TEST(TerminalKeys, EveryCharacterGivesThePcKeystroke) {
  const struct {
    char32_t character;
    KeyStroke expected;
    const char* what;
  } cases[] = {
      // Backspace arrives as DEL or as BS.
      {0x7F, {0x08, 0x0E}, "Backspace as DEL"},
      {0x08, {0x08, 0x0E}, "Backspace as BS"},
      // Enter stays CR and Ctrl-J stays LF.
      {0x0D, {0x0D, 0x1C}, "Enter"},
      {0x0A, {0x0A, 0x24}, "Ctrl-J"},
      {0x09, {0x09, 0x0F}, "Tab"},
      {0x1B, {0x1B, 0x01}, "Esc"},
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
      // Application keypad keys of some terminals.
      {"ka1", "<Home>"},
      {"ka3", "<PgUp>"},
      {"kb2", "<scan:4C>"},
      {"kc1", "<End>"},
      {"kc3", "<PgDn>"},
      {"kent", "<Enter>"},
      // Shift with a grey key is the plain key; Shift-Up and Shift-Down are scrolling keys.
      {"kHOM", "<Home>"},
      {"kEND", "<End>"},
      {"kPRV", "<PgUp>"},
      {"kNXT", "<PgDn>"},
      {"kLFT", "<Left>"},
      {"kRIT", "<Right>"},
      {"kri", "<Up>"},
      {"kind", "<Down>"},
      {"kcbt", "<scan:0F>"},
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
      {"kDC3", "<scan:00>"},
      {"kbeg", "<scan:00>"},
      {"kfoo", "<scan:00>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatKeys({PcKeyForCapability(c.name)}), c.expected) << c.name;
}

// What the common sequences stand for: the sequences tmux and xterm send.
TEST(TerminalKeys, CommonSequencesAreThePcKeys) {
  const std::vector<KeySequence> sequences = CommonKeySequences();
  const auto keyFor = [&](const std::string& sequence) {
    for (const KeySequence& key : sequences) {
      if (key.sequence == sequence) return FormatKeys({key.key});
    }
    return std::string("unbound");
  };
  const struct {
    const char* sequence;
    const char* expected;
    const char* what;
  } cases[] = {
      {"\033OP", "<F1>", "F1"},
      {"\033OS", "<F4>", "F4"},
      {"\033[15~", "<F5>", "F5"},
      {"\033[21~", "<F10>", "F10"},
      {"\033[11~", "<F1>", "rxvt F1"},
      {"\033[14~", "<F4>", "rxvt F4"},
      {"\033[1;2P", "<S-F1>", "Shift-F1"},
      {"\033[21;2~", "<S-F10>", "Shift-F10"},
      {"\033[1;5S", "<C-F4>", "Ctrl-F4"},
      {"\033[17;5~", "<C-F6>", "Ctrl-F6"},
      {"\033[1;3Q", "<A-F2>", "Alt-F2"},
      {"\033[21;3~", "<A-F10>", "Alt-F10"},
      {"\033[1~", "<Home>", "tmux Home"},
      {"\033[4~", "<End>", "tmux End"},
      {"\033[H", "<Home>", "xterm Home"},
      {"\033[F", "<End>", "xterm End"},
      {"\033OH", "<Home>", "xterm Home, application mode"},
      {"\033OF", "<End>", "xterm End, application mode"},
      {"\033[7~", "<Home>", "rxvt Home"},
      {"\033[8~", "<End>", "rxvt End"},
      {"\033[5~", "<PgUp>", "PgUp"},
      {"\033[6~", "<PgDn>", "PgDn"},
      {"\033[2~", "<Ins>", "Ins"},
      {"\033[3~", "<Del>", "Del"},
      {"\033OA", "<Up>", "Up, application mode"},
      {"\033[B", "<Down>", "Down"},
      {"\033[D", "<Left>", "Left"},
      {"\033OC", "<Right>", "Right, application mode"},
      {"\033[1;5H", "<C-Home>", "Ctrl-Home"},
      {"\033[1;5F", "<C-End>", "Ctrl-End"},
      {"\033OM", "<Enter>", "keypad Enter"},
      {"\033[Z", "<scan:0F>", "Shift-Tab"},
      {"\033[1;5A", "unbound", "Ctrl-Up is not among them"},
  };
  for (const auto& c : cases) EXPECT_EQ(keyFor(c.sequence), c.expected) << c.what;

  std::set<std::string> distinct;
  for (const KeySequence& key : sequences) {
    EXPECT_TRUE(distinct.insert(key.sequence).second) << "twice: " << key.sequence.substr(1);
    EXPECT_NE(key.key, KeyStroke{}) << key.sequence.substr(1);
  }
  // 28 fixed sequences and F1-F10 plain, with Shift, with Alt and with Ctrl.
  EXPECT_EQ(sequences.size(), 28u + 40u);
}

}  // namespace
}  // namespace vardex
