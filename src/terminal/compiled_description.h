// A look at the compiled description file the terminal library would read for a terminal
// type, before the library reads it: the library trusts the file's offsets, so a damaged one
// makes it read outside its tables. Only a file that is whole is given to it.
#pragma once

#include <string>
#include <string_view>

namespace vardex {

// What a compiled description file (terminfo's binary format) holds, as far as it matters to
// the library's reading.
struct CompiledLook {
  bool found = false;  // there is a file
  // Its header, names, flags, numbers and strings are whole: counts within terminfo's bounds,
  // each string absent, cancelled or ending inside its table.
  bool whole = false;
  // Its extended part is whole too (or absent): its strings likewise, and each of its names
  // a non-empty string of its table.
  bool extendedWhole = false;
  bool printing = false;  // it says it is a printing or a generic terminal (hc, gn)
};
CompiledLook LookAt(std::string_view file);

// The compiled description file of type, found where the library looks for it and in its
// order (TERMINFO, ~/.terminfo, TERMINFO_DIRS, then the system's folders): the bytes of the
// first that is there, empty when there is none or type is no file's name.
std::string CompiledDescriptionOf(const char* type);

}  // namespace vardex
