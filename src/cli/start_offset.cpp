// The start offset's notation, and where it lands in the file.
#include "cli/start_offset.h"

#include <sys/stat.h>

#include <charconv>

#include "cli/messages.h"

namespace vardex {

namespace {

// The power of 1,024 a suffix stands for, or none.
std::optional<unsigned> SuffixShift(char c) {
  switch (c) {
    case 'k':
    case 'K':
      return 10;
    case 'm':
    case 'M':
      return 20;
    case 'g':
    case 'G':
      return 30;
    default:
      return std::nullopt;
  }
}

std::string SizeOf(uint64_t fileSize) {
  return std::to_string(fileSize) + (fileSize == 1 ? " byte" : " bytes");
}

}  // namespace

Result<StartOffset> ParseStartOffset(std::string_view text) {
  StartOffset offset{0, false, std::string(text)};
  const Failure invalid{"invalid offset " + Quoted(text)};
  const Failure tooLarge{"offset " + Quoted(text) + " is too large"};

  std::string_view rest = text;
  if (rest.starts_with('-')) {
    offset.fromEnd = true;
    rest.remove_prefix(1);
  }
  unsigned base = 10;
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    base = 16;
    rest.remove_prefix(2);
  }
  unsigned shift = 0;
  if (!rest.empty()) {
    // The suffix comes off before the digits are read. None of its letters is a hexadecimal digit,
    // so this cannot eat part of a number: 0x1k is 1 shifted by 10, 1,024.
    if (const std::optional<unsigned> suffix = SuffixShift(rest.back())) {
      shift = *suffix;
      rest.remove_suffix(1);
    }
  }
  // Nothing but a sign, a prefix or a suffix, as in "-", "0x" or "k", is no number.
  if (rest.empty()) return invalid;

  // Digits too many for 64 bits are too large even when a stray character follows them.
  uint64_t value = 0;
  const char* end = rest.data() + rest.size();
  // For an unsigned value from_chars takes no sign, so "--5" and "+5" end as invalid.
  const auto [stop, error] = std::from_chars(rest.data(), end, value, static_cast<int>(base));
  if (error == std::errc::result_out_of_range) return tooLarge;
  if (error != std::errc{} || stop != end) return invalid;
  // Compared before shifting, as the shift would silently drop high bits: with G, 17,179,869,183
  // is the largest value that fits.
  if (value > (UINT64_MAX >> shift)) return tooLarge;
  offset.bytes = value << shift;
  return offset;
}

Result<uint32_t> ResolveStartOffset(const StartOffset& offset, std::optional<uint64_t> fileSize,
                                    std::string_view file) {
  if (!fileSize) return uint32_t{0};
  const std::string what = "offset " + Quoted(offset.written);
  const std::string sized = std::string(file) + " (" + SizeOf(*fileSize) + ")";
  // Must come before the subtraction, which would wrap around below zero. An offset equal to the
  // size passes and lands on byte 0.
  if (offset.fromEnd && offset.bytes > *fileSize) {
    return Failure{what + " is before the start of " + sized};
  }
  const uint64_t at = offset.fromEnd ? *fileSize - offset.bytes : offset.bytes;
  // "-0" ends here too, since it resolves to the size itself, and an empty file has no byte to
  // start at.
  if (at >= *fileSize) return Failure{what + " is at or past the end of " + sized};
  if (at >= kReachableBytes) {
    return Failure{what + " is at or past " + std::to_string(kReachableBytes) +
                   " bytes, as far as vardex reaches"};
  }
  // Nothing is lost in narrowing: kReachableBytes is below 2^32, and larger offsets have returned
  // already.
  return static_cast<uint32_t>(at);
}

std::optional<uint64_t> RegularFileSize(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file gives the size of its target.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(info.st_size);
}

}  // namespace vardex
