// Descriptions for the test's own terminals: each is made current only while its key strings
// are read, so that tests and the terminal machine's own description do not disturb each other.
#include "support/pipe_terminal.h"

#include <term.h>

#include <filesystem>
#include <set>

#include "terminal/description_keys.h"

namespace vardex {

namespace {

// Runs read with term's description current, then puts back the description that was.
template <typename Read>
auto UnderDescription(const std::string& term, int fd, Read read) {
  TERMINAL* previous = cur_term;
  int error = 0;
  if (::setupterm(term.c_str(), fd, &error) != 0) std::abort();
  auto result = read();
  ::del_curterm(cur_term);
  ::set_curterm(previous);
  return result;
}

}  // namespace

std::vector<std::string> InstalledTerms() {
  std::set<std::string> names;
  for (const char* folder : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::error_code error;
    for (auto at = std::filesystem::recursive_directory_iterator(folder, error);
         at != std::filesystem::recursive_directory_iterator(); at.increment(error)) {
      if (!at->is_directory()) names.insert(at->path().filename());
    }
  }
  std::vector<std::string> readable;
  for (const std::string& name : names) {
    TERMINAL* previous = cur_term;
    int error = 0;
    if (::setupterm(name.c_str(), 2, &error) == 0) {
      ::del_curterm(cur_term);
      readable.push_back(name);
    }
    ::set_curterm(previous);
  }
  return readable;
}

std::vector<DescriptionKey> DescriptionKeysOf(const std::string& term) {
  return UnderDescription(term, 2, [] { return CurrentDescriptionKeys(); });
}

std::unique_ptr<TerminalKeyReader> KeyReaderUnder(const std::string& term, int fd,
                                                  int escapeDelayMs) {
  return UnderDescription(term, fd,
                          [&] { return std::make_unique<TerminalKeyReader>(fd, escapeDelayMs); });
}

}  // namespace vardex
