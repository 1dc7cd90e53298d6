// A check of a description's parameterised strings before any reaches tiparm: the library
// reads its arguments as the string's own codes say, so a string that asks for more, or for
// text, than vardex passes would read past them.
#pragma once

#include <string_view>

namespace vardex {

// Whether text, in terminfo's parameter language, can be expanded with this many numbers
// (at most 9): every code is one the check knows, it asks for no parameter beyond them and
// never for a string (%s, %l), its numbers and widths are small, a division or remainder is
// by a positive constant, and its conditions are well nested. Anything else is refused.
bool ExpandableWith(std::string_view text, int parameters);

}  // namespace vardex
