// Not built yet.
#include "state/decimal_format.h"

namespace vardex {

void FormatDecimal9(uint32_t /*value*/, char* /*dest*/) {}

}  // namespace vardex
