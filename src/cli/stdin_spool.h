// Standard input copied to an unlinked temporary file, so that the viewer can find, open and
// read it like any file, and open it again from its start for NEXT. Being unlinked at once, the
// copy leaves nothing behind on any way out, SIGKILL included.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace vardex {

// What standard input can offer when no file is named.
enum class InputKind {
  Data,      // a pipe, a socket or a regular file: something to view
  Terminal,  // the keyboard, which the viewer needs for itself
  Nothing,   // closed, /dev/null or another device
};
InputKind KindOfInput(int descriptor);

// The folder for the copy: $TMPDIR, else /tmp.
std::string TemporaryFolder();

// Told about a long copy: Show while it runs, Clear once it has ended.
class CopyProgress {
 public:
  virtual ~CopyProgress() = default;
  virtual void Show(uint64_t bytesCopied) = 0;
  virtual void Clear() = 0;
};

// The finished copy. It is closed with this object.
class SpooledCopy {
 public:
  explicit SpooledCopy(int descriptor) : descriptor_(descriptor) {}
  ~SpooledCopy();
  SpooledCopy(SpooledCopy&& other) noexcept;
  SpooledCopy& operator=(SpooledCopy&&) = delete;
  SpooledCopy(const SpooledCopy&) = delete;
  SpooledCopy& operator=(const SpooledCopy&) = delete;

  int Descriptor() const { return descriptor_; }
  // A path that opens the copy anew, each opening with a read position of its own at the start.
  std::string Path() const;

 private:
  int descriptor_;
};

// Why a copy failed, in words that follow "standard input: ".
struct SpoolFailure {
  std::string reason;
};

// Copies everything from input into a new unlinked file in folder. SIGINT, SIGTERM and SIGHUP
// (unless ignored) end the copy as a failure, so the caller can say so. progress, when given,
// hears of a copy that runs longer than half a second.
std::variant<SpooledCopy, SpoolFailure> Spool(int input, const std::string& folder,
                                              CopyProgress* progress);

}  // namespace vardex
