// Standard input copied, as far as the viewer reaches, to a temporary file that has no name, so
// that the viewer can find, open and read it like any file, and open it again from its start for
// NEXT. Having no name, the copy leaves nothing behind on any way out, SIGKILL included; where
// the file system can only make named files, the next start removes what a kill left.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "host/failure.h"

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

// The file of a copy, closed with this object.
class SpooledCopy {
 public:
  explicit SpooledCopy(int descriptor) : descriptor_(descriptor) {}
  ~SpooledCopy();
  SpooledCopy(SpooledCopy&& other) noexcept;
  SpooledCopy& operator=(SpooledCopy&&) = delete;
  SpooledCopy(const SpooledCopy&) = delete;
  SpooledCopy& operator=(const SpooledCopy&) = delete;

  // A regular file, open for reading and writing, that no name leads to.
  int Descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

// A finished copy: its file, how many bytes it holds, and whether the input had more.
struct Spooled {
  SpooledCopy copy;
  uint64_t size = 0;
  bool cutShort = false;
};

// The file of a copy where the folder's file system cannot make one without a name: first the
// named copies of processes that have ended are removed from folder, then a file named for this
// process is made and unlinked at once. Its descriptor, or -1 with errno set.
int NewNamedCopy(const std::string& folder);

// The name of a named copy in folder, for process, as mkostemp takes it (its last six
// characters are replaced).
std::string NamedCopyTemplate(const std::string& folder, pid_t process);

// Copies input, up to limit bytes, into a new file without a name in folder, and stops there
// rather than reading what follows. SIGINT, SIGTERM and SIGHUP (unless ignored) end the copy as
// a failure, so the caller can say so. progress, when given, hears of a copy that runs longer
// than half a second. A failure says why in words that follow "standard input: ".
Result<Spooled> Spool(int input, const std::string& folder, uint64_t limit, CopyProgress* progress);

}  // namespace vardex
