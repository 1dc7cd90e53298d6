// The window rules' arithmetic.
#include "state/window.h"

#include <gtest/gtest.h>

namespace vardex {
namespace {

TEST(WindowTest, PortionLengthRoundsUpToWholeRows) {
  struct Case {
    uint16_t length, rounded;
  };
  // Rows are 16 bytes, so 353 becomes 23 * 16 = 368. The largest portion, 65520, is already whole;
  // anything longer would round to 65536 and overflow 16 bits.
  const Case cases[] = {{1, 16},    {15, 16},     {16, 16},       {17, 32},      {352, 352},
                        {353, 368}, {1000, 1008}, {65519, 65520}, {65520, 65520}};
  ViewerState state;
  for (const Case& c : cases) {
    state.portionLen = c.length;
    EXPECT_EQ(PortionLen16(state), c.rounded) << c.length;
  }
}

}  // namespace
}  // namespace vardex
