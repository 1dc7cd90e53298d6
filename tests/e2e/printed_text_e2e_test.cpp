// Texts printed while the viewer's screen is up, as the simulated machine draws them: through
// DOS's console output at the cursor, over the page.
#include <gtest/gtest.h>

#include <string>

#include "e2e/viewer_run.h"

namespace vardex::e2e {
namespace {

class PrintedTextRun : public ViewerRun {};

TEST_F(PrintedTextRun, AFailedNextPrintsItsTextOverThePage) {
  File(NumberedLines(8000));  // 72,000 bytes: a second portion to read
  Prepare([](SimulatedPc& pc) { pc.FailRead(kDosAccessDenied, 1); });
  Run("next<Enter>");
  EXPECT_EQ(Machine().Stdout(), "\r\nVX07: DOS READ service failed - return code  5.\r\n");
  // From the end of the command field: CR LF to row 3, the text in the attributes there, CR LF.
  EXPECT_EQ(Row(3), Place({{1, "VX07: DOS READ service failed - return code  5."}}));
  EXPECT_EQ(Machine().RowAttrs(3, {{0x17, 'n'}}), std::string(kScreenColumns, 'n'));
  EXPECT_EQ(Row(4), LineRow(2));
}

}  // namespace
}  // namespace vardex::e2e
