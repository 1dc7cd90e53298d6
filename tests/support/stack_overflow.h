// A recursion deeper than any stack, for tests of what a stack overflow leaves behind.
#pragma once

namespace vardex {

// Never returns: each call keeps a buffer the compiler cannot leave out, until the stack runs
// out. The result only keeps the calls from being turned into a loop.
int OverflowTheStack(int depth = 0);

}  // namespace vardex
