// The command tail's place in the prefix, and how a POSIX argument fits it.
#include "pc/command_tail.h"

#include <algorithm>
#include <cstring>

#include "pc/pc.h"
#include "pc/pc_characters.h"

namespace vardex {

void PlaceCommandTail(std::span<uint8_t> psp, std::string_view tail) {
  tail = tail.substr(0, kPspTailMax);
  psp[kPspTailLength] = static_cast<uint8_t>(tail.size());
  std::memcpy(&psp[kPspTailText], tail.data(), tail.size());
  psp[kPspTailText + tail.size()] = '\r';
}

ArgumentTail TailOfArgument(std::string_view argument) {
  const std::string name = InPcCharacters(argument);
  constexpr size_t kRoom = kPspTailMax - 1;  // after the blank
  std::string placed = name.substr(name.size() - std::min(name.size(), kRoom));
  if (name.find_first_not_of(' ') != std::string::npos) std::ranges::replace(placed, ' ', '\0');
  // The viewer's name is a C string: it ends at the first 00h.
  return {' ' + placed, placed.c_str()};
}

}  // namespace vardex
