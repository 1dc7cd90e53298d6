// The size text, drawn from the whole number.
#include "state/size_text.h"

#include <algorithm>
#include <string_view>

#include "screen/forms.h"
#include "state/decimal_format.h"

namespace vardex {

namespace {

constexpr std::string_view kFileSizeIs = "File size is";
constexpr std::string_view kBytes = "Bytes";
constexpr int kSizePlaces = 6;
constexpr int kLastDigitAt = kFileSizeAt + kSizePlaces - 1;
constexpr uint32_t kLargestDosSize = 0xFFFFFFFF;
constexpr uint8_t kAtLeast = 0xF2;  // the PC's greater-than-or-equal sign

}  // namespace

void WriteSizeText(uint32_t fileSize, std::span<uint8_t> text) {
  char formatted[12];
  FormatDecimal12(fileSize, formatted);
  std::string_view number(formatted, sizeof formatted);
  number.remove_prefix(number.find_first_not_of(' '));
  const bool atLeast = fileSize == kLargestDosSize;

  // Right-aligned to the last digit, in at least the form's six places; the words before the
  // number move left as it grows.
  const int numberAt = kLastDigitAt + 1 - static_cast<int>(number.size());
  const int markAt = atLeast ? numberAt - 1 : numberAt;
  const int placesAt = std::min(kFileSizeAt, markAt);
  std::fill(text.begin(), text.end(), ' ');
  std::ranges::copy(kFileSizeIs,
                    text.begin() + placesAt - 1 - static_cast<int>(kFileSizeIs.size()));
  if (atLeast) text[markAt] = kAtLeast;
  std::ranges::copy(number, text.begin() + numberAt);
  std::ranges::copy(kBytes, text.begin() + kLastDigitAt + 2);
}

}  // namespace vardex
