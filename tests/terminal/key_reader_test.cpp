// Keys read through ncurses under the terminal descriptions in common use: the bytes tmux sends
// for every key the viewer tells apart must come out as the PC's keystrokes under each of them.
#include "terminal/key_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/pipe_terminal.h"
#include "support/sent_keys.h"

namespace vardex {
namespace {

std::string Show(KeyStroke key) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X/%02X", key.character, key.scan);
  return text;
}

std::string Show(KeyRead read) {
  switch (read.kind) {
    case KeyReadKind::Key:
      return Show(read.key);
    case KeyReadKind::NoKey:
      return "no key";
    case KeyReadKind::Resized:
      return "resized";
    case KeyReadKind::Gone:
      return "gone";
  }
  return "";
}

class KeysUnderTerm : public testing::TestWithParam<const char*> {};

TEST_P(KeysUnderTerm, EveryKeyAsTmuxSendsItIsThePcKey) {
  if (!PipeTerminal::Known(GetParam())) GTEST_SKIP() << GetParam() << " is not described here";
  PipeTerminal terminal(GetParam());
  std::string bytes;
  for (const SentKey& key : kSentKeys) bytes += key.bytes;
  terminal.Send(bytes);
  const std::vector<KeyStroke> keys = terminal.Keys();
  ASSERT_EQ(keys.size(), kSentKeys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(Show(keys[i]), Show(kSentKeys[i].expected)) << kSentKeys[i].tmuxName;
  }
}

// A pane left in normal mode, and a terminal's own forms of some keys.
TEST_P(KeysUnderTerm, OtherFormsOfTheKeys) {
  if (!PipeTerminal::Known(GetParam())) GTEST_SKIP() << GetParam() << " is not described here";
  const struct {
    const char* bytes;
    KeyStroke expected;
    const char* what;
  } cases[] = {
      {"\033[A", {0x00, 0x48}, "Up in normal mode"},
      {"\033[B", {0x00, 0x50}, "Down in normal mode"},
      {"\033[D", {0x00, 0x4B}, "Left in normal mode"},
      {"\033[C", {0x00, 0x4D}, "Right in normal mode"},
      {"\033[H", {0x00, 0x47}, "xterm's Home"},
      {"\033[F", {0x00, 0x4F}, "xterm's End"},
      {"\033OH", {0x00, 0x47}, "xterm's Home in application mode"},
      {"\033OF", {0x00, 0x4F}, "xterm's End in application mode"},
      {"\033[7~", {0x00, 0x47}, "rxvt's Home"},
      {"\033[8~", {0x00, 0x4F}, "rxvt's End"},
      {"\033[11~", {0x00, 0x3B}, "rxvt's F1"},
      {"\033[14~", {0x00, 0x3E}, "rxvt's F4"},
      {"\033[Z", {0x00, 0x0F}, "Shift-Tab"},
      {"\033x", {0x00, 0x2D}, "Alt-X"},
      {"\033\033", {0x00, 0x01}, "Alt-Esc"},
      // Backspace is a key code where the description's kbs is DEL, Ctrl-Z under linux.
      {"\033\177", {0x00, 0x0E}, "Alt-Backspace"},
      {"\033\032", {0x00, 0x2C}, "Alt-Ctrl-Z"},
      {"\010", {0x08, 0x0E}, "Backspace as BS"},
      {"\012", {0x0A, 0x24}, "Ctrl-J stays apart from Enter"},
  };
  PipeTerminal terminal(GetParam());
  for (const auto& c : cases) {
    terminal.Send(c.bytes);
    const std::vector<KeyStroke> keys = terminal.Keys();
    ASSERT_EQ(keys.size(), 1u) << c.what;
    EXPECT_EQ(Show(keys[0]), Show(c.expected)) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(CommonTerms, KeysUnderTerm, testing::ValuesIn(kCommonTerms),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

// Bytes of no character in the locale (a Latin-1 terminal in a UTF-8 locale) are a key the PC
// does not have; the terminal is still there and the next keys arrive. (Waiting, ncurses goes
// on taking bytes until it has a character or its buffer is full; the end of input stops it.)
TEST(TerminalKeyReader, BytesOfNoCharacterAreAKeyWithoutCode) {
  PipeTerminal terminal("xterm");
  terminal.Send("\351a");
  EXPECT_EQ(Show(terminal.Read(false)), "00/00");
  terminal.Send("b");
  EXPECT_EQ(Show(terminal.Read(false)), "62/30");
  terminal.Send("\351a");
  terminal.Hangup();
  EXPECT_EQ(Show(terminal.Read(true)), "00/00");
  EXPECT_EQ(Show(terminal.Read(true)), "gone");
}

// vt100's Backspace is BS, a key code that cuts the character short.
TEST(TerminalKeyReader, ACharacterCutShortByAKeyIsAKeyWithoutCode) {
  PipeTerminal terminal("vt100");
  terminal.Send("\303\010\303");
  EXPECT_EQ(Show(terminal.Read(true)), "00/00");
  EXPECT_EQ(Show(terminal.Read(true)), "08/0E");
  terminal.Send("\251");
  EXPECT_EQ(Show(terminal.Read(true)), "82/27");
}

TEST(TerminalKeyReader, NothingPendingIsNoKey) {
  PipeTerminal terminal("xterm");
  EXPECT_EQ(Show(terminal.Read(false)), "no key");
}

// A terminal that hung up reads as no bytes and leaves errno alone: an EINTR left over from
// before must not make the read try again for ever.
TEST(TerminalKeyReader, AHungUpTerminalIsGoneWhateverErrnoHeld) {
  PipeTerminal pipe("xterm");
  pipe.Hangup();
  errno = EINTR;
  EXPECT_EQ(Show(pipe.Read(true)), "gone");

  // A pty whose other side has closed, as when the terminal window goes.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  FILE* slave = std::fopen(::ptsname(master), "r+");
  ASSERT_NE(slave, nullptr);
  FILE* output = std::fopen("/dev/null", "w");
  SCREEN* screen = newterm("xterm", output, slave);
  ASSERT_NE(screen, nullptr);
  TerminalKeyReader reader(screen, 0);
  ::close(master);
  errno = EINTR;
  EXPECT_EQ(Show(reader.Read(true)), "gone");
  endwin();
  delscreen(screen);
  std::fclose(slave);
  std::fclose(output);
}

}  // namespace
}  // namespace vardex
