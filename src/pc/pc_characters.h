// Text of today's locale as the PC holds it: one byte of its character set per character.
#pragma once

#include <string>
#include <string_view>

namespace vardex {

// Each character of text, decoded in the current LC_CTYPE locale's encoding, as its code-page-437
// byte: ASCII as itself, other characters through the PC character set, '?' for one the set
// lacks. Bytes that are no character in the encoding stay as they are.
std::string InPcCharacters(std::string_view text);

}  // namespace vardex
