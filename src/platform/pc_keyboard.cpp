// The scan codes of the printable characters on the PC keyboard's US layout.
#include "platform/pc_keyboard.h"

#include <cassert>

#include "platform/pc_keys.h"

namespace vardex {

uint8_t ScanCodeOfCharacter(uint8_t character) {
  assert(character >= 0x20 && character < 0x7F);
  return scan::kOfCharacter[character - 0x20];
}

}  // namespace vardex
