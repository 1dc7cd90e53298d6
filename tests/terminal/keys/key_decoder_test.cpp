// Terminal bytes to PC keystrokes by tables of {bytes, keys}: one table under a small
// description of an xterm-like terminal, then the keys of real descriptions as those terminals
// send them. Keys are written in the key notation; <scan:00> is a key the PC does not have.
#include "terminal/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "simulated/key_notation.h"
#include "support/pipe_terminal.h"
#include "support/sent_keys.h"
#include "terminal/keys/escape_sequence.h"
#include "terminal/keys/keys.h"
#include "terminal/keys/sequence_keys.h"

namespace vardex {
namespace {

using std::string_view_literals::operator""sv;

// The keys that come out at once, and those that the bytes left waiting give once the escape
// delay has passed.
struct Decoded {
  std::string keys;
  std::string afterDelay;
};

std::string Drain(KeyDecoder& decoder) {
  std::vector<KeyStroke> keys;
  std::string shown;
  while (const std::optional<TerminalInput> input = decoder.Next()) {
    if (const auto* key = std::get_if<KeyStroke>(&*input)) {
      keys.push_back(*key);
      continue;
    }
    const auto& mouse = std::get<MouseEvent>(*input);
    shown += FormatKeys(keys) + "{" +
             (mouse.kind == MouseEvent::Kind::WheelUp     ? "wheel up"
              : mouse.kind == MouseEvent::Kind::WheelDown ? "wheel down"
                                                          : "press") +
             " " + std::to_string(mouse.row) + "," + std::to_string(mouse.column) + "}";
    keys.clear();
  }
  return shown + FormatKeys(keys);
}

Decoded DecodeAtOnce(const KeyTable& table, std::string_view bytes) {
  KeyDecoder decoder(table);
  decoder.Add(bytes);
  Decoded decoded;
  decoded.keys = Drain(decoder);
  decoder.Timeout();
  decoded.afterDelay = Drain(decoder);
  return decoded;
}

// The same bytes arriving one at a time, each looked at as it comes.
Decoded DecodeByteByByte(const KeyTable& table, std::string_view bytes) {
  KeyDecoder decoder(table);
  Decoded decoded;
  for (const char byte : bytes) {
    decoder.Add(std::string_view(&byte, 1));
    decoded.keys += Drain(decoder);
  }
  decoder.Timeout();
  decoded.afterDelay = Drain(decoder);
  return decoded;
}

std::string Repeated(std::string_view part, int times) {
  std::string repeated;
  for (int n = 0; n < times; ++n) repeated += part;
  return repeated;
}

class KeyDecoderTest : public testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_CTYPE, "C.UTF-8"); }
};

// Some of xterm's strings, a string of a key the PC has not that a common sequence replaces,
// and one that keeps a common sequence for a key of its own.
const std::vector<DescriptionKey> kSmallDescription = {
    {"kf1", "\033OP"},           {"kf11", "\033[23~"},      {"kbs", "\177"},
    {"kcuu1", "\033OA"},         {"kmous", "\033[<"},       {"kich1", "\033[H"},
    {"kUP5", "\033[1;5A", true}, {"kcbt2", "\033[Z", true},
};

TEST_F(KeyDecoderTest, EveryByteStringGivesItsKeys) {
  const struct {
    std::string bytes;
    const char* keys;
    const char* afterDelay;
    const char* what;
  } cases[] = {
      {"\033OP", "<F1>", "", "the description's F1"},
      {"\033[21~", "<F10>", "", "a common sequence"},
      {"\033[1;2P", "<S-F1>", "", "Shift-F1 as xterm sends it"},
      {"\033[1;5H", "<C-Home>", "", "Ctrl-Home as xterm sends it"},
      {"\033[23~", "<scan:00>", "", "F11, a key the PC has not, takes its bytes only"},
      {"\033[1;5A", "<scan:00>", "", "xterm's Ctrl-Up, an extended string"},
      {"\033[<", "", "<scan:00>", "kmous is no key: the mouse's prefix waits for the report"},
      {"\033[Z", "<scan:0F>", "", "Shift-Tab wins over a string of no PC key"},
      {"\033[H", "<Ins>", "", "the description wins over a common sequence"},
      {"\033OA\033[B", "<Up><Down>", "", "application and normal mode"},
      {"\033OM", "<Enter>", "", "the keypad's Enter"},
      {"abc\033OPd", "abc<F1>d", "", "several keys in one read"},
      // Esc waits for what may follow it.
      {"\033", "", "<Esc>", "a lone Esc arrives after the delay"},
      {"x\033", "x", "<Esc>", "a lone Esc after a key"},
      {"\033[", "", "<scan:1A>", "a prefix never completed: Alt-["},
      {"\033O", "", "<scan:18>", "SS3 without its letter: Alt-O"},
      {"\033[15", "", "<scan:00>", "an F5 cut short is one refused key, nothing typed"},
      {"\033O5", "", "<scan:00>", "so is SS3 cut short"},
      {"\033[M!", "", "<scan:00>", "and an X10 mouse report"},
      // Alt is Esc and a character, or Esc and a key string with a character.
      {"\033x", "<scan:2D>", "", "Alt-x"},
      {"\033X", "<scan:2D>", "", "Alt-Shift-x"},
      {"\0331", "<scan:02>", "", "Alt-1"},
      {"\033\177", "<scan:0E>", "", "Alt-Backspace through kbs"},
      {"\033\010", "<scan:0E>", "", "Alt-Backspace as BS"},
      {"\033\r", "<scan:1C>", "", "Alt-Enter"},
      {"\033\t", "<scan:0F>", "", "Alt-Tab"},
      {"\033\303\251", "<scan:27>", "", "Alt with a national letter"},
      {"\033\033", "", "<scan:01>", "Alt-Esc, as Esc might start a key"},
      // Esc at once before a whole key sequence is Alt with that key (rxvt, metaSendsEscape).
      {"\033\033OP", "<A-F1>", "", "Alt-F1"},
      {"\033\033[21~", "<A-F10>", "", "Alt-F10, which never ends the program as F10 does"},
      {"\033\033[15~", "<A-F5>", "", "Alt-F5, not RCMD"},
      {"\033\033[A", "<scan:00>", "", "rxvt's Alt-Up: xterm-256color has no PC key for it"},
      {"\033\033[6~", "<scan:00>", "", "Alt-PgDn does not page down"},
      {"\033\033Ob", "<scan:00>", "", "rxvt's Ctrl-Alt-Down types nothing"},
      {"\033\033[1;2P", "<scan:00>", "", "Alt-Shift-F1, as xterm-256color's kf61"},
      {"\033\033[97;5u", "<scan:1E>", "", "Alt with an extended Ctrl-a"},
      {"\033\033[I", "<Esc>", "", "Esc before a report is Esc; the report is dropped"},
      {"\033\033[15", "", "<scan:00>", "Alt with a key cut short is one key"},
      {"\033\377", "<Esc><scan:00>", "", "Esc before a byte of no character stays Esc"},
      {"\033\351", "", "<Esc><scan:00>", "Esc before a character whose rest never comes"},
      // xterm's modified keys, whatever the description holds: as xterm-256color gives them.
      {"\033[1;2A", "<Up>", "", "Shift-Up is Up, as kri"},
      {"\033[1;5B", "<scan:00>", "", "Ctrl-Down, as kDN5"},
      {"\033[1;3D", "<scan:00>", "", "Alt-Left, as kLFT3"},
      {"\033[1;2H", "<Home>", "", "Shift-Home, as kHOM"},
      {"\033[1;5F", "<C-End>", "", "Ctrl-End"},
      {"\033[6;5~", "<scan:00>", "", "Ctrl-PgDn, as kNXT5"},
      {"\033[5;2~", "<PgUp>", "", "Shift-PgUp, as kPRV"},
      {"\033[3;2~", "<scan:00>", "", "Shift-Del, as kDC"},
      {"\033[15;5~", "<C-F5>", "", "Ctrl-F5, as kf29"},
      {"\033[21;3~", "<A-F10>", "", "Alt-F10, as kf58"},
      {"\033[1;6P", "<scan:00>", "", "Ctrl-Shift-F1, as kf37"},
      {"\033[1;4Q", "<scan:00>", "", "Alt-Shift-F2, as kf62"},
      {"\033[17;7~", "<scan:00>", "", "Ctrl-Alt-F6, which xterm-256color lacks"},
      {"\033[1;9A", "<scan:00>", "", "Meta-Up: the PC has no Meta"},
      {"\033[1;16P", "<scan:00>", "", "every modifier with F1"},
      {"\033[24;2~", "<scan:00>", "", "Shift-F12"},
      {"\033[5A", "<scan:00>", "", "xterm's older form, the modifier alone: Ctrl-Up"},
      {"\033[2P", "<S-F1>", "", "and Shift-F1"},
      {"\033[13;5~", "<C-F3>", "", "a modifier with rxvt's F3, which kitty sends too"},
      {"\033O2R", "<S-F3>", "", "Konsole's Shift-F3 in SS3"},
      {"\033O5P", "<C-F1>", "", "Konsole's Ctrl-F1"},
      {"\033O3Q", "<A-F2>", "", "Konsole's Alt-F2"},
      // rxvt's forms: $ Shift, ^ Ctrl and @ Ctrl-Shift in place of ~; a-d Shift and Ctrl arrows.
      {"\033[15^", "<C-F5>", "", "Ctrl-F5"},
      {"\033[11^", "<C-F1>", "", "Ctrl-F1"},
      {"\033[21^", "<C-F10>", "", "Ctrl-F10"},
      {"\033[6$x", "<PgDn>x", "", "Shift-PgDn: $ ends it and the next key is its own"},
      {"\033[6$", "<PgDn>", "", "Shift-PgDn does not wait"},
      {"\033[7^", "<C-Home>", "", "Ctrl-Home"},
      {"\033[3@", "<scan:00>", "", "Ctrl-Shift-Del"},
      {"\033[23$", "<scan:00>", "", "Shift-F11"},
      {"\033[a", "<Up>", "", "Shift-Up"},
      {"\033Ob", "<scan:00>", "", "Ctrl-Down"},
      // Extended keys: CSI code ; modifiers u, and xterm's CSI 27 ; modifiers ; code ~.
      {"\033[13;5u", "<x:0A:1C>", "", "Ctrl-Enter, the PC's 0A with Enter's scan code"},
      {"\033[13;2u", "<Enter>", "", "Shift-Enter"},
      {"\033[13;3u", "<scan:1C>", "", "Alt-Enter"},
      {"\033[97;5u", "<C-a>", "", "Ctrl-a"},
      {"\033[65;6u", "<C-a>", "", "Ctrl-Shift-a as tmux sends it: Ctrl outweighs Shift"},
      {"\033[105;5u", "<C-i>", "", "Ctrl-i, apart from Tab"},
      {"\033[97;3u", "<scan:1E>", "", "Alt-a"},
      {"\033[97;7u", "<scan:1E>", "", "Ctrl-Alt-a: Alt outweighs Ctrl"},
      {"\033[97;2u", "A", "", "Shift-a"},
      {"\033[97:65;2u", "A", "", "with kitty's shifted key"},
      {"\033[97u", "a", "", "a"},
      {"\033[9;2u", "<scan:0F>", "", "Shift-Tab"},
      {"\033[127;5u", "<x:7F:0E>", "", "Ctrl-Backspace, the PC's DEL"},
      {"\033[32;5u", " ", "", "Ctrl-Space is the space"},
      {"\033[49;5u", "<scan:00>", "", "Ctrl-1: no PC key"},
      {"\033[97;9u", "<scan:00>", "", "Super-a"},
      {"\033[97;65u", "a", "", "Caps Lock is no key held"},
      {"\033[233u", "<x:82:27>", "", "e acute"},
      {"\033[57399u", "<scan:00>", "", "kitty's keypad 0, a private code"},
      {"\033[27;5;13~", "<x:0A:1C>", "", "xterm's modifyOtherKeys Ctrl-Enter"},
      // Reports give no key and no beep; what comes between paste markers is typed.
      // Of the mouse's, the left button's press and the wheel's notches tell what the mouse did;
      // a release, motion and other buttons are dropped.
      {"\033[<0;10;5M", "{press 5,10}", "", "an SGR mouse press"},
      {"\033[<0;10;5mx", "x", "", "an SGR mouse release"},
      {"\033[<65;3;4M\033[<64;3;4M", "{wheel down 4,3}{wheel up 4,3}", "", "the wheel"},
      {"\033[<69;3;4M", "{wheel down 4,3}", "", "the wheel with Shift"},
      {"\033[<32;3;4M\033[<35;3;4M\033[<2;3;4M", "", "", "motion, and the right button"},
      {"\033[<0;0;4M\033[<0;3M", "", "", "no column, and no row"},
      {"\033[M !\377a", "{press 223,1}a", "", "an X10 mouse report and its three bytes"},
      {"\033[Ma!!\033[M#!!", "{wheel down 1,1}", "", "X10's notch, and its release"},
      {"\033[0;10;5M", "", "", "urxvt's mouse report"},
      {"\033[I\033[O", "", "", "focus in and out"},
      {"\033[200~d\033[B\033[201~", "d<Down>", "", "a paste"},
      // Any other complete sequence is one refused key; a byte that cannot go on ends one.
      {"\033[?1;2c", "<scan:00>", "", "a terminal's answer"},
      {"\033[" + Repeated("1;", 199) + "1Ax", "<scan:00>x", "", "too long: dropped whole"},
      {"\033[" + Repeated("1;", 99) + "\001", "<scan:00><C-a>", "", "too long, then cut"},
      {"\033\033[" + Repeated("1;", 99) + "~a", "<scan:00>a", "", "Alt with one too long"},
      {"\033[99x!", "<scan:00>!", "", "a CSI no terminal sends for a key"},
      {"\033Oz", "<scan:00>", "", "an SS3 of no key"},
      {"\033[[A", "<scan:00>", "", "the Linux console's F1 where the description lacks it"},
      {"\033[[\r", "<scan:00><Enter>", "", "the console's ESC [ [ cut short"},
      {"\033[6[x", "<scan:00>x", "", "a final [ after parameters takes no letter"},
      {"\033[1;5\033[A", "<scan:00><Up>", "", "cut by Esc"},
      {"\033[12\001", "<scan:00><C-a>", "", "cut by a control character"},
      {"\033[\001", "<scan:1A><C-a>", "", "ESC [ before a byte of no sequence is Alt-["},
      {"\033O \033O", "<scan:18> ", "<scan:18>", "so is ESC O: Alt-O"},
      // Characters.
      {"a", "a", "", "a"},
      {"\r", "<Enter>", "", "Enter is CR"},
      {"\n", "<C-j>", "", "Ctrl-J is LF, apart from Enter"},
      {"\177", "<Bs>", "", "Backspace as DEL"},
      {"\010", "<Bs>", "", "Backspace as BS"},
      {"\t", "<Tab>", "", "Tab"},
      {"\032", "<C-z>", "", "Ctrl-Z"},
      {std::string("\0"sv), "<scan:03>", "", "Ctrl-@ is the PC's 0300h"},
      {"\303\251", "<x:82:27>", "", "e acute in UTF-8"},
      {"\342\226\221", "<x:B0:27>", "", "light shade"},
      {"\342\202\254", "<scan:00>", "", "the euro sign, which the PC set has not"},
      // Bytes of no character (a Latin-1 terminal in a UTF-8 locale).
      {"\351", "", "<scan:00>", "a Latin-1 e acute may start a character, so it waits"},
      {"\351ab", "<scan:00>ab", "", "one refused key that swallows nothing after it"},
      {"\377\033OP", "<scan:00><F1>", "", "a byte that starts no character"},
      {"\303", "", "<scan:00>", "a character whose rest never comes"},
      {"\303\010", "<scan:00><Bs>", "", "a character cut short by a key"},
      {"\342\202", "", "<scan:00>", "two bytes of three are one refused key"},
  };
  const KeyTable table(kSmallDescription);
  for (const auto& c : cases) {
    const Decoded atOnce = DecodeAtOnce(table, c.bytes);
    EXPECT_EQ(atOnce.keys, c.keys) << c.what;
    EXPECT_EQ(atOnce.afterDelay, c.afterDelay) << c.what;
    // Split anywhere, the bytes give the same keys.
    const Decoded byteByByte = DecodeByteByByte(table, c.bytes);
    EXPECT_EQ(byteByByte.keys + byteByByte.afterDelay, atOnce.keys + atOnce.afterDelay) << c.what;
  }
}

// A delay that passes in the middle decides what waited then, and the rest is read anew.
TEST_F(KeyDecoderTest, TheDelayDecidesOnlyWhatWaited) {
  KeyDecoder decoder{KeyTable(kSmallDescription)};
  decoder.Add("\033");
  EXPECT_EQ(Drain(decoder), "");
  EXPECT_TRUE(decoder.Waiting());
  decoder.Timeout();
  EXPECT_FALSE(decoder.Waiting());
  decoder.Add("OP");
  EXPECT_EQ(Drain(decoder), "<Esc>OP");
  decoder.Add("\033[6");
  EXPECT_EQ(Drain(decoder), "");
  decoder.Add("~");
  EXPECT_EQ(Drain(decoder), "<PgDn>");
  EXPECT_FALSE(decoder.Waiting());
}

// Outside a UTF-8 locale, bytes are characters of that locale's set.
TEST_F(KeyDecoderTest, CharactersAreDecodedInTheLocale) {
  if (std::setlocale(LC_CTYPE, "C") == nullptr) GTEST_SKIP();
  const KeyTable table(kSmallDescription);
  EXPECT_EQ(DecodeAtOnce(table, "a\303\251").keys, "a<scan:00><scan:00>");
}

// Bytes with Esc shown as ESC, for messages.
std::string Shown(std::string_view bytes) {
  std::string shown;
  for (const char byte : bytes) {
    if (byte == '\033') {
      shown += "ESC ";
    } else if (static_cast<unsigned char>(byte) < 0x20 ||
               static_cast<unsigned char>(byte) >= 0x7F) {
      shown += "\\x" + std::to_string(static_cast<unsigned char>(byte)) + " ";
    } else {
      shown += byte;
    }
  }
  return shown;
}

std::string AllKeys(const KeyTable& table, std::string_view bytes) {
  const Decoded decoded = DecodeAtOnce(table, bytes);
  return decoded.keys + decoded.afterDelay;
}

bool Holds(const KeyTable& table, std::string_view bytes) {
  const KeyMatch match = table.Match(bytes);
  return match.key != nullptr && match.key->sequence == bytes;
}

// xterm's modified keys, and Konsole's SS3 form of F1-F4, give under every description that
// does not hold the string itself what xterm-256color's own strings give them today; where its
// description stops (Meta, Ctrl-Alt-F1, ...), a key the PC has not.
TEST_F(KeyDecoderTest, ModifiedKeysAreThoseOfXterm256Color) {
  if (!PipeTerminal::Known("xterm-256color")) GTEST_SKIP() << "xterm-256color is not described";
  const KeyTable xterm(DescriptionKeysOf("xterm-256color"));
  std::vector<std::pair<std::string, KeyTable>> others = {{"no description", KeyTable({})}};
  for (const char* term : kCommonTerms) {
    if (PipeTerminal::Known(term)) others.emplace_back(term, KeyTable(DescriptionKeysOf(term)));
  }
  int held = 0;
  for (int modifier = 2; modifier <= 16; ++modifier) {
    const std::string m = std::to_string(modifier);
    // Each form as xterm sends it, and the same key as another terminal sends it.
    std::vector<std::pair<std::string, std::string>> forms;
    for (const char letter : std::string_view("ABCDHFPQRS")) {
      const bool function = letter >= 'P';
      forms.emplace_back("\033[1;" + m + letter,
                         function ? "\033O" + m + letter : "\033[1;" + m + letter);
    }
    for (const int number : {2, 3, 5, 6, 15, 17, 18, 19, 20, 21, 23, 24}) {
      const std::string sent = "\033[" + std::to_string(number) + ";" + m + "~";
      forms.emplace_back(sent, sent);
    }
    for (const auto& [sent, otherForm] : forms) {
      const bool own = Holds(xterm, sent);
      held += own ? 1 : 0;
      const std::string expected = own ? AllKeys(xterm, sent) : "<scan:00>";
      for (const auto& [term, table] : others) {
        for (const std::string& bytes : {sent, otherForm}) {
          if (Holds(table, bytes)) continue;  // the description's own string wins
          EXPECT_EQ(AllKeys(table, bytes), expected) << term << ": " << Shown(bytes);
        }
      }
    }
  }
  // Most of the forms are xterm-256color's own strings, so the comparison is with them.
  EXPECT_GE(held, 100);
}

// Random complete CSI and SS3 sequences, alone or after Esc, among typed keys: the keys around
// them come out as they are, and a sequence gives at most one key, so none of its bytes is
// ever typed.
TEST_F(KeyDecoderTest, NoByteOfACompleteSequenceIsTyped) {
  std::vector<KeyTable> tables = {KeyTable(kSmallDescription), KeyTable({})};
  for (const char* term : {"xterm-256color", "screen", "linux", "rxvt-unicode"}) {
    if (PipeTerminal::Known(term)) tables.emplace_back(DescriptionKeysOf(term));
  }
  std::mt19937 random(20);
  const auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
  const auto between = [&](int low, int high) {
    return static_cast<char>(low +
                             static_cast<int>(random() % static_cast<unsigned>(high - low + 1)));
  };
  const auto typed = [&] {
    std::string keys;
    for (unsigned n = random() % 4; n > 0; --n) keys += pick("ab~;1[O $\r\t");
    return keys;
  };
  // What the mouse did is no key.
  const std::regex mouse("\\{[^}]*\\}");
  const auto keysOf = [&](const KeyTable& table, std::string_view bytes) {
    const Decoded decoded = DecodeByteByByte(table, bytes);
    return ParseKeys(std::regex_replace(decoded.keys + decoded.afterDelay, mouse, "")).value();
  };
  for (int round = 0; round < 4000; ++round) {
    const bool csi = random() % 2 == 0;
    std::string sequence = csi ? "\033[" : "\033O";
    if (random() % 8 == 0) sequence += pick("<=>?");
    for (unsigned n = random() % 2 == 0 ? 0 : random() % 8; n > 0; --n) {
      sequence += pick("0123456789;:<=>?0123456789;;");
    }
    const bool bare = sequence.size() == 2;
    std::string intermediates;
    for (unsigned n = csi ? random() % 4 : 0; n > 1; --n) intermediates += between(0x20, 0x2F);
    if (intermediates.starts_with('$')) {
      sequence += '$';  // right after the parameters it ends rxvt's Shift keys
    } else {
      // Half of them end as keys and reports do.
      const char final = random() % 2 == 0 ? pick("ABCDFHPQRSabcdMmIOu~^@[") : between(0x40, 0x7E);
      sequence += intermediates + final;
      // What an X10 mouse report and the Linux console's ESC [ [ carry after the final byte.
      if (csi && bare && intermediates.empty() && final == 'M') {
        for (int n = 0; n < 3; ++n) sequence += static_cast<char>(random() % 256);
      }
      if (csi && bare && intermediates.empty() && final == '[') sequence += between(0x40, 0x7E);
    }
    if (random() % 4 == 0) sequence = "\033" + sequence;
    const std::string before = typed();
    const std::string after = typed();
    for (const KeyTable& table : tables) {
      const std::vector<KeyStroke> keys = keysOf(table, before + sequence + after);
      const std::vector<KeyStroke> typedBefore = keysOf(table, before);
      const std::vector<KeyStroke> typedAfter = keysOf(table, after);
      const std::string what = Shown(before + sequence + after);
      ASSERT_GE(keys.size(), typedBefore.size() + typedAfter.size()) << what;
      ASSERT_LE(keys.size(), typedBefore.size() + typedAfter.size() + 1) << what;
      EXPECT_TRUE(std::equal(typedBefore.begin(), typedBefore.end(), keys.begin())) << what;
      EXPECT_TRUE(std::equal(typedAfter.rbegin(), typedAfter.rend(), keys.rbegin())) << what;
    }
  }
}

// The keys that every terminal of xterm's kind sends are read by the grammar, without a
// description to name them.
TEST_F(KeyDecoderTest, CommonKeysNeedNoDescription) {
  const struct {
    const char* bytes;
    const char* keys;
  } cases[] = {
      {"\033OP", "<F1>"},         {"\033OS", "<F4>"},        {"\033[15~", "<F5>"},
      {"\033[21~", "<F10>"},      {"\033[11~", "<F1>"},      {"\033[14~", "<F4>"},
      {"\033[1;2P", "<S-F1>"},    {"\033[21;2~", "<S-F10>"}, {"\033[1;5S", "<C-F4>"},
      {"\033[17;5~", "<C-F6>"},   {"\033[1;3Q", "<A-F2>"},   {"\033[21;3~", "<A-F10>"},
      {"\033[1~", "<Home>"},      {"\033[4~", "<End>"},      {"\033[H", "<Home>"},
      {"\033[F", "<End>"},        {"\033OH", "<Home>"},      {"\033OF", "<End>"},
      {"\033[7~", "<Home>"},      {"\033[8~", "<End>"},      {"\033[5~", "<PgUp>"},
      {"\033[6~", "<PgDn>"},      {"\033[2~", "<Ins>"},      {"\033[3~", "<Del>"},
      {"\033OA", "<Up>"},         {"\033[B", "<Down>"},      {"\033[D", "<Left>"},
      {"\033OC", "<Right>"},      {"\033[1;5H", "<C-Home>"}, {"\033[1;5F", "<C-End>"},
      {"\033OM", "<Enter>"},      {"\033[Z", "<scan:0F>"},   {"\033[1;5A", "<scan:00>"},
      {"\033[1;2Z", "<scan:00>"}, {"\033O2M", "<scan:00>"},
  };
  const KeyTable none({});
  for (const auto& c : cases) EXPECT_EQ(AllKeys(none, c.bytes), c.keys) << Shown(c.bytes);
}

// The keypad in application mode, under the descriptions the tests use: the PC's keypad with
// NumLock off, its grey keys typing their signs, Enter as Enter; a description's own string
// wins where it names a key the PC has (vt100 names its keypad after the VT100's).
TEST_F(KeyDecoderTest, TheKeypadIsThePcsWithNumLockOff) {
  const struct {
    char letter;
    const char* keys;
  } keypad[] = {
      {'w', "<Home>"},    {'x', "<Up>"},      {'y', "<PgUp>"}, {'t', "<Left>"},
      {'u', "<scan:4C>"}, {'v', "<Right>"},   {'q', "<End>"},  {'r', "<Down>"},
      {'s', "<PgDn>"},    {'p', "<Ins>"},     {'n', "<Del>"},  {'k', "<x:2B:4E>"},
      {'m', "<x:2D:4A>"}, {'j', "<x:2A:37>"}, {'o', "/"},      {'M', "<Enter>"},
      {'l', ","},         {'X', "="},
  };
  const std::map<std::string, std::map<char, const char*>> ownStrings = {
      {"vt100",
       {{'l', "<F8>"},
        {'n', "<PgDn>"},
        {'p', "<End>"},
        {'q', "<Home>"},
        {'r', "<scan:4C>"},
        {'s', "<PgUp>"},
        {'t', "<F5>"},
        {'u', "<F6>"},
        {'v', "<F7>"},
        {'w', "<F9>"},
        {'x', "<F10>"}}},
  };
  std::vector<std::string> terms(kCommonTerms.begin(), kCommonTerms.end());
  terms.insert(terms.end(), {"rxvt-unicode-256color", "st-256color"});
  int described = 0;
  for (const std::string& term : terms) {
    if (!PipeTerminal::Known(term)) continue;
    ++described;
    const KeyTable table(DescriptionKeysOf(term));
    const auto own = ownStrings.find(term);
    for (const auto& key : keypad) {
      const std::string bytes = std::string("\033O") + key.letter;
      const char* expected = key.keys;
      if (own != ownStrings.end() && own->second.contains(key.letter)) {
        expected = own->second.at(key.letter);
      }
      EXPECT_EQ(AllKeys(table, bytes), expected) << term << ": " << Shown(bytes);
      // The digits of NumLock on stay digits.
      EXPECT_EQ(AllKeys(table, "8"), "8") << term;
    }
  }
  EXPECT_EQ(described, 16);
}

// Over every installed description, a grey key with modifiers that the description names (kUP,
// kDN5, kLFT, kHOM3, ...) follows the rule of the sequences: Shift with a grey key is the
// plain key, Ctrl-Home and Ctrl-End are the PC's, any other modifier gives a key the PC has not.
TEST_F(KeyDecoderTest, NamedModifiedKeysFollowTheRuleUnderEveryDescription) {
  const std::map<std::string, std::pair<const char*, const char*>> families = {
      // The key alone and with Shift, then with Ctrl.
      {"UP", {"<Up>", "<scan:00>"}},
      {"DN", {"<Down>", "<scan:00>"}},
      {"RIT", {"<Right>", "<scan:00>"}},
      {"LFT", {"<Left>", "<scan:00>"}},
      {"HOM", {"<Home>", "<C-Home>"}},
      {"END", {"<End>", "<C-End>"}},
      {"FND", {"<Home>", "<C-Home>"}},
      {"PRV", {"<PgUp>", "<scan:00>"}},
      {"NXT", {"<PgDn>", "<scan:00>"}},
      {"BEG", {"<scan:4C>", "<scan:00>"}},
      // xterm-256color's Shift-Ins and Shift-Del are keys the PC has not.
      {"IC", {"<scan:00>", "<scan:00>"}},
      {"DC", {"<scan:00>", "<scan:00>"}},
  };
  const std::regex modified("k(UP|DN|RIT|LFT|HOM|END|FND|PRV|NXT|BEG|IC|DC)([2-8]?)");
  int checked = 0;
  for (const std::string& term : InstalledTerms()) {
    const std::vector<DescriptionKey> keys = DescriptionKeysOf(term);
    const KeyTable table(keys);
    std::map<std::string, int> uses;
    for (const DescriptionKey& key : keys) ++uses[key.sequence];
    for (const DescriptionKey& key : keys) {
      std::smatch parts;
      if (!std::regex_match(key.name, parts, modified)) continue;
      // Where another capability has the same string, the library's order decides.
      if (uses[key.sequence] > 1) continue;
      const std::string modifier = parts[2].str();
      const auto& [shifted, withCtrl] = families.at(parts[1].str());
      const char* expected = modifier.empty() || modifier == "2" ? shifted
                             : modifier == "5"                   ? withCtrl
                                                                 : "<scan:00>";
      // A string of no PC key is what the grammar reads in it (rxvt's kUP6 is ESC O A, Up).
      const KeyStroke read =
          PcKeyForSequence(ScanEscapeSequence(key.sequence).sequence).value_or(KeyStroke{});
      if (std::string_view(expected) == "<scan:00>" && read != KeyStroke{}) continue;
      ++checked;
      EXPECT_EQ(AllKeys(table, key.sequence), expected)
          << term << ": " << key.name << " " << Shown(key.sequence);
    }
  }
  EXPECT_GT(checked, 1000);
}

// The keys of real descriptions, as those terminals send them.
struct TermCase {
  std::string_view bytes;
  const char* keys;
  const char* what;
};

void ExpectKeysUnder(const char* term, const std::vector<TermCase>& cases) {
  if (!PipeTerminal::Known(term))
    GTEST_SKIP() << "no terminfo description of " << term << " here (Debian: ncurses-term)";
  const KeyTable table(DescriptionKeysOf(term));
  for (const TermCase& c : cases) {
    const Decoded decoded = DecodeAtOnce(table, c.bytes);
    EXPECT_EQ(decoded.keys + decoded.afterDelay, c.keys) << term << ": " << c.what;
  }
}

TEST_F(KeyDecoderTest, Xterm256Color) {
  ExpectKeysUnder("xterm-256color", {
                                        {"\033OP", "<F1>", "F1"},
                                        {"\033[15~", "<F5>", "F5"},
                                        {"\033[21~", "<F10>", "F10"},
                                        {"\033[23~", "<scan:00>", "F11"},
                                        {"\033[1;2P", "<S-F1>", "Shift-F1"},
                                        {"\033[21;5~", "<C-F10>", "Ctrl-F10"},
                                        {"\033[1;3S", "<A-F4>", "Alt-F4"},
                                        {"\033[1;6P", "<scan:00>", "Ctrl-Shift-F1"},
                                        {"\033OH", "<Home>", "Home in application mode"},
                                        {"\033OF", "<End>", "End in application mode"},
                                        {"\033[1;5H", "<C-Home>", "Ctrl-Home"},
                                        {"\033[1;5F", "<C-End>", "Ctrl-End"},
                                        {"\033[1;2H", "<Home>", "Shift-Home"},
                                        {"\033[1;5A", "<scan:00>", "Ctrl-Up"},
                                        {"\033[1;2B", "<Down>", "Shift-Down"},
                                        {"\033[6;5~", "<scan:00>", "Ctrl-PgDn"},
                                        {"\033[3~", "<Del>", "Del"},
                                        {"\033[2~", "<Ins>", "Ins"},
                                        {"\033[Z", "<scan:0F>", "Shift-Tab"},
                                        {"\033OM", "<Enter>", "keypad Enter"},
                                        {"\033Ou", "<scan:4C>", "keypad centre"},
                                        {"\033Ok", "<x:2B:4E>", "keypad plus"},
                                        {"\033Ox", "<Up>", "keypad 8, the extended ka2"},
                                        {"\033[1;2A", "<Up>", "Shift-Up, the extended kUP"},
                                        {"\177", "<Bs>", "Backspace"},
                                        {"\033x", "<scan:2D>", "Alt-x"},
                                    });
}

TEST_F(KeyDecoderTest, LinuxConsole) {
  ExpectKeysUnder("linux", {
                               {"\033[[A", "<F1>", "F1"},
                               {"\033[[E", "<F5>", "F5"},
                               {"\033[17~", "<F6>", "F6"},
                               {"\033[21~", "<F10>", "F10"},
                               // The description numbers it kf13, Shift-F1 as xterm numbers
                               // them; the console sends it for Shift-F3.
                               {"\033[25~", "<S-F1>", "kf13"},
                               {"\033[1~", "<Home>", "Home"},
                               {"\033[4~", "<End>", "End"},
                               {"\033[A", "<Up>", "Up"},
                               {"\033[G", "<scan:4C>", "keypad centre"},
                               // kcbt is ESC Tab, the same key as Alt-Tab; kcbt2 is ESC [Z.
                               {"\033\t", "<scan:0F>", "Shift-Tab"},
                               {"\033[Z", "<scan:0F>", "Shift-Tab as kcbt2"},
                               // Ctrl-Z is its suspend key, kspd.
                               {"\032", "<C-z>", "Ctrl-Z"},
                               {"\033\032", "<scan:2C>", "Alt-Ctrl-Z"},
                               {"\033[M", "<scan:00>", "the mouse"},
                               {"\033OP", "<F1>", "xterm's F1, through tmux"},
                           });
}

TEST_F(KeyDecoderTest, Vt100) {
  ExpectKeysUnder("vt100", {
                               {"\033OP", "<F1>", "PF1"},
                               {"\033OS", "<F4>", "PF4"},
                               {"\033Ot", "<F5>", "keypad 4 as kf5"},
                               {"\033Ox", "<F10>", "keypad 8 as kf10"},
                               // kf0, a key the PC has not, names none: the keypad's 9.
                               {"\033Oy", "<PgUp>", "keypad 9 as kf0"},
                               {"\033Oq", "<Home>", "keypad 1 as ka1"},
                               {"\033Or", "<scan:4C>", "keypad 2 as kb2"},
                               {"\033OA", "<Up>", "Up"},
                               {"\033[6~", "<PgDn>", "PgDn, a common sequence"},
                               // Backspace is BS, DEL a character of its own.
                               {"\010", "<Bs>", "Backspace"},
                               {"\033\010", "<scan:0E>", "Alt-Backspace"},
                               {"\177", "<Bs>", "DEL"},
                           });
}

TEST_F(KeyDecoderTest, Screen) {
  ExpectKeysUnder("screen", {
                                {"\033OP", "<F1>", "F1"},
                                {"\033[15~", "<F5>", "F5"},
                                {"\033[24~", "<scan:00>", "F12"},
                                {"\033[1~", "<Home>", "Home"},
                                {"\033[4~", "<End>", "End"},
                                // Without kHOM5, tmux's Ctrl-Home is a common sequence.
                                {"\033[1;5H", "<C-Home>", "Ctrl-Home"},
                                {"\033[1;2P", "<S-F1>", "Shift-F1"},
                                {"\033[M", "<scan:00>", "the mouse"},
                                {"\033[Z", "<scan:0F>", "Shift-Tab"},
                            });
}

TEST_F(KeyDecoderTest, RxvtUnicode) {
  ExpectKeysUnder("rxvt-unicode", {
                                      {"\033[11~", "<F1>", "F1"},
                                      {"\033[21~", "<F10>", "F10"},
                                      {"\033[23~", "<scan:00>", "F11"},
                                      {"\033[25~", "<S-F1>", "kf13"},
                                      {"\033[7~", "<Home>", "Home"},
                                      {"\033[8~", "<End>", "End"},
                                      {"\033[1~", "<Home>", "Find"},
                                      {"\033[4~", "<End>", "Select"},
                                      {"\033[7^", "<C-Home>", "Ctrl-Home"},
                                      // kel binds it too, a key the PC has not.
                                      {"\033[8^", "<C-End>", "Ctrl-End"},
                                      {"\033[7$", "<Home>", "Shift-Home"},
                                      {"\033Oa", "<scan:00>", "Ctrl-Up"},
                                      {"\033[a", "<Up>", "Shift-Up, the extended kUP"},
                                      {"\033[b", "<Down>", "Shift-Down, kDN"},
                                      {"\033Ox", "<Up>", "keypad 8"},
                                      {"\033\033[11~", "<A-F1>", "Alt-F1"},
                                  });
}

// DOS's ANSI.SYS sends the PC's extended keys as NUL and the scan code, which terminfo stores
// as 80h.
TEST_F(KeyDecoderTest, AnsiSys) {
  ExpectKeysUnder("ansi.sys", {
                                  {"\0;"sv, "<F1>", "F1"},
                                  {"\0G"sv, "<Home>", "Home"},
                                  {"\0P"sv, "<Down>", "Down"},
                                  {"\0S"sv, "<Del>", "Del"},
                                  {"\0"sv, "<scan:03>", "Ctrl-@ after the delay"},
                              });
}

// Where the description gives one string to two capabilities, ncurses's order decides: Find
// and Ins win over the function keys kf26 and kf27, kf0 over the keypad's ka3, and names no
// key of the PC's, so the keypad's 9 it is.
TEST_F(KeyDecoderTest, Ncr260) {
  ExpectKeysUnder("ncr260intan", {
                                     {"\033[1~", "<Home>", "Find, also kf26"},
                                     {"\033[2~", "<Ins>", "Ins, also kf27"},
                                     {"\033Oy", "<PgUp>", "kf0, also ka3"},
                                     {"\033OP", "<F1>", "F1"},
                                 });
}

// A key string that begins a longer one (c100's Shift-Down, ESC [) leaves the longer keys
// reachable and is its key after the delay.
TEST_F(KeyDecoderTest, C100) {
  ExpectKeysUnder("c100", {
                              {"\033[", "<Down>", "Shift-Down"},
                              {"\033[6~", "<PgDn>", "xterm's PgDn"},
                              {"\033[1;5H", "<C-Home>", "xterm's Ctrl-Home"},
                              {"\033?", "<Home>", "Home"},
                              {"\0335", "<F1>", "F1"},
                          });
}

}  // namespace
}  // namespace vardex
