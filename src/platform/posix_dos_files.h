// The DOS file services on a POSIX system: find-first, open for reading, read, move the file
// pointer and close, with POSIX errors given back as DOS error codes. The terminal machine
// serves its DOS calls with it.
#pragma once

#include <cstdint>
#include <map>

#include "platform/pc.h"

namespace vardex {

// The DOS error code that fits a POSIX errno value.
uint8_t DosErrorFor(int errnoValue);

class PosixDosFiles {
 public:
  PosixDosFiles() = default;
  ~PosixDosFiles();  // closes what is still open
  PosixDosFiles(const PosixDosFiles&) = delete;
  PosixDosFiles& operator=(const PosixDosFiles&) = delete;

  // Finds a regular file (every regular file: hidden and system have no meaning here; never a
  // directory or a device) and fills the 43-byte transfer area: attribute at 15h, 32-bit size
  // at 1Ah (FFFFFFFFh for a file of 4 GiB or more), name at 1Eh.
  DosResult FindFirst(const char* name, uint8_t* transferArea);
  // Opens a regular file for reading without ever blocking; value is the handle (5 up).
  DosResult Open(const char* name, uint8_t access);
  // Reads up to count bytes; on failure the buffer is left as it was.
  DosResult Read(uint16_t handle, uint8_t* buffer, uint16_t count);
  // Moves the file pointer as DOS function 42h does; a size or position of 4 GiB or more
  // counts as FFFFFFFFh, as find-first reports it.
  DosResult MovePointer(uint16_t handle, uint8_t origin, int32_t offset, uint32_t& position);
  DosResult Close(uint16_t handle);
  int OpenHandles() const { return static_cast<int>(descriptors_.size()); }

 private:
  std::map<uint16_t, int> descriptors_;  // DOS handle -> file descriptor
};

}  // namespace vardex
