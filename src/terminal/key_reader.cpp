// Reading the terminal: one read(2) of what is pending, the waits as a poll of the terminal
// and of the descriptor that a change of size wakes.
#include "terminal/key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/keys/description_keys.h"

namespace vardex {

namespace {

// Long enough for the rest of a sequence over a slow link, short enough that a lone Esc
// arrives at once.
constexpr int kDefaultEscapeDelayMs = 25;
// A delay past this would leave the program deaf to a lone Esc for a noticeable while.
constexpr int kLongestEscapeDelayMs = 10000;

}  // namespace

int EscapeDelayMs(const char* setting) {
  if (setting == nullptr || *setting == '\0' || *setting == '-') return kDefaultEscapeDelayMs;
  const char* end = setting + std::strlen(setting);
  int delay = 0;
  const auto [at, error] = std::from_chars(setting, end, delay);
  if (at != end) return kDefaultEscapeDelayMs;
  if (error == std::errc::result_out_of_range) return kLongestEscapeDelayMs;
  return std::min(delay, kLongestEscapeDelayMs);
}

TerminalKeyReader::TerminalKeyReader(int fd, int escapeDelayMs)
    : fd_(fd), escapeDelayMs_(escapeDelayMs), decoder_(KeyTable(CurrentDescriptionKeys())) {}

KeyRead TerminalKeyReader::Read(bool wait) {
  for (;;) {
    if (resizes_.Take()) return {KeyReadKind::Resized};
    if (const std::optional<TerminalInput> input = decoder_.Next()) {
      if (const auto* mouse = std::get_if<MouseEvent>(&*input)) {
        return {KeyReadKind::Mouse, {}, *mouse};
      }
      return {KeyReadKind::Key, std::get<KeyStroke>(*input)};
    }
    if (!decoder_.Waiting()) {
      switch (ReadPending(wait ? -1 : 0)) {
        case Fill::Read:
        case Fill::Interrupted:
          continue;
        case Fill::Nothing:
          return {KeyReadKind::NoKey};
        case Fill::Failed:
          return {wait ? KeyReadKind::Gone : KeyReadKind::NoKey};
      }
    }
    // Bytes wait for the rest of a key: they get the escape delay, whether the read waits or
    // not, so that a lone Esc at the end of what was typed ahead is typed ahead too.
    const Fill rest = ReadPending(escapeDelayMs_);
    if (rest == Fill::Read || rest == Fill::Interrupted) continue;
    // No rest came in time, or none can come any more: the bytes are keys as they stand.
    decoder_.Timeout();
  }
}

TerminalKeyReader::Fill TerminalKeyReader::ReadPending(int timeoutMs) {
  // A change of size that lands before the poll leaves the wake readable: the poll ends at once.
  std::array<pollfd, 2> ready = {{{fd_, POLLIN, 0}, {resizes_.Descriptor(), POLLIN, 0}}};
  const int count = ::poll(ready.data(), ready.size(), timeoutMs);
  if (count < 0) return errno == EINTR ? Fill::Interrupted : Fill::Failed;
  if (count == 0) return Fill::Nothing;
  if (ready[1].revents != 0) {
    resizes_.Drain();
    return Fill::Interrupted;
  }
  std::array<char, 4096> bytes;
  const ssize_t got = ::read(fd_, bytes.data(), bytes.size());
  if (got < 0 && errno == EINTR) return Fill::Interrupted;
  // The end of input (a hung-up terminal, a closed pipe) or an error (EIO once a pty's other
  // side has gone).
  if (got <= 0) return Fill::Failed;
  decoder_.Add(std::string_view(bytes.data(), static_cast<size_t>(got)));
  return Fill::Read;
}

}  // namespace vardex
