// Reading the terminal: one read(2) of what is pending, the escape delay as a poll, and the
// SIGWINCH that interrupts a wait.
#include "terminal/key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/description_keys.h"

namespace vardex {

namespace {

std::atomic<bool> gResized{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void NoteResize(int /*signalNumber*/) {
  gResized = true;
}

}  // namespace

TerminalKeyReader::TerminalKeyReader(int fd, int escapeDelayMs)
    : fd_(fd), escapeDelayMs_(escapeDelayMs), decoder_(KeyTable(CurrentDescriptionKeys())) {
  struct sigaction action {};
  action.sa_handler = NoteResize;
  // Not restarted: a wait for a key ends, so the change of size is seen at once.
  action.sa_flags = 0;
  sigemptyset(&action.sa_mask);
  gResized = false;
  ::sigaction(SIGWINCH, &action, &previousResize_);
}

TerminalKeyReader::~TerminalKeyReader() {
  ::sigaction(SIGWINCH, &previousResize_, nullptr);
}

KeyRead TerminalKeyReader::Read(bool wait) {
  for (;;) {
    if (gResized.exchange(false)) return {KeyReadKind::Resized};
    if (const std::optional<KeyStroke> key = decoder_.Next()) return {KeyReadKind::Key, *key};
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
  // Waiting without limit, the read itself waits.
  if (timeoutMs >= 0) {
    pollfd input = {fd_, POLLIN, 0};
    const int ready = ::poll(&input, 1, timeoutMs);
    if (ready < 0) return errno == EINTR ? Fill::Interrupted : Fill::Failed;
    if (ready == 0) return Fill::Nothing;
  }
  std::array<char, 4096> bytes;
  const ssize_t count = ::read(fd_, bytes.data(), bytes.size());
  if (count < 0 && errno == EINTR) return Fill::Interrupted;
  // The end of input (a hung-up terminal, a closed pipe) or an error (EIO once a pty's other
  // side has gone).
  if (count <= 0) return Fill::Failed;
  decoder_.Add(std::string_view(bytes.data(), static_cast<size_t>(count)));
  return Fill::Read;
}

}  // namespace vardex
