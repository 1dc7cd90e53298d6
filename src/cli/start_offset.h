// The byte to start at, as -o gives it: parsed from its text, then resolved against the size of
// the file to view. Parsing and resolving are pure; only RegularFileSize looks at a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/failure.h"
#include "state/portion_loader.h"
#include "state/viewer_state.h"

namespace vardex {

struct StartOffset {
  uint64_t bytes = 0;
  bool fromEnd = false;  // written with a leading '-': counted back from the end of the file
  std::string written;   // the text as given, for messages
  friend bool operator==(const StartOffset&, const StartOffset&) = default;
};

// Decimal or 0x hexadecimal, then at most one of k, M, G (either case; powers of 1,024), with a
// leading '-' to count from the end. A failure (to follow "vardex: ") when it is none of these
// or does not fit 64 bits.
Result<StartOffset> ParseStartOffset(std::string_view text);

// How far the viewer reaches: as many full portions as its 16-bit portion number counts (65,535
// of 65,520 bytes; the terminal machine always has the memory for the full buffer).
inline constexpr uint64_t kReachableBytes =
    uint64_t{kLastPortion} * PortionCapacity(kFullBufferParas);
static_assert(kReachableBytes == 4'293'853'200);

// The file offset of the byte to start at, in a file of fileSize bytes that messages call file
// ("'notes.txt'", "standard input"); or a failure when the byte is not in the file or out of the
// viewer's reach. Without a size (no regular file there) the offset is 0: the viewer then says
// why it cannot view the file.
Result<uint32_t> ResolveStartOffset(const StartOffset& offset, std::optional<uint64_t> fileSize,
                                    std::string_view file);

// The size of the regular file at path; none for anything else or nothing there.
std::optional<uint64_t> RegularFileSize(const std::string& path);

}  // namespace vardex
