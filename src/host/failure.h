// How the program above the PC says that something failed: a value that carries the reason, in
// words that follow what failed ("standard input: ", "vardex: "), never an exception or a code.
#pragma once

#include <string>
#include <variant>

namespace vardex {

struct Failure {
  std::string reason;
};

// What was asked for, or why there is none.
template <typename T>
using Result = std::variant<T, Failure>;

}  // namespace vardex
