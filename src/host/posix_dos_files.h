// The DOS file services on a POSIX system: find-first, open for reading, read, move the file
// pointer and close, with POSIX errors given back as DOS error codes. The terminal machine
// serves its DOS calls with it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "pc/pc.h"

namespace vardex {

// The DOS error code that fits a POSIX errno value.
uint8_t DosErrorFor(int errnoValue);

// A DOS file call's result, and beside it the system's error behind a failure: the errno of the
// system call that failed, 0 where none did (no regular file at the path, or a call DOS's own
// rules refuse).
struct PosixDosResult : DosResult {
  int systemError = 0;
};

class PosixDosFiles {
 public:
  PosixDosFiles() = default;
  ~PosixDosFiles();  // closes what is still open
  PosixDosFiles(const PosixDosFiles&) = delete;
  PosixDosFiles& operator=(const PosixDosFiles&) = delete;

  // Serves name from descriptor, an open regular file, as the file of its bytes from start on:
  // find-first measures it and each opening reads it through a handle of its own, so it needs
  // no path that opens it again (standard input, or a copy that has no name). The descriptor
  // stays the caller's and must stay open as long as this object.
  void Serve(std::string name, int descriptor, uint64_t start);

  // Finds a regular file (every regular file: hidden and system have no meaning here; never a
  // directory or a device) and fills the 43-byte transfer area: attribute at 15h, 32-bit size
  // at 1Ah (FFFFFFFFh for a file of 4 GiB or more), name at 1Eh.
  PosixDosResult FindFirst(const char* name, uint8_t* transferArea);
  // Opens a regular file for reading without ever blocking; value is the handle (5 up).
  PosixDosResult Open(const char* name, uint8_t access);
  // Reads up to count bytes from the handle's own position; on failure the buffer and the
  // position are left as they were.
  PosixDosResult Read(uint16_t handle, uint8_t* buffer, uint16_t count);
  // Moves the file pointer as DOS function 42h does; a size or position of 4 GiB or more
  // counts as FFFFFFFFh, as find-first reports it.
  PosixDosResult MovePointer(uint16_t handle, uint8_t origin, int32_t offset, uint32_t& position);
  PosixDosResult Close(uint16_t handle);
  int OpenHandles() const { return static_cast<int>(handles_.size()); }

 private:
  // An opening: its descriptor, where its file starts in it, and the handle's read position
  // from there. Reads say where they read, so two openings of one file never move each other.
  struct Opening {
    int descriptor;
    uint64_t start;
    uint64_t position;
  };
  std::map<uint16_t, Opening> handles_;
  std::string servedName_;
  int servedDescriptor_ = -1;
  uint64_t servedStart_ = 0;
};

}  // namespace vardex
