// The display's terminal side: opening the controlling terminal and its description, setting
// the program's modes with the give-back armed first, sending updates and reading keys, and
// giving the terminal back in its own modes on every way out (the endings that bypass this
// clean-up are caught by terminal/signals).
#include "terminal/display.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "host/locale_characters.h"
#include "host/whole_write.h"
#include "terminal/key_reader.h"
#include "terminal/signals.h"
#include "terminal/terminfo/description.h"

namespace vardex {

namespace {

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

// What a terminal too small for the page says on its last row: and how to leave.
std::string SizeNotice(TerminalSize size) {
  return "Terminal is " + std::to_string(size.columns) + "x" + std::to_string(size.rows) +
         "; vardex needs " + std::to_string(kScreenColumns) + "x" + std::to_string(kScreenRows) +
         "; F10 ends";
}

// A terminal that says it is xterm, or one of its kind that speaks xterm's modes, by its type.
bool SpeaksXtermModes(const char* type) {
  return type != nullptr &&
         (std::strcmp(type, "xterm") == 0 || std::strncmp(type, "xterm-", 6) == 0);
}

// xterm's "meta sends escape": Alt is then Esc before the key, never a character with the eighth
// bit. Its own setting is saved first and restored at the end.
constexpr char kMetaSendsEscapeOn[] = "\033[?1036s\033[?1036h";
constexpr char kMetaSendsEscapeBack[] = "\033[?1036r";

// Reports of presses, releases and the wheel (1000) in SGR's form (1006), where the description
// does not give its own.
constexpr char kMouseOn[] = "\033[?1000h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1006l\033[?1000l";

}  // namespace

Result<std::unique_ptr<TerminalPc::Display>> TerminalPc::Display::Open(const TextPage& page,
                                                                       bool mouse) {
  const bool utf8 = LocaleIsUtf8();
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failure{"no terminal to show the file on (/dev/tty cannot be opened)"};
  const auto refuse = [fd](const char* reason) {
    ::close(fd);
    return Failure{reason};
  };
  termios modes{};
  if (::tcgetattr(fd, &modes) != 0) {
    return refuse("no terminal to show the file on (/dev/tty is not a terminal)");
  }
  DescriptionChoice choice = ChooseDescription(std::getenv("TERM"));
  if (choice.refusal) return refuse(choice.refusal->reason.c_str());
  Description description = CurrentDescription();
  // A repeat is the one string of a stand-in that a terminal speaking xterm's sequences may
  // lack, and it only saves bytes.
  if (choice.standIn) description.repeatCharacter.clear();
  // A terminal that cannot place the cursor (dumb, a printing terminal) cannot show the page.
  if (description.cursorAddress.empty()) {
    return refuse("the terminal type in TERM cannot place the cursor");
  }
  try {
    auto display =
        std::unique_ptr<Display>(new Display(page, fd, modes, std::move(description), utf8, mouse));
    display->note_ = std::move(choice.note);
    return display;
  } catch (...) {
    ::close(fd);  // memory ran out before anything was changed
    throw;
  }
}

TerminalPc::Display::Display(const TextPage& page, int fd, const termios& modes,
                             Description description, bool utf8, bool mouse)
    : page_(page), fd_(fd), mouse_(mouse) {
  // All that takes memory is made first: once the modes change, nothing is left that can fail.
  std::string metaOn;
  std::string metaBack;
  if (SpeaksXtermModes(std::getenv("TERM"))) {
    metaOn = kMetaSendsEscapeOn;
    metaBack = kMetaSendsEscapeBack;
  }
  std::string mouseOn;
  std::string mouseOff;
  if (mouse) {
    mouseOn = Expand(description.mouseMode, 1);
    mouseOff = Expand(description.mouseMode, 0);
    if (mouseOn.empty() || mouseOff.empty()) {
      mouseOn = kMouseOn;
      mouseOff = kMouseOff;
    }
  }
  std::string restore = description.exitAttributes + description.cursorNormal +
                        description.keypadOff + mouseOff + metaBack + description.leaveAlternate;
  std::string resume = description.enterAlternate + description.keypadOn + metaOn + mouseOn;
  pending_ = resume + description.cursorNormal;
  if (!description.foreground.empty() && !description.background.empty()) {
    depth_ = DepthForColours(description.colours, NoColorRequested());
  }
  writer_ = std::make_unique<PageWriter>(std::move(description), depth_, utf8, SizeNotice);
  keys_ = std::make_unique<TerminalKeyReader>(fd_, EscapeDelayMs(std::getenv("ESCDELAY")));
  size_ = ReadSize();
  // Everything the terminal is given is taken back, with the modes it has now, before any of it
  // is changed: an ending at any moment from here on leaves the terminal as it was.
  CatchEndings();
  CatchStops();
  const termios program = ProgramModes(modes);
  TakeBackOnContinue(std::move(resume), program);
  GiveBackOnEnding(fd_, modes, std::move(restore));
  ::tcsetattr(fd_, TCSADRAIN, &program);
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

void TerminalPc::Display::LastUpdate() {
  const Description& description = writer_->Strings();
  if (description.enterAlternate.empty() || description.leaveAlternate.empty()) Update();
}

void TerminalPc::Display::Send(const std::string& bytes) {
  if (!gone_ && !WriteWhole(fd_, bytes)) gone_ = true;
}

std::optional<TerminalInput> TerminalPc::Display::NextInput(bool wait) {
  for (;;) {
    if (gone_) return std::nullopt;
    const KeyRead read = keys_->Read(wait);
    switch (read.kind) {
      case KeyReadKind::Key:
        return read.key;
      case KeyReadKind::Mouse:
        // Reports that were not asked for are dropped.
        if (mouse_) return read.mouse;
        continue;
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
