// The real program on a pty of its own, a key's bytes split by a pause: within the escape
// delay that ESCDELAY sets they are one key, past the default delay they are not.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "support/pty_program.h"
#include "support/test_folder.h"

namespace vardex {
namespace {

TEST(TerminalEscapeDelay, EscdelaySetsHowLongTheRestOfAKeyIsWaitedFor) {
  const std::filesystem::path folder = NewTestFolder("escape-delay");
  std::ofstream(folder / "words.txt") << "some words\n";
  for (const bool longDelay : {true, false}) {
    SCOPED_TRACE(longDelay ? "ESCDELAY=5000" : "the default delay");
    PtySetup setup;
    setup.arguments = {(folder / "words.txt").string()};
    if (longDelay) setup.environment["ESCDELAY"] = "5000";
    PtyProgram program(setup);
    ASSERT_TRUE(program.WaitForOutput("COMMAND ==>")) << program.Output();
    // F10 (xterm's kf10) with a pause after its Esc.
    program.Type("\033");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    program.Type("[21~");
    std::optional<int> status =
        program.WaitForEnd(std::chrono::milliseconds(longDelay ? 10000 : 500));
    EXPECT_EQ(status.has_value(), longDelay);
    if (!status) {
      program.Type("\033[21~");
      status = program.WaitForEnd();
    }
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vardex
