// Terminal bytes to PC keystrokes by tables of {bytes, keys}: one table under a small
// description of an xterm-like terminal, then the keys of real descriptions as those terminals
// send them. Keys are written in the key notation; <scan:00> is a key the PC does not have.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_notation.h"
#include "support/pipe_terminal.h"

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
  while (const std::optional<KeyStroke> key = decoder.Next()) keys.push_back(*key);
  return FormatKeys(keys);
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
    std::string_view bytes;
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
      {"\033[<", "<scan:00>", "", "the mouse's prefix is a key of its own"},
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
      {"\033[15", "", "<scan:1A>15", "an F5 cut short"},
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
      {"\033\033OP", "<Esc><F1>", "", "Esc before a key without character stays Esc"},
      {"\033\033[A", "<Esc><Up>", "", "rxvt sends Alt-Up so"},
      {"\033\377", "<Esc><scan:00>", "", "Esc before a byte of no character stays Esc"},
      {"\033\351", "", "<Esc><scan:00>", "Esc before a character whose rest never comes"},
      // Characters.
      {"a", "a", "", "a"},
      {"\r", "<Enter>", "", "Enter is CR"},
      {"\n", "<C-j>", "", "Ctrl-J is LF, apart from Enter"},
      {"\177", "<Bs>", "", "Backspace as DEL"},
      {"\010", "<Bs>", "", "Backspace as BS"},
      {"\t", "<Tab>", "", "Tab"},
      {"\032", "<C-z>", "", "Ctrl-Z"},
      {"\0"sv, "<scan:03>", "", "Ctrl-@ is the PC's 0300h"},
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
                                        {"\033Ok", "<scan:00>", "keypad plus"},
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
                               {"\033Oy", "<scan:00>", "keypad 9 as kf0"},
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
                                      {"\033[a", "<scan:00>", "Shift-Up"},
                                      {"\033\033[11~", "<Esc><F1>", "Alt-F1"},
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
// and Ins win over the function keys kf26 and kf27, kf0 over the keypad's PgUp.
TEST_F(KeyDecoderTest, Ncr260) {
  ExpectKeysUnder("ncr260intan", {
                                     {"\033[1~", "<Home>", "Find, also kf26"},
                                     {"\033[2~", "<Ins>", "Ins, also kf27"},
                                     {"\033Oy", "<scan:00>", "kf0, also ka3"},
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
