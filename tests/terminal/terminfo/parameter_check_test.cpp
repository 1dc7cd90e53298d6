// The check of parameterised strings: the strings of real descriptions pass, and a string
// that would make tiparm read an argument vardex does not pass, divide by what may be zero or
// make an expansion longer than any terminal's does not.
#include "terminal/terminfo/parameter_check.h"

#include <gtest/gtest.h>

#include <string>

namespace vardex {
namespace {

TEST(TerminalParameterCheck, TakesWhatDescriptionsHoldAndRefusesWhatCouldMisread) {
  const struct {
    const char* text;
    int parameters;
    bool expandable;
  } kCases[] = {
      {"\033[%i%p1%d;%p2%dH", 2, true},  // xterm's cup
      {"\033[%i%p1%d;%p2%dH", 1, false},
      {"\033[%p1%dC", 1, true},
      {"\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 1, true},
      {"\033[%?%p1%{7}%>%t38;5;%p1%d%e3%p1%d%;m", 1, true},
      {"\033=%p1%' '%+%c%p2%' '%+%c", 2, true},                  // a cup of characters
      {"\033[%p1%{10}%/%{16}%*%p1%{10}%m%+%c", 1, true},         // BCD, by constants
      {"%?%p1%p2%=%!%t%p1%Pa%e%gb%03d%;%:-2x%#o%X%%", 2, true},  // variables, widths
      {"\033[%i%p1%d;%p2%sH", 2, false},                         // a string parameter
      {"\033[%i%p1%d;%p2%lH", 2, false},                         // its length
      {"\033[%i%p1%d;%p3%dH", 2, false},                         // beyond those passed
      {"%p0%d", 2, false},
      {"%p1%p2%/%d", 2, false},  // by what may be zero
      {"%p1%{0}%/%d", 1, false},
      {"%p1%{0}%m%d", 1, false},
      {"%p1%999d", 1, false},  // megabytes of blanks
      {"%p1%.999d", 1, false},
      {"%{123456789012}%d", 1, false},
      {"%?%p1%t1", 1, false},  // not closed
      {"%t1%;", 1, false},
      {"%?%p1%e1%;", 1, false},
      {"%?%p1%;", 1, false},
      {"%;", 1, false},
      {"%z", 1, false},  // unknown
      {"%'a", 1, false},
      {"%{12", 1, false},
      {"%Pæ", 1, false},
      {"50%", 1, false},
      {"", 0, true},
      {"plain", 0, true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ExpandableWith(c.text, c.parameters), c.expandable) << c.text;
  }
}

std::string Times(const std::string& text, size_t times) {
  std::string repeated;
  for (size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST(TerminalParameterCheck, RefusesAStringWhoseExpansionCanPassTheBound) {
  // The most each part can make: a byte of text, 12 for a number, its width or precision more.
  const struct {
    std::string text;
    bool expandable;
  } kCases[] = {
      {Times("x", kLongestExpansion), true},
      {Times("x", kLongestExpansion + 1), false},
      {Times("%%", kLongestExpansion), true},
      {Times("%p1%d", kLongestExpansion / 12), true},
      {Times("%p1%d", kLongestExpansion / 12 + 1), false},
      {Times("%p1%99d", 2), true},
      {Times("%p1%99d", 3), false},
      {Times("%p1%.99x", 3), false},
      {Times("%p1%99d", 4000), false},  // megabytes for a screen
      // Both branches count, as either may be taken.
      {"%?%p1%t" + Times("%p1%50d", 2) + "%e" + Times("%p1%50d", 2) + "%;", true},
      {"%?%p1%t" + Times("%p1%50d", 2) + "%e" + Times("%p1%50d", 3) + "%;", false},
      {"%p1%{8}%<%p1%{1}%+%*%d", true},  // arithmetic makes nothing
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ExpandableWith(c.text, 1), c.expandable) << c.text.substr(0, 60);
  }
}

TEST(TerminalParameterCheck, NoPrefixOfAStringItTakesIsMisread) {
  // Every prefix of strings it takes either passes or is refused; none reads past the end.
  const std::string text = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  for (size_t size = 0; size <= text.size(); ++size) {
    ExpandableWith(std::string_view(text).substr(0, size), 1);
  }
}

}  // namespace
}  // namespace vardex
