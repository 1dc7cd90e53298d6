// The description built into the program, for a system without a terminfo database: the
// capabilities of xterm-256color that vardex reads, as the database gives them.
#pragma once

#include <span>

namespace vardex {

struct BuiltInString {
  const char* name;
  const char* value;  // as terminfo holds it: with its padding, a key's NUL byte as 80h
};

struct BuiltInNumber {
  const char* name;
  int value;
};

inline constexpr const char* kBuiltInType = "xterm-256color";

extern const std::span<const BuiltInString> kBuiltInStrings;
extern const std::span<const char* const> kBuiltInFlags;  // those set
extern const std::span<const BuiltInNumber> kBuiltInNumbers;

}  // namespace vardex
