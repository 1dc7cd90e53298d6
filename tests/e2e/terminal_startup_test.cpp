// The real program without a controlling terminal: texts printed before the display is set up
// never need one, and a file that would be shown ends with a message and status 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/detached_run.h"

namespace vardex {
namespace {

TEST(TerminalStartup, UsageAndMissingFilesNeedNoTerminal) {
  const DetachedOutcome usage = RunDetached({});
  EXPECT_EQ(usage.status, 0) << usage.err;
  EXPECT_EQ(usage.out,
            "\nVARDEX: Program to vardex an IBM PC disk(ette) file. Syntax:\n\n"
            "\tVARDEX  [d:][path]filename[.ext]\n");
  EXPECT_EQ(usage.err, "");

  const DetachedOutcome missing = RunDetached({"/nonexistent/file.txt", "second"});
  EXPECT_EQ(missing.status, 1) << missing.err;
  EXPECT_EQ(missing.out, "\nVX05: File not found.\n");
  EXPECT_EQ(missing.err,
            "vardex: only the first file is viewed; 'second' is ignored\n"
            "vardex: '/nonexistent/file.txt': No such file or directory\n");
}

TEST(TerminalStartup, AFileToShowWithoutATerminalIsAnError) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vardex-startup-" + std::to_string(::getpid()));
  std::ofstream(file) << "some text\n";
  const DetachedOutcome shown = RunDetached({file.string()});
  std::filesystem::remove(file);
  EXPECT_EQ(shown.status, 1);
  EXPECT_EQ(shown.out, "");
  EXPECT_NE(shown.err.find("no terminal"), std::string::npos) << shown.err;
}

// The lines held for standard error are said as well, after the reason: here that a file past
// the farthest byte the viewer reaches would not be shown whole.
TEST(TerminalStartup, WithoutATerminalTheHeldLinesAreSaidToo) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vardex-startup-5g-" + std::to_string(::getpid()));
  std::ofstream(file) << "some text\n";
  std::error_code error;
  std::filesystem::resize_file(file, uint64_t{5} << 30, error);
  if (error) {
    std::filesystem::remove(file);
    GTEST_SKIP() << "no sparse file here";
  }
  DetachedSetup asInput;
  asInput.inputPath = file.string();
  const struct {
    std::vector<std::string> arguments;
    DetachedSetup setup;
    std::string name;
  } cases[] = {{{file.string()}, {}, "'" + file.string() + "'"},
               {{"-"}, asInput, "standard input"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DetachedOutcome shown = RunDetached(c.arguments, c.setup);
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.err,
              "vardex: no terminal to show the file on (/dev/tty cannot be opened)\n"
              "vardex: only the first 4293853200 bytes of " +
                  c.name + " are shown, as far as vardex reaches\n");
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace vardex
