// Key scripts and their notation.
#include "simulated/key_notation.h"

#include <gtest/gtest.h>

#include <utility>

#include "pc/pc_keys.h"

namespace vardex {
namespace {

TEST(KeyNotation, EveryNameGivesItsKeyAndFormatsBackTheSame) {
  struct Case {
    const char* notation;
    KeyStroke key;
  };
  // The characters' scan codes are written out: this table is what checks the key of each one.
  // clang-format off
  const Case cases[] = {
      {"<Enter>",   key::kEnter},
      {"<Bs>",      key::kBackspace},
      {"<Tab>",     key::kTab},
      {"<Esc>",     key::kEsc},
      {"<lt>",      {'<', 0x33}},
      {"<Home>",    key::kHome},
      {"<Up>",      key::kUp},
      {"<PgUp>",    key::kPgUp},
      {"<Left>",    key::kLeft},
      {"<Right>",   key::kRight},
      {"<End>",     key::kEnd},
      {"<Down>",    key::kDown},
      {"<PgDn>",    key::kPgDn},
      {"<Ins>",     key::kIns},
      {"<Del>",     key::kDel},
      {"<C-End>",   key::kCtrlEnd},
      {"<C-Home>",  key::kCtrlHome},
      {"<C-a>",     {0x01, 0x1E}},
      {"<C-h>",     {0x08, 0x23}},
      {"<C-m>",     {0x0D, 0x32}},
      {"<C-z>",     {0x1A, 0x2C}},
      {"<x:82>",    {0x82, 0x00}},
      {"<x:FF>",    {0xFF, 0x00}},
      {"<scan:00>", {0, 0x00}},
      {"<scan:3A>", {0, 0x3A}},
      {"<x:35:4C>", {'5', 0x4C}},
      {" ",         {' ', 0x39}},
      {"a",         {'a', 0x1E}},
      {"A",         {'A', 0x1E}},
      {"0",         {'0', 0x0B}},
      {"/",         {'/', 0x35}},
      {"?",         {'?', 0x35}},
      {">",         {'>', 0x34}},
      {"~",         {'~', 0x29}},
      {"\\",        {'\\', 0x2B}},
      {"\"",        {'"', 0x28}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // ParseKeys gives an optional; the ASSERT below stops the test before an empty one would be
    // dereferenced.
    auto keys = ParseKeys(c.notation);
    ASSERT_TRUE(keys) << c.notation;
    // The scan code counts in the comparison: <C-m> and <Enter> share the character 0x0D and are
    // told apart by it.
    EXPECT_EQ(*keys, std::vector<KeyStroke>{c.key}) << c.notation;
    EXPECT_EQ(FormatKeys(*keys), c.notation);
  }
  // The scan code of the first key in each family; the other nine follow it without gaps.
  const std::pair<const char*, uint8_t> families[] = {
      {"F", scan::kF1},
      {"S-F", scan::kShiftF1},
      {"C-F", scan::kCtrlF1},
      {"A-F", scan::kAltF1},
  };
  for (auto [prefix, first] : families) {
    for (int n = 1; n <= 10; ++n) {
      std::string name = std::string("<") + prefix + std::to_string(n) + ">";
      auto keys = ParseKeys(name);
      ASSERT_TRUE(keys) << name;
      // For n = 10 the code is the first one plus 9, so F10 is 0x3B + 9 = 0x44. The cast is needed
      // because the sum is an int, which braces would refuse to narrow.
      EXPECT_EQ(*keys,
                (std::vector<KeyStroke>{{character::kNone, static_cast<uint8_t>(first + n - 1)}}));
      EXPECT_EQ(FormatKeys(*keys), name);
    }
  }
}

TEST(KeyNotation, ScriptsOfSeveralKeysRoundTrip) {
  auto keys = ParseKeys("down 5<Enter><PgDn><F9><S-F1><C-Home>/a<lt>b");
  ASSERT_TRUE(keys);
  // The text "down 5" gives 6 keys, the five names after it 5, "/a" 2, and <lt> and b one each:
  // 15.
  EXPECT_EQ(keys->size(), 15u);
  EXPECT_EQ(FormatKeys(*keys), "down 5<Enter><PgDn><F9><S-F1><C-Home>/a<lt>b");
  // Every possible keystroke survives formatting and parsing.
  std::vector<KeyStroke> all;
  // The counters are int because a uint8_t would wrap from 255 to 0 and never end the loop. All
  // 65,536 keystrokes go into one script, so notations standing side by side are tested too.
  for (int c = 0; c < 256; ++c) {
    for (int s = 0; s < 256; ++s) all.push_back({static_cast<uint8_t>(c), static_cast<uint8_t>(s)});
  }
  // The comparison of an optional with a vector is also false when parsing fails.
  EXPECT_EQ(ParseKeys(FormatKeys(all)), all);
}

TEST(KeyNotation, RawControlsAndPcCharactersTypedAsText) {
  EXPECT_EQ(ParseKeys("\r\t\b\x1B"), ParseKeys("<Enter><Tab><Bs><Esc>"));
  // The letter is matched to its PC character 0x82 and, having no key of its own here, gets scan
  // code 0.
  EXPECT_EQ(ParseKeys("\u00E9"), ParseKeys("<x:82>"));
}

TEST(KeyNotation, RejectsUnknownNamesAndMalformedScripts) {
  // Names are case-sensitive, function keys run from 1 to 10, and hex values take exactly two
  // digits without sign or blank. One bad part refuses the whole script, as "abc<Enter" shows.
  for (const char* bad :
       {"<F11>", "<F0>", "<pgdn>", "<>", "<C-A>", "<x:8>", "<x:GG>", "<scan:123>", "<scan:-1>",
        "<x:+1>", "<x: 1>", "abc<Enter", "<", "\x01", "\n", "\xFF", "\u263A\u4E00"}) {
    EXPECT_FALSE(ParseKeys(bad)) << bad;
  }
}

}  // namespace
}  // namespace vardex
