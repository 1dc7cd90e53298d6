// Whether the locale main set (LC_CTYPE) writes characters in UTF-8: the PC's glyphs are shown
// then, their ASCII stand-ins otherwise, on the screen and in -F's lines alike.
#pragma once

#include <langinfo.h>

#include <cstring>

namespace vardex {

inline bool LocaleIsUtf8() {
  return std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace vardex
