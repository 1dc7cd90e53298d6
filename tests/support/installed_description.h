// Descriptions of terminal types as the system's terminfo database has them, for tests.
#pragma once

#include <optional>

#include "terminal/terminfo/description.h"

namespace vardex {

// The description of a terminal type, read without leaving it current; nullopt where it is not
// installed.
std::optional<Description> InstalledDescription(const char* type);

}  // namespace vardex
