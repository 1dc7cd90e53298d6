// The whole write: parts and interruptions are written on, a failure or a write that takes
// nothing ends it at once.
#include "terminal/whole_write.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vardex
