// Descriptors 0, 1 and 2 kept taken, so that nothing the program opens later becomes its
// standard input, output or error by chance and has texts written into it.
#pragma once

namespace vardex {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, the wrong way round (input
// for writing only, output and error for reading only), so that each still fails as a closed
// one does and a closed output is still said to be one.
void OccupyStandardDescriptors();

}  // namespace vardex
