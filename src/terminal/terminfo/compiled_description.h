// A compiled description file (terminfo's binary format) read from its bytes, which are checked
// as they are read: the capabilities are taken from those bytes alone, and only from a file
// that is whole, so nothing reads outside its tables and nothing reads the file again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vardex {

class CompiledDescription {
 public:
  CompiledDescription() = default;  // no file
  explicit CompiledDescription(std::string bytes);

  bool Found() const { return !bytes_.empty(); }
  // Its header, names, flags, numbers and strings are whole: counts within terminfo's bounds,
  // the names one string, each string absent, cancelled or ending inside its table.
  bool Whole() const { return whole_; }
  // Its extended part is whole too, or absent: its strings likewise, each of its names a
  // non-empty string of its table, the table holding what they take and no more. A damaged
  // extended part is left unread.
  bool ExtendedWhole() const { return extendedWhole_; }
  bool Printing() const;  // it says it is a printing or a generic terminal (hc, gn)

  // A capability by its terminfo name, none where the file is not whole. A string is one of
  // terminfo's own, else of the extended part's; nullptr where it is absent or cancelled.
  const char* String(std::string_view name) const;
  bool Flag(std::string_view name) const;   // set by the byte 1, as tic writes it
  int Number(std::string_view name) const;  // -1 where absent or cancelled

 private:
  // A run of the file: where it starts and how many entries it has.
  struct Run {
    size_t at = 0;
    size_t count = 0;
  };
  // An extended string: its name and its value, as offsets of their NUL-ended text in bytes_.
  struct Extended {
    uint32_t name = 0;
    uint32_t value = 0;
  };

  bool ReadExtended(size_t at, size_t limit);

  std::string bytes_;
  bool whole_ = false;
  bool extendedWhole_ = false;
  Run flags_;
  Run numbers_;
  size_t numberSize_ = 2;
  Run strings_;  // their offsets
  size_t table_ = 0;
  std::vector<Extended> extended_;  // sorted by name, the file's order kept among equal names
};

// The compiled description file of type, found where the library looks for it and in its
// order (TERMINFO, ~/.terminfo, TERMINFO_DIRS, then the system's folders): the bytes of the
// first that is a regular file and holds any, read once; empty when there is none or type is
// no file's name. What is not a regular file (a FIFO, a device, a socket, a folder, or a link
// to one) is passed over as a missing file is, without waiting on it.
std::string CompiledDescriptionOf(const char* type);

}  // namespace vardex
