// Decoding through the C library, which knows the locale's encoding.
#include "pc/pc_characters.h"

#include <cwchar>

#include "pc/cp437.h"

namespace vardex {

// Decodes one character at a time and appends one byte for each, advancing by the length the
// decoder reports. Where decoding fails or the text ends inside a character, a single byte is
// copied and decoding resumes at the next.
std::string InPcCharacters(std::string_view text) {
  constexpr auto kInvalid = static_cast<size_t>(-1);
  constexpr auto kIncomplete = static_cast<size_t>(-2);
  std::string placed;
  std::mbstate_t state{};
  size_t at = 0;
  while (at < text.size()) {
    wchar_t character = 0;
    const size_t length = std::mbrtowc(&character, text.data() + at, text.size() - at, &state);
    if (length == kInvalid || length == kIncomplete) {
      placed += text[at++];
      // The state may hold part of the rejected sequence, which would spoil the next decode.
      state = {};
      continue;
    }
    const auto code = static_cast<char32_t>(character);
    placed += code < 0x80 ? static_cast<char>(code)
                          : static_cast<char>(Cp437FromUnicode(code).value_or('?'));
    at += length == 0 ? 1 : length;  // 0: a NUL, one byte
  }
  return placed;
}

}  // namespace vardex
