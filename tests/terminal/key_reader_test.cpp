// Keys read from a pipe or a pty: the bytes tmux sends for every key the viewer tells apart come
// out as the PC's keystrokes under each description in common use, and the reader buffers what
// it reads, waits the escape delay for the rest of a key, and reports SIGWINCH and a terminal
// that has gone.
#include "terminal/key_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "pc/pc_keys.h"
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
    case KeyReadKind::Mouse:
      return "mouse";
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
  if (!PipeTerminal::Known(GetParam()))
    GTEST_SKIP() << "no terminfo description of " << GetParam() << " here (Debian: ncurses-term)";
  PipeTerminal terminal(GetParam());
  std::string bytes;
  for (const SentKey& key : kSentKeys) bytes += key.bytes;
  // F10, the last, after the lone Esc before it has been read.
  const std::string_view last = kSentKeys.back().bytes;
  terminal.Send(std::string_view(bytes).substr(0, bytes.size() - last.size()));
  std::vector<KeyStroke> keys = terminal.Keys();
  terminal.Send(last);
  for (const KeyStroke& key : terminal.Keys()) keys.push_back(key);
  ASSERT_EQ(keys.size(), kSentKeys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(Show(keys[i]), Show(kSentKeys[i].expected)) << kSentKeys[i].tmuxName;
  }
}

// A pane left in normal mode, and a terminal's own forms of some keys.
TEST_P(KeysUnderTerm, OtherFormsOfTheKeys) {
  if (!PipeTerminal::Known(GetParam()))
    GTEST_SKIP() << "no terminfo description of " << GetParam() << " here (Debian: ncurses-term)";
  const struct {
    const char* bytes;
    KeyStroke expected;
    const char* what;
  } cases[] = {
      {"\033[A", key::kUp, "Up in normal mode"},
      {"\033[B", key::kDown, "Down in normal mode"},
      {"\033[D", key::kLeft, "Left in normal mode"},
      {"\033[C", key::kRight, "Right in normal mode"},
      {"\033[H", key::kHome, "xterm's Home"},
      {"\033[F", key::kEnd, "xterm's End"},
      {"\033OH", key::kHome, "xterm's Home in application mode"},
      {"\033OF", key::kEnd, "xterm's End in application mode"},
      {"\033[7~", key::kHome, "rxvt's Home"},
      {"\033[8~", key::kEnd, "rxvt's End"},
      {"\033[11~", FunctionKey(FunctionFamily::Plain, 1), "rxvt's F1"},
      {"\033[14~", FunctionKey(FunctionFamily::Plain, 4), "rxvt's F4"},
      {"\033[Z", key::kShiftTab, "Shift-Tab"},
      {"\033x", {0x00, 0x2D}, "Alt-X"},
      {"\033\033", {0x00, 0x01}, "Alt-Esc"},
      // Backspace is a key code where the description's kbs is DEL, Ctrl-Z under linux.
      {"\033\177", {0x00, 0x0E}, "Alt-Backspace"},
      {"\033\032", {0x00, 0x2C}, "Alt-Ctrl-Z"},
      {"\010", key::kBackspace, "Backspace as BS"},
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

// What one read reads stays buffered: the keys come out one by one without waiting, even once
// the terminal has gone.
TEST(TerminalKeyReader, KeysReadTogetherComeOutOneByOne) {
  PipeTerminal terminal("xterm", 1000);
  terminal.Send("ab\033[6~\033x");
  EXPECT_EQ(Show(terminal.Read(true)), "61/1E");
  terminal.Hangup();
  EXPECT_EQ(Show(terminal.Read(false)), "62/30");
  EXPECT_EQ(Show(terminal.Read(false)), "00/51");
  EXPECT_EQ(Show(terminal.Read(false)), "00/2D");
  EXPECT_EQ(Show(terminal.Read(false)), "no key");
  EXPECT_EQ(Show(terminal.Read(true)), "gone");
}

TEST(TerminalKeyReader, NothingPendingIsNoKey) {
  PipeTerminal terminal("xterm");
  EXPECT_EQ(Show(terminal.Read(false)), "no key");
}

// A lone Esc waits the escape delay for what may follow, also in a read that does not wait.
TEST(TerminalKeyReader, ALoneEscArrivesAfterTheDelay) {
  for (const bool wait : {false, true}) {
    PipeTerminal terminal("xterm", 100);
    terminal.Send("\033");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Show(terminal.Read(wait)), "1B/01") << wait;
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90)) << wait;
    EXPECT_EQ(Show(terminal.Read(false)), "no key") << wait;
  }
}

// Esc and a character sent together are Alt with that key, at once.
TEST(TerminalKeyReader, EscAndACharacterAreAlt) {
  PipeTerminal terminal("xterm", 1000);
  terminal.Send("\033x\033\177");
  EXPECT_EQ(Show(terminal.Read(false)), "00/2D");
  EXPECT_EQ(Show(terminal.Read(false)), "00/0E");
}

// A sequence whose rest comes in a later read, within the delay, is one key.
TEST(TerminalKeyReader, ASplitSequenceIsOneKey) {
  for (const bool wait : {false, true}) {
    PipeTerminal terminal("xterm", 5000);
    terminal.Send("a\033[1;");
    EXPECT_EQ(Show(terminal.Read(wait)), "61/1E") << wait;
    std::thread rest([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      terminal.Send("5H");
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Show(terminal.Read(wait)), "00/77") << wait;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000)) << wait;
    rest.join();
  }
}

// Bytes of no character in the locale (a Latin-1 terminal in a UTF-8 locale) are one key the PC
// does not have, and the keys after them arrive as sent.
TEST(TerminalKeyReader, AByteOfNoCharacterIsOneRefusedKey) {
  PipeTerminal terminal("xterm");
  terminal.Send("\351ab\033OP");
  EXPECT_EQ(Show(terminal.Read(false)), "00/00");
  EXPECT_EQ(Show(terminal.Read(false)), "61/1E");
  EXPECT_EQ(Show(terminal.Read(false)), "62/30");
  EXPECT_EQ(Show(terminal.Read(false)), "00/3B");
  // A character cut short by the end of input is one refused key before the terminal goes.
  terminal.Send("\303");
  terminal.Hangup();
  EXPECT_EQ(Show(terminal.Read(true)), "00/00");
  EXPECT_EQ(Show(terminal.Read(true)), "gone");
}

// vt100's Backspace is BS, a key string that cuts the character short.
TEST(TerminalKeyReader, ACharacterCutShortByAKeyIsAKeyWithoutCode) {
  PipeTerminal terminal("vt100");
  terminal.Send("\303\010\303");
  EXPECT_EQ(Show(terminal.Read(true)), "00/00");
  EXPECT_EQ(Show(terminal.Read(true)), "08/0E");
  terminal.Send("\251");
  EXPECT_EQ(Show(terminal.Read(true)), "82/27");
}

// A SIGWINCH is one Resized, before the keys, also when it ends a wait for a key or for the
// rest of one.
TEST(TerminalKeyReader, ASigwinchIsResizedOnce) {
  PipeTerminal terminal("xterm", 5000);
  terminal.Send("a");
  ASSERT_EQ(::raise(SIGWINCH), 0);
  EXPECT_EQ(Show(terminal.Read(false)), "resized");
  EXPECT_EQ(Show(terminal.Read(false)), "61/1E");
  EXPECT_EQ(Show(terminal.Read(false)), "no key");

  const pthread_t reader = ::pthread_self();
  const auto signalSoon = [&] {
    return std::thread([reader] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ::pthread_kill(reader, SIGWINCH);
    });
  };
  std::thread waitingForAKey = signalSoon();
  EXPECT_EQ(Show(terminal.Read(true)), "resized");
  waitingForAKey.join();

  terminal.Send("\033");
  std::thread waitingForTheRest = signalSoon();
  EXPECT_EQ(Show(terminal.Read(true)), "resized");
  waitingForTheRest.join();
  terminal.Send("OQ");
  EXPECT_EQ(Show(terminal.Read(true)), "00/3C");
}

// ESCDELAY in milliseconds, as terminal programs read it, within bounds.
TEST(TerminalKeyReader, TheEscapeDelayIsThatOfEscdelay) {
  const struct {
    const char* setting;
    int delay;
  } cases[] = {
      {nullptr, 25},
      {"", 25},
      {"0", 0},
      {"100", 100},
      {"10000", 10000},
      {"10001", 10000},
      {"99999999999999999999", 10000},
      {"-5", 25},
      {"+5", 25},
      {"5ms", 25},
      {" 5", 25},
      {"1.5", 25},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeDelayMs(c.setting), c.delay) << (c.setting == nullptr ? "unset" : c.setting);
  }
}

void NoteElsewhere(int /*signalNumber*/) {}

TEST(TerminalKeyReader, TheHandlerFoundIsPutBack) {
  struct sigaction own {};
  own.sa_handler = NoteElsewhere;
  sigemptyset(&own.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGWINCH, &own, &before), 0);
  {
    PipeTerminal terminal("xterm");
    struct sigaction during {};
    ::sigaction(SIGWINCH, nullptr, &during);
    EXPECT_NE(during.sa_handler, &NoteElsewhere);
  }
  struct sigaction after {};
  ::sigaction(SIGWINCH, &before, &after);
  EXPECT_EQ(after.sa_handler, &NoteElsewhere);
}

// A terminal that hung up reads as no bytes and leaves errno alone: an EINTR left over from
// before must not make the read try again for ever.
TEST(TerminalKeyReader, AHungUpTerminalIsGoneWhateverErrnoHeld) {
  PipeTerminal pipe("xterm");
  pipe.Hangup();
  errno = EINTR;
  EXPECT_EQ(Show(pipe.Read(false)), "no key");
  EXPECT_EQ(Show(pipe.Read(true)), "gone");

  // A pty whose other side has closed, as when the terminal window goes: reads fail with EIO.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  termios modes{};
  ASSERT_EQ(::tcgetattr(slave, &modes), 0);
  ::cfmakeraw(&modes);
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &modes), 0);
  {
    const std::unique_ptr<TerminalKeyReader> reader = KeyReaderUnder("xterm", slave, 0);
    ASSERT_EQ(::write(master, "\033[6~", 4), 4);
    EXPECT_EQ(Show(reader->Read(true)), "00/51");
    ::close(master);
    errno = EINTR;
    EXPECT_EQ(Show(reader->Read(true)), "gone");
  }
  ::close(slave);
}

}  // namespace
}  // namespace vardex
