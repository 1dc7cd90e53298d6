// The real program without a controlling terminal: texts printed before the display is set up
// never need one, and a file that would be shown ends with a message and status 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vardex {
namespace {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

// Runs the program in a session of its own, which has no controlling terminal.
Outcome RunDetached(const std::vector<std::string>& arguments) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    std::vector<char*> argv = {const_cast<char*>(VARDEX_BINARY)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(VARDEX_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Outcome outcome;
  for (auto [fd, text] : {std::pair{out[0], &outcome.out}, std::pair{err[0], &outcome.err}}) {
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) text->append(chunk, n);
    ::close(fd);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

TEST(TerminalStartup, UsageAndMissingFilesNeedNoTerminal) {
  const Outcome usage = RunDetached({});
  EXPECT_EQ(usage.status, 0) << usage.err;
  EXPECT_EQ(usage.out,
            "\r\nVARDEX: Program to vardex an IBM PC disk(ette) file. Syntax:\r\n\r\n"
            "\tVARDEX  [d:][path]filename[.ext]\r\n");
  EXPECT_EQ(usage.err, "");

  const Outcome missing = RunDetached({"/nonexistent/file.txt", "second"});
  EXPECT_EQ(missing.status, 1) << missing.err;
  EXPECT_EQ(missing.out, "\r\nVX05: File not found.\r\n");
  EXPECT_EQ(missing.err, "");
}

TEST(TerminalStartup, AFileToShowWithoutATerminalIsAnError) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vardex-startup-" + std::to_string(::getpid()));
  std::ofstream(file) << "some text\n";
  const Outcome shown = RunDetached({file.string()});
  std::filesystem::remove(file);
  EXPECT_EQ(shown.status, 1);
  EXPECT_EQ(shown.out, "");
  EXPECT_NE(shown.err.find("no terminal"), std::string::npos) << shown.err;
}

}  // namespace
}  // namespace vardex
