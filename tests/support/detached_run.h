// Runs the real program without a controlling terminal (a session of its own) and collects
// what it writes to standard output and standard error, and its exit status.
#pragma once

#include <csignal>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vardex {

struct DetachedOutcome {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or -1 when a signal ended it
};

struct DetachedSetup {
  // Standard input: these bytes through a pipe, else the file inputPath, else /dev/null.
  std::optional<std::string> input;
  std::string inputPath;
  // The pipe stays open after the bytes until the program has read them all and has been sent
  // this signal.
  std::optional<int> signal;
  std::map<std::string, std::string> environment;  // added to the test's own
  struct User {
    unsigned uid;
    unsigned gid;
  };
  std::optional<User> user;  // to run as (needs root)
  // A limit on the size of the files it writes, in bytes; going past it fails the write.
  std::optional<long> fileSizeLimit;
};

DetachedOutcome RunDetached(const std::vector<std::string>& arguments,
                            const DetachedSetup& setup = {});

// The user "nobody" when this process may run programs as it (it runs as root), else nothing.
std::optional<DetachedSetup::User> UnprivilegedUser();

}  // namespace vardex
