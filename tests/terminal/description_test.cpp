// Parameterised strings expanded once and kept: always what tiparm makes of them.
#include "terminal/description.h"

#include <gtest/gtest.h>

#include <string>

namespace vardex {
namespace {

TEST(TerminalExpansions, AreWhatExpandMakesInAndOutOfTheirBounds) {
  // vt100's cup, with its padding, and xterm-256color's setaf.
  const std::string address = "\033[%i%p1%d;%p2%dH$<5>";
  const std::string colour = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  Expansions addresses(address, 25, 80);
  Expansions colours(colour, 256);
  // Twice over: made, then kept.
  for (int round = 0; round < 2; ++round) {
    for (int row = -1; row <= 26; ++row) {
      for (int column = -1; column <= 81; ++column) {
        EXPECT_EQ(addresses.Of(row, column), Expand(address, row, column));
      }
    }
    for (int number = -1; number <= 300; ++number) {
      EXPECT_EQ(colours.Of(number), Expand(colour, number));
    }
  }
  EXPECT_EQ(addresses.Of(0, 0), "\033[1;1H");
  EXPECT_EQ(addresses.Of(24, 79), "\033[25;80H");
  EXPECT_EQ(colours.Of(1), "\033[31m");
  EXPECT_EQ(colours.Of(9), "\033[91m");
  EXPECT_EQ(colours.Of(231), "\033[38;5;231m");
  EXPECT_FALSE(addresses.Empty());
  EXPECT_TRUE(Expansions().Empty());
}

}  // namespace
}  // namespace vardex
