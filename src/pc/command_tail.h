// The command tail in the program segment prefix, and the tail a shell's argument makes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vardex {

// Puts a tail into a prefix as DOS does: its length at 80h, its characters from 81h (at most
// 126, the rest cut), then a carriage return.
void PlaceCommandTail(std::span<uint8_t> psp, std::string_view tail);

// What DOS passes for a program started with one argument from a POSIX shell.
struct ArgumentTail {
  std::string tail;  // the blank after the program name, then the name
  std::string name;  // the name the viewer takes from the tail, for DOS calls on the argument
};

// The argument in the PC's characters (decoded in the current LC_CTYPE locale), one byte a
// character. The tail has no room for a long path and the viewer ends its name at a blank, yet
// the shell passed one word of any length: so the tail carries the word's last characters (the
// title line shows the end of a name), each blank as 00h, which the PC shows as a blank and which
// ends no word. Blanks only stay as they are: the viewer sees no name.
ArgumentTail TailOfArgument(std::string_view argument);

}  // namespace vardex
