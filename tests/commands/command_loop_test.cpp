// The command loop's own arithmetic; its key bindings and endings are shown end to end.
#include <gtest/gtest.h>

#include "simulated/simulated_pc.h"
#include "state/viewer.h"
#include "state/window.h"

namespace vardex {
namespace {

TEST(CommandLoopTest, PortionLengthRoundsUpToWholeRows) {
  struct Case {
    uint16_t length, rounded;
  };
  const Case cases[] = {{1, 16},    {15, 16},     {16, 16},       {17, 32},      {352, 352},
                        {353, 368}, {1000, 1008}, {65519, 65520}, {65520, 65520}};
  SimulatedPc pc;
  Viewer viewer(pc);
  for (const Case& c : cases) {
    viewer.state.portionLen = c.length;
    SetPortionLen16(viewer.state);
    EXPECT_EQ(viewer.state.portionLen16, c.rounded) << c.length;
  }
}

}  // namespace
}  // namespace vardex
