// The recursion of stack_overflow.h, in a file of its own so that no caller can inline it away.
#include "support/stack_overflow.h"

#include <limits>

namespace vardex {

int OverflowTheStack(int depth) {
  if (depth == std::numeric_limits<int>::max()) return 0;
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  return OverflowTheStack(depth + 1) + frame[0];
}

}  // namespace vardex
