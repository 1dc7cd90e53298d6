// ASCII letters as the PC's programs fold them: only a to z, never a letter of the upper half.
#pragma once

#include <cstdint>

namespace vardex {

// a to z become A to Z; every other byte is returned unchanged.
constexpr uint8_t AsciiUpper(uint8_t character) {
  return character >= 'a' && character <= 'z' ? static_cast<uint8_t>(character - 'a' + 'A')
                                              : character;
}

}  // namespace vardex
