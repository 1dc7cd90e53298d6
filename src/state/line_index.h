// The tab rule shared by the line index, the text view and the search.
#pragma once

#include <cstdint>

namespace vardex {

// The number of columns, 1 to 8, that a tab standing at a 1-based display column takes; the
// column after it is always a tab stop (1, 9, 17, ...).
uint16_t TabAdvance(uint16_t column);

}  // namespace vardex
