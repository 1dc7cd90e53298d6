// Upper-casing by the PC programs' rule.
#include "pc/ascii.h"

#include <gtest/gtest.h>

namespace vardex {
namespace {

TEST(AsciiUpperTest, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(AsciiUpper('a'), 'A');
  EXPECT_EQ(AsciiUpper('z'), 'Z');
  EXPECT_EQ(AsciiUpper('A'), 'A');
  for (uint8_t c : {'`', '{', '@', '[', '5', ' '}) EXPECT_EQ(AsciiUpper(c), c) << int{c};
  EXPECT_EQ(AsciiUpper(0x82), 0x82);  // é of the PC character set stays as it is
}

}  // namespace
}  // namespace vardex
