// The decimal field formatter: right-aligned, blank-filled, the last nine digits, or the whole
// number in twelve.
#include "state/decimal_format.h"

#include <gtest/gtest.h>

#include <string>

namespace vardex {
namespace {

std::string Formatted(uint32_t value) {
  char field[9];
  FormatDecimal9(value, field);
  return std::string(field, 9);
}

TEST(FormatDecimal9, RightAlignsInNineCharacters) {
  // clang-format off
  const std::pair<uint32_t, const char*> cases[] = {
      {0,           "        0"},
      {7,           "        7"},
      {65535,       "    65535"},
      {1234567,     "  1234567"},
      {1000005,     "  1000005"},  // zeros after the first significant digit stay digits
      {999999999,   "999999999"},
      {1000000000,  "000000000"},  // ten digits keep their last nine
      {4294967295u, "294967295"},
  };
  // clang-format on
  for (const auto& [value, text] : cases) EXPECT_EQ(Formatted(value), text) << value;
}

TEST(FormatDecimal12, HoldsEvery32BitValueWhole) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "           0"},
      {999999, "      999999"},
      {1000000000, "  1000000000"},
      {4294967295u, "  4294967295"},
  };
  for (const auto& [value, text] : cases) {
    char field[12];
    FormatDecimal12(value, field);
    EXPECT_EQ(std::string(field, 12), text) << value;
  }
}

// The last width characters of the nine, through a slot of that width.
std::string Tail(uint32_t value, size_t width) {
  std::string slot(width, '#');
  FormatDecimalTail(value, {reinterpret_cast<uint8_t*>(slot.data()), width});
  return slot;
}

TEST(FormatDecimal9, CallersTakeTheTail) {
  EXPECT_EQ(Tail(0, 5), "    0");
  EXPECT_EQ(Tail(1234567, 6), "234567");
  EXPECT_EQ(Tail(1000005, 6), "000005");
  EXPECT_EQ(Tail(5, 2), " 5");
  EXPECT_EQ(Tail(12, 2), "12");
  EXPECT_EQ(Tail(65521, 5), "65521");
  EXPECT_EQ(Tail(123456789, 9), "123456789");
  EXPECT_EQ(Tail(42, 12), "          42");  // wider than the nine: blanks on the left
}

TEST(FormatDecimal9, WritesExactlyNineCharacters) {
  char area[11];
  std::fill(std::begin(area), std::end(area), '#');
  FormatDecimal9(42, area + 1);
  EXPECT_EQ(std::string(area, 11), "#       42#");
}

}  // namespace
}  // namespace vardex
