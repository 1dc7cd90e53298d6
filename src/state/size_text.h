// The size form's text: "File size is", the file's size and "Bytes", the size's last digit
// always in one column.
#pragma once

#include <cstdint>
#include <span>

namespace vardex {

// Writes the size form's 42 characters for a file size. A size of up to six digits gives the
// form's own text with the size in text positions 25 to 30. A longer size keeps its last digit
// there and moves "File size is" left, into the blanks before it. FFFFFFFFh, where DOS's 32-bit
// size stops (a file of 4 GiB or more), is shown as at least that.
void WriteSizeText(uint32_t fileSize, std::span<uint8_t> text);

}  // namespace vardex
