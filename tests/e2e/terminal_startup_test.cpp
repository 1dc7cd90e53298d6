// The real program without a controlling terminal: texts printed before the display is set up
// never need one, and a file that would be shown ends with a message and status 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
}  // namespace vardex
