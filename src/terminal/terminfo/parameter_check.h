// A check of a description's parameterised strings before any reaches tiparm: the library
// reads its arguments as the string's own codes say, so a string that asks for more, or for
// text, than vardex passes would read past them; and one that may expand to more than a
// terminal needs would make every update that large.
#pragma once

#include <cstddef>
#include <string_view>

namespace vardex {

// The most bytes a string with parameters may take, expanded with any numbers: the longest
// that real descriptions give, sgr included, take less than half.
inline constexpr size_t kLongestExpansion = 256;

// Whether text, in terminfo's parameter language, can be expanded with this many numbers
// (at most 9): every code is one the check knows, it asks for no parameter beyond them and
// never for a string (%s, %l), its numbers and widths are small, a division or remainder is
// by a positive constant, its conditions are well nested, and no numbers make its expansion
// longer than kLongestExpansion. Anything else is refused.
bool ExpandableWith(std::string_view text, int parameters);

}  // namespace vardex
