// The whole write: parts and interruptions are written on, a failure or a write that takes
// nothing ends it at once.
#include "host/whole_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace vardex {
namespace {

TEST(WholeWrite, GoesOnAfterPartsAndInterruptionsAndStopsWhereNothingIsTaken) {
  // What each call of write answers: a count taken, or -1 with errno.
  struct Answer {
    ssize_t result;
    int error = 0;
  };
  const struct {
    const char* what;
    std::vector<Answer> answers;
    bool whole;
    std::string taken;
  } cases[] = {
      {"at once", {{6}}, true, "abcdef"},
      {"in parts, interrupted", {{2}, {-1, EINTR}, {3}, {1}}, true, "abcdef"},
      {"a failure", {{2}, {-1, EIO}}, false, "ab"},
      {"a write that takes nothing", {{2}, {0}}, false, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string taken;
    size_t calls = 0;
    const bool whole = WriteWhole("abcdef", [&](const char* data, size_t size) -> ssize_t {
      if (calls == c.answers.size()) {
        ADD_FAILURE() << "asked again after " << calls << " writes";
        errno = EBADF;
        return -1;
      }
      const Answer answer = c.answers[calls++];
      if (answer.result < 0) {
        errno = answer.error;
        return -1;
      }
      taken.append(data, std::min(size, static_cast<size_t>(answer.result)));
      return answer.result;
    });
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(taken, c.taken);
  }
}

// The endings' write on a pipe that has room, and on one that is full and read by nobody: the
// first is written whole, the second gives up, and the pipe is left blocking as it was.
TEST(WholeWrite, WithinATimeWritesWhatIsTakenAndGivesUpOnWhatIsNot) {
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full" : "with room");
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    if (full) {
      ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
      const std::string block(4096, 'x');
      while (::write(ends[1], block.data(), block.size()) > 0) {
      }
      ::fcntl(ends[1], F_SETFL, 0);
    }
    EXPECT_EQ(WriteWholeWithin(ends[1], "abcdef", 20), !full);
    EXPECT_EQ(::fcntl(ends[1], F_GETFL) & O_NONBLOCK, 0);
    if (!full) {
      char taken[8] = {};
      EXPECT_EQ(::read(ends[0], taken, sizeof taken), 6);
      EXPECT_EQ(std::string(taken), "abcdef");
    }
    ::close(ends[0]);
    ::close(ends[1]);
  }
}

}  // namespace
}  // namespace vardex
