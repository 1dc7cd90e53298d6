// The progress line: rewritten after a carriage return, blanked to its widest when done.
#include "cli/progress_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace vardex {
namespace {

TEST(ProgressLine, RewritesOneLineAndBlanksItAtTheEnd) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ProgressLine line(fds[1], "standard input");
  line.Show(5);
  line.Show(123456);
  line.Clear();
  ::close(fds[1]);
  std::string written;
  char chunk[512];
  ssize_t n;
  while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0) written.append(chunk, n);
  ::close(fds[0]);
  const std::string widest = "vardex: reading standard input: 123456 bytes";
  EXPECT_EQ(written, "\rvardex: reading standard input: 5 bytes\r" + widest + "\r" +
                         std::string(widest.size(), ' ') + "\r");
}

}  // namespace
}  // namespace vardex
