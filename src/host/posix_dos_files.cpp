// DOS file calls served by POSIX calls.
#include "host/posix_dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/whole_read.h"

namespace vardex {

namespace {

constexpr uint8_t kDosInvalidAccess = 12;
constexpr uint16_t kFirstHandle = 5;
constexpr uint16_t kLastHandle = 254;
constexpr uint16_t kDtaAttributeOffset = 0x15;
constexpr uint16_t kDtaNameOffset = 0x1E;
constexpr size_t kDtaNameBytes = 13;  // 12 characters and the terminating zero
constexpr uint8_t kArchiveAttribute = 0x20;

// DOS tells a missing directory (3) from a missing file (2); POSIX says ENOENT to both.
uint8_t ErrorForName(const char* name, int errnoValue) {
  if (errnoValue != ENOENT) return DosErrorFor(errnoValue);
  const std::string_view path(name);
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return kDosFileNotFound;
  const std::string folder(path.substr(0, slash == 0 ? 1 : slash));
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kDosPathNotFound;
  return kDosFileNotFound;
}

// A file's size or position as DOS's 32 bits hold it: 4 GiB or more is the largest they can say.
uint32_t DosSize(uint64_t size) {
  return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

// The size of the file that starts at byte start of an open file, if that is a regular file;
// error is fstat's errno where it failed.
std::optional<uint64_t> SizeFrom(int descriptor, uint64_t start, int& error) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) {
    error = errno;
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  const auto whole = static_cast<uint64_t>(info.st_size);
  return whole > start ? whole - start : 0;
}

PosixDosResult Done(uint16_t value = 0) {
  return {{0, value}, 0};
}

// Failed where DOS's own rules refuse, or where the system found no regular file.
PosixDosResult Refused(uint8_t dosError) {
  return {{dosError, 0}, 0};
}

PosixDosResult SystemFailed(uint8_t dosError, int systemError) {
  return {{dosError, 0}, systemError};
}

}  // namespace

uint8_t DosErrorFor(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EBADF:
      return kDosInvalidHandle;
    case ENOMEM:
      return kDosInsufficientMemory;
    default:
      // EACCES, EPERM, EISDIR, EIO and the rest: DOS reports all of them as access denied.
      return kDosAccessDenied;
  }
}

PosixDosFiles::~PosixDosFiles() {
  for (const auto& [handle, opening] : handles_) ::close(opening.descriptor);
}

void PosixDosFiles::Serve(std::string name, int descriptor, uint64_t start) {
  servedName_ = std::move(name);
  servedDescriptor_ = descriptor;
  servedStart_ = start;
}

PosixDosResult PosixDosFiles::FindFirst(const char* name, uint8_t* transferArea) {
  uint64_t size = 0;
  if (servedDescriptor_ >= 0 && servedName_ == name) {
    int error = 0;
    const std::optional<uint64_t> served = SizeFrom(servedDescriptor_, servedStart_, error);
    if (!served) return SystemFailed(kDosNoMoreFiles, error);
    size = *served;
  } else {
    struct stat info {};
    if (::stat(name, &info) != 0) {
      const int error = errno;
      return SystemFailed(ErrorForName(name, error), error);
    }
    if (!S_ISREG(info.st_mode)) return Refused(kDosNoMoreFiles);
    size = static_cast<uint64_t>(info.st_size);
  }
  std::memset(transferArea, 0, kDiskTransferAreaBytes);
  transferArea[kDtaAttributeOffset] = kArchiveAttribute;
  const uint32_t size32 = DosSize(size);
  for (int i = 0; i < 4; ++i) {
    transferArea[kDtaFileSizeOffset + i] = static_cast<uint8_t>(size32 >> (8 * i));
  }
  const char* slash = std::strrchr(name, '/');
  const char* base = slash ? slash + 1 : name;
  std::strncpy(reinterpret_cast<char*>(transferArea + kDtaNameOffset), base, kDtaNameBytes - 1);
  return Done();
}

PosixDosResult PosixDosFiles::Open(const char* name, uint8_t access) {
  if (access != 0) return Refused(kDosInvalidAccess);
  uint16_t handle = kFirstHandle;
  while (handles_.contains(handle)) {
    if (handle == kLastHandle) return Refused(kDosTooManyOpenFiles);
    ++handle;
  }
  const bool served = servedDescriptor_ >= 0 && servedName_ == name;
  // O_NONBLOCK keeps a FIFO or a device from blocking the open; only regular files are served.
  const int descriptor = served ? ::fcntl(servedDescriptor_, F_DUPFD_CLOEXEC, 0)
                                : ::open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    const int error = errno;
    return SystemFailed(served ? DosErrorFor(error) : ErrorForName(name, error), error);
  }
  struct stat info {};
  const int error = ::fstat(descriptor, &info) != 0 ? errno : 0;
  if (error != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return SystemFailed(kDosAccessDenied, error);
  }
  handles_[handle] = {descriptor, served ? servedStart_ : 0, 0};
  return Done(handle);
}

PosixDosResult PosixDosFiles::Read(uint16_t handle, uint8_t* buffer, uint16_t count) {
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return Refused(kDosInvalidHandle);
  Opening& opening = found->second;
  // A failure part-way leaves the buffer as it was, and the position moves only on success, so
  // no bytes read before the error are skipped. A buffer of zeros (a block never filled) takes
  // the bytes directly, as zeros put it back; any other is read aside, not zeroed first.
  const bool zeros =
      count == 0 || (buffer[0] == 0 && std::memcmp(buffer, buffer + 1, count - 1) == 0);
  std::unique_ptr<uint8_t[]> scratch;
  if (!zeros) scratch = std::make_unique_for_overwrite<uint8_t[]>(count);
  uint8_t* const target = zeros ? buffer : scratch.get();
  const WholeRead read = ReadWhole(target, count, [&](uint8_t* to, size_t wanted, size_t done) {
    return ::pread(opening.descriptor, to, wanted,
                   static_cast<off_t>(opening.start + opening.position + done));
  });
  if (read.error != 0) {
    if (zeros) std::memset(buffer, 0, count);
    return SystemFailed(DosErrorFor(read.error), read.error);
  }
  if (!zeros) std::memcpy(buffer, scratch.get(), read.got);
  opening.position += read.got;
  return Done(static_cast<uint16_t>(read.got));
}

PosixDosResult PosixDosFiles::MovePointer(uint16_t handle, uint8_t origin, int32_t offset,
                                          uint32_t& position) {
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return Refused(kDosInvalidHandle);
  Opening& opening = found->second;
  uint32_t from = 0;
  switch (origin) {
    case kMoveFromStart:
      break;
    case kMoveFromCurrent:
      from = DosSize(opening.position);
      break;
    case kMoveFromEnd: {
      // Every opening is of a regular file: only fstat itself can fail here.
      int error = 0;
      const std::optional<uint64_t> size = SizeFrom(opening.descriptor, opening.start, error);
      if (!size) return SystemFailed(DosErrorFor(error), error);
      from = DosSize(*size);
      break;
    }
    default:
      return Refused(kDosInvalidFunction);
  }
  // Unsigned arithmetic wraps as DOS's 32-bit pointer does.
  const uint32_t to = from + static_cast<uint32_t>(offset);
  opening.position = to;
  position = to;
  return Done();
}

PosixDosResult PosixDosFiles::Close(uint16_t handle) {
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return Refused(kDosInvalidHandle);
  ::close(found->second.descriptor);
  handles_.erase(found);
  return Done();
}

}  // namespace vardex
