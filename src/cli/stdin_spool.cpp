// The copy of standard input: read as it arrives, as far as the limit, written to a file that
// has no name, with the ending signals turned into a failure while it runs.
#include "cli/stdin_spool.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "cli/messages.h"
#include "host/whole_write.h"

namespace vardex {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kQuietTime = std::chrono::milliseconds(500);  // a copy this short shows nothing
constexpr auto kShowEvery = std::chrono::milliseconds(100);
constexpr size_t kChunkBytes = size_t{64} * 1024;

constexpr std::array<int, 3> kInterruptingSignals = {SIGINT, SIGTERM, SIGHUP};
static_assert(kInterruptingSignals.size() == 3);

volatile sig_atomic_t gInterrupted = 0;

void NoteInterruption(int /*signalNumber*/) {
  gInterrupted = 1;
}

// While the copy runs the ending signals are blocked, except inside ppoll, so that one arriving
// between the check and the wait cannot be missed; each is then told apart from a failure.
class InterruptionWatch {
 public:
  InterruptionWatch() {
    gInterrupted = 0;
    struct sigaction action {};
    action.sa_handler = NoteInterruption;
    sigemptyset(&action.sa_mask);
    sigemptyset(&blocked_);
    for (size_t i = 0; i < kInterruptingSignals.size(); ++i) {
      ::sigaction(kInterruptingSignals[i], nullptr, &previous_[i]);
      // A signal the program was started to ignore stays ignored.
      if (previous_[i].sa_handler == SIG_IGN) continue;
      ::sigaction(kInterruptingSignals[i], &action, nullptr);
      sigaddset(&blocked_, kInterruptingSignals[i]);
    }
    ::sigprocmask(SIG_BLOCK, &blocked_, &waitMask_);
  }
  ~InterruptionWatch() {
    // The handlers go first: a signal still pending then has its usual effect.
    for (size_t i = 0; i < kInterruptingSignals.size(); ++i) {
      ::sigaction(kInterruptingSignals[i], &previous_[i], nullptr);
    }
    ::sigprocmask(SIG_SETMASK, &waitMask_, nullptr);
  }
  InterruptionWatch(const InterruptionWatch&) = delete;
  InterruptionWatch& operator=(const InterruptionWatch&) = delete;

  // The signal mask the program had, which ppoll waits with.
  const sigset_t* WaitMask() const { return &waitMask_; }

  // Whether a signal has come. One that came with the input's last bytes is still waiting,
  // blocked, when ppoll reports the input ready: it is taken here, so that it too makes the
  // copy interrupted rather than ending the program without a word later.
  bool Interrupted() const {
    const timespec now{};
    return gInterrupted != 0 || ::sigtimedwait(&blocked_, nullptr, &now) > 0;
  }

 private:
  std::array<struct sigaction, 3> previous_{};
  sigset_t blocked_{};
  sigset_t waitMask_{};
};

// Writes all of bytes, counting into written what reached the file, also on failure.
bool WriteAll(int descriptor, const char* bytes, size_t count, uint64_t& written) {
  return WriteWhole({bytes, count}, [&](const char* data, size_t size) {
    const ssize_t n = ::write(descriptor, data, size);
    if (n > 0) written += static_cast<uint64_t>(n);
    return n;
  });
}

std::string Because(const std::string& what, int errnoValue) {
  return what + ": " + std::strerror(errnoValue);
}

constexpr std::string_view kCopyPrefix = "vardex-stdin-";
constexpr std::string_view kUniquePart = "XXXXXX";  // what mkostemp replaces

// The process a named copy was made for, read from its name; 0 for a name no copy has.
pid_t CopyOwner(std::string_view name) {
  if (!name.starts_with(kCopyPrefix)) return 0;
  name.remove_prefix(kCopyPrefix.size());
  const size_t dash = name.find('-');
  if (dash == std::string_view::npos || name.size() - dash - 1 != kUniquePart.size()) return 0;
  const std::string_view digits = name.substr(0, dash);
  // Only the number as written for the copy: no leading zero, which also rules out 0.
  if (digits.empty() || digits.front() == '0') return 0;
  pid_t process = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), process);
  if (error != std::errc{} || end != digits.data() + digits.size()) return 0;
  const bool unique = std::ranges::all_of(name.substr(dash + 1), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
  return unique ? process : 0;
}

// Removes the named copies that a kill left behind in folder: regular files of this user whose
// name says that their process is gone. A live process with that number, even one that only
// reuses it, keeps its file. Nothing is followed: a link is no regular file and unlinkat
// removes the name itself. A name swapped between the look and the removal can only be the
// doing of someone who may remove it anyway.
void RemoveLeftCopies(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  const int at = ::dirfd(listing);
  const uid_t self = ::geteuid();
  while (const dirent* entry = ::readdir(listing)) {
    const pid_t owner = CopyOwner(entry->d_name);
    if (owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    if (::fstatat(at, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != self) continue;
    ::unlinkat(at, entry->d_name, 0);
  }
  ::closedir(listing);
}

// A new file in folder that no name ever leads to, else a named one unlinked at once.
int NewNamelessFile(const std::string& folder) {
  const int nameless = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // EISDIR: a kernel that predates O_TMPFILE; EOPNOTSUPP: a file system without it.
  if (nameless >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return nameless;
  return NewNamedCopy(folder);
}

}  // namespace

InputKind KindOfInput(int descriptor) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return InputKind::Nothing;
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISREG(info.st_mode)) {
    return InputKind::Data;
  }
  if (::isatty(descriptor)) return InputKind::Terminal;
  return InputKind::Nothing;
}

std::string NamedCopyTemplate(const std::string& folder, pid_t process) {
  return folder + "/" + std::string(kCopyPrefix) + std::to_string(process) + "-" +
         std::string(kUniquePart);
}

int NewNamedCopy(const std::string& folder) {
  RemoveLeftCopies(folder);
  // A kill between the two calls leaves the name, which carries the process for a later start.
  std::string name = NamedCopyTemplate(folder, ::getpid());
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  if (folder != nullptr && folder[0] != '\0') return folder;
  return "/tmp";
}

SpooledCopy::~SpooledCopy() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

SpooledCopy::SpooledCopy(SpooledCopy&& other) noexcept : descriptor_(other.descriptor_) {
  other.descriptor_ = -1;
}

Result<Spooled> Spool(int input, const std::string& folder, uint64_t limit,
                      CopyProgress* progress) {
  // A closed input would otherwise be the copy itself, which takes the lowest free descriptor.
  if (::fcntl(input, F_GETFD) < 0) return Failure{std::strerror(errno)};
  const InterruptionWatch watch;
  const int created = NewNamelessFile(folder);
  if (created < 0) {
    const int error = errno;
    return Failure{Because("cannot make a temporary file in " + Quoted(folder), error)};
  }
  Spooled spooled{SpooledCopy(created)};

  const Clock::time_point start = Clock::now();
  Clock::time_point shownAt{};
  bool shown = false;
  const auto showIfLong = [&] {
    const Clock::time_point now = Clock::now();
    if (progress == nullptr || now - start < kQuietTime || (shown && now - shownAt < kShowEvery)) {
      return;
    }
    progress->Show(spooled.size);
    shown = true;
    shownAt = now;
  };
  const auto fail = [&](std::string reason) -> Result<Spooled> {
    if (shown) progress->Clear();
    return Failure{std::move(reason)};
  };

  std::vector<char> chunk(kChunkBytes);
  pollfd waiting{input, POLLIN, 0};
  const timespec tick{0, std::chrono::nanoseconds(kShowEvery).count()};
  for (;;) {
    const int ready = ::ppoll(&waiting, 1, &tick, watch.WaitMask());
    if (gInterrupted) return fail("interrupted");
    if (ready < 0 && errno != EINTR) return fail(std::strerror(errno));
    if (ready <= 0) {
      showIfLong();
      continue;
    }
    // At the limit one byte more tells a longer input from one that ends there.
    const bool full = spooled.size >= limit;
    const size_t wanted = full ? 1 : std::min<uint64_t>(chunk.size(), limit - spooled.size);
    const ssize_t got = ::read(input, chunk.data(), wanted);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) return fail(std::strerror(errno));
    if (got == 0) break;
    if (full) {
      spooled.cutShort = true;
      break;
    }
    if (!WriteAll(spooled.copy.Descriptor(), chunk.data(), static_cast<size_t>(got),
                  spooled.size)) {
      const int error = errno;
      return fail(Because("writing its copy in " + Quoted(folder) + " failed after " +
                              std::to_string(spooled.size) + " bytes",
                          error));
    }
    showIfLong();
  }
  if (watch.Interrupted()) return fail("interrupted");
  if (shown) progress->Clear();
  return spooled;
}

}  // namespace vardex
