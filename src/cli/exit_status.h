// The exit statuses of the ring, as Linux tools use them. The viewer's own are 0 (F10, the
// usage text) and 1 (a start-up text).
#pragma once

namespace vardex {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // nothing to view, or it could not be read
inline constexpr int kExitUsage = 2;    // a command line that cannot be run

}  // namespace vardex
