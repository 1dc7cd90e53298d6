// The display's terminal side: opening the controlling terminal and its description, setting
// the program's modes with the give-back armed first, sending updates and reading keys, and
// giving the terminal back in its own modes on every way out (the endings that bypass this
// clean-up are caught by terminal/signals).
#include "terminal/display.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "terminal/description.h"
#include "terminal/key_reader.h"
#include "terminal/signals.h"

namespace vardex {

namespace {

// Long enough for the rest of a sequence over a slow link, short enough that a lone Esc
// arrives at once.
constexpr int kEscapeDelayMs = 25;

bool NoColorRequested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && value[0] != '\0';
}

// Keys one at a time as typed, nothing echoed, no signal from the keyboard, CR and LF apart in
// both directions: what the page and the key decoder need.
termios ProgramModes(const termios& modes) {
  termios program = modes;
  program.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | BRKINT | PARMRK);
  program.c_oflag &= ~ONLCR;
  program.c_lflag &= ~(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  program.c_cc[VMIN] = 1;
  program.c_cc[VTIME] = 0;
  return program;
}

[[noreturn]] void NoTerminalOn(int fd, const char* reason) {
  ::close(fd);
  NoTerminal(reason);
}

}  // namespace

[[noreturn]] void NoTerminal(const char* reason) {
  std::fprintf(stderr, "vardex: %s\n", reason);
  std::exit(1);
}

TerminalPc::Display::Display(const TextPage& page) : page_(page) {
  // Only the character set matters (the glyphs): the texts and numbers the program shows are
  // its own, in any locale.
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) NoTerminal("no terminal to show the file on (/dev/tty cannot be opened)");
  termios modes{};
  if (::tcgetattr(fd_, &modes) != 0) {
    NoTerminalOn(fd_, "no terminal to show the file on (/dev/tty is not a terminal)");
  }
  DescriptionChoice choice = ChooseDescription(std::getenv("TERM"), fd_);
  if (!choice.refusal.empty()) NoTerminalOn(fd_, choice.refusal.c_str());
  note_ = std::move(choice.note);
  Description description = CurrentDescription();
  // A terminal that cannot place the cursor (dumb, a printing terminal) cannot show the page.
  if (description.cursorAddress.empty()) {
    NoTerminalOn(fd_, "the terminal type in TERM cannot place the cursor");
  }
  // Everything the terminal is given is taken back, with the modes it has now, before any of it
  // is changed: an ending at any moment from here on leaves the terminal as it was.
  CatchEndings();
  CatchStops();
  GiveBackOnEnding(fd_, modes,
                   description.exitAttributes + description.cursorNormal + description.keypadOff +
                       description.leaveAlternate);
  const termios program = ProgramModes(modes);
  TakeBackOnContinue(description.enterAlternate + description.keypadOn, program);
  ::tcsetattr(fd_, TCSADRAIN, &program);
  pending_ = description.enterAlternate + description.keypadOn + description.cursorNormal;
  if (!NoColorRequested() && !description.foreground.empty() && !description.background.empty()) {
    depth_ = DepthForColours(description.colours, false);
  }
  writer_ = std::make_unique<PageWriter>(std::move(description), depth_, utf8);
  keys_ = std::make_unique<TerminalKeyReader>(fd_, kEscapeDelayMs);
  size_ = ReadSize();
}

TerminalPc::Display::~Display() {
  keys_.reset();
  GiveBackNow();
  StopCatchingEndings();
  ::close(fd_);
}

TerminalSize TerminalPc::Display::ReadSize() const {
  winsize size{};
  if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    return {size.ws_row, size.ws_col};
  }
  const Description& description = writer_->Strings();
  return {std::max(description.givenRows, 0), std::max(description.givenColumns, 0)};
}

void TerminalPc::Display::Update() {
  update_.clear();
  update_ += pending_;
  pending_.clear();
  writer_->Update(page_, size_, update_);
  Send(update_);
}

void TerminalPc::Display::Send(const std::string& bytes) const {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      return;
    }
  }
}

std::optional<KeyStroke> TerminalPc::Display::NextKey(bool wait) {
  for (;;) {
    const KeyRead read = keys_->Read(wait);
    switch (read.kind) {
      case KeyReadKind::Key:
        return read.key;
      case KeyReadKind::Resized:
        // A new size, or a continue after another program drew on the terminal.
        size_ = ReadSize();
        writer_->Forget();
        Update();
        continue;
      case KeyReadKind::NoKey:
      case KeyReadKind::Gone:
        return std::nullopt;
    }
  }
}

void TerminalPc::Display::Bell() {
  Send(writer_->Strings().beep);
}

}  // namespace vardex
