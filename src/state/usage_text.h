// The usage text that start-up prints when the command tail names no file.
#pragma once

namespace vardex {

inline constexpr char kUsageText[] =
    "VARDEX: Program to vardex an IBM PC disk(ette) file. Syntax:\r\n"
    "\r\n"
    "\tVARDEX  [d:][path]filename[.ext]";

}  // namespace vardex
