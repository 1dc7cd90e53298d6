// The PC keyboard's US layout: which key, by its scan code, types each printable character.
#pragma once

#include <cstdint>

namespace vardex {

// The scan code of the key that types a printable ASCII character (20h to 7Eh).
uint8_t ScanCodeOfCharacter(uint8_t character);

}  // namespace vardex
