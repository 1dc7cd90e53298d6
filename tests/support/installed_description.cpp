// Reading a description from the database and putting the current terminal back.
#include "support/installed_description.h"

#include <fcntl.h>
#include <unistd.h>

// Last: its capability macros (lines, columns, ...) would rename much of the above.
#include <term.h>

namespace vardex {

std::optional<Description> InstalledDescription(const char* type) {
  const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  int error = 0;
  TERMINAL* before = cur_term;
  const bool found = ::setupterm(const_cast<char*>(type), fd, &error) == 0;
  ::close(fd);
  if (!found) return std::nullopt;
  Description description = CurrentDescription();
  TERMINAL* made = cur_term;
  ::set_curterm(before);
  ::del_curterm(made);
  return description;
}

}  // namespace vardex
