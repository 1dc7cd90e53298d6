// A folder of the running test's own for its files.
#pragma once

#include <filesystem>
#include <string>

namespace vardex {

// Makes one new folder directly under the system's temporary folder, named after the kind, the
// process and the running test (a '/' in either becomes '_'), so that runs side by side never
// share one. The test removes it.
std::filesystem::path NewTestFolder(const std::string& kind);

}  // namespace vardex
