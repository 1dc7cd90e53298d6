// The one formatter behind every number on screen.
#include "state/decimal_format.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vardex {

void FormatDecimal12(uint32_t value, char* dest) {
  // Twelve digits, most significant first, leading zeros blanked up to the last digit.
  constexpr int kDigits = 12;
  for (int i = kDigits - 1; i >= 0; --i) {
    dest[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  for (int i = 0; i < kDigits - 1 && dest[i] == '0'; ++i) dest[i] = ' ';
}

void FormatDecimal9(uint32_t value, char* dest) {
  char digits[12];
  FormatDecimal12(value, digits);
  std::memcpy(dest, digits + 3, 9);
}

void FormatDecimalTail(uint32_t value, std::span<uint8_t> field) {
  char digits[9];
  FormatDecimal9(value, digits);
  const size_t width = std::min(field.size(), std::size(digits));
  const auto rest = std::fill_n(field.begin(), field.size() - width, ' ');
  std::copy(std::end(digits) - width, std::end(digits), rest);
}

}  // namespace vardex
