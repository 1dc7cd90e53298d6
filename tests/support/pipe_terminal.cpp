// Descriptions for the test's own terminals: each is made current only while its key strings
// are read, so that tests and the terminal machine's own description do not disturb each other.
#include "support/pipe_terminal.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

#include "terminal/keys/description_keys.h"
#include "terminal/terminfo/description.h"

namespace vardex {

namespace {

// Runs read with term's description current, then puts back the description that was.
template <typename Read>
auto UnderDescription(const std::string& term, Read read) {
  LoadedDescription previous = ExchangeDescription({});
  if (!LoadDescription(term.c_str())) std::abort();
  auto result = read();
  ExchangeDescription(std::move(previous));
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
  LoadedDescription previous = ExchangeDescription({});
  for (const std::string& name : names) {
    if (LoadDescription(name.c_str())) readable.push_back(name);
  }
  ExchangeDescription(std::move(previous));
  return readable;
}

std::vector<DescriptionKey> DescriptionKeysOf(const std::string& term) {
  return UnderDescription(term, [] { return CurrentDescriptionKeys(); });
}

std::unique_ptr<TerminalKeyReader> KeyReaderUnder(const std::string& term, int fd,
                                                  int escapeDelayMs) {
  return UnderDescription(term,
                          [&] { return std::make_unique<TerminalKeyReader>(fd, escapeDelayMs); });
}

}  // namespace vardex
