// terminfo's parameter language read without expanding it: one pass over the codes, with the
// nesting of the conditions, the constant before a division and the longest the expansion
// can be kept. The longest counts every branch of a condition, as if each were taken.
#include "terminal/terminfo/parameter_check.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <vector>

namespace vardex {

namespace {

// Widths, precisions and constants longer than this are no terminal's: a width of millions
// would make an expansion of megabytes, a constant of ten digits overflows.
constexpr size_t kLongestWidth = 2;
constexpr size_t kLongestConstant = 5;

// The most a conversion of a number of 32 bits makes beyond its width or precision: its
// digits in octal, a sign and the "0x" of the alternate form, with room to spare.
constexpr size_t kLongestNumber = 12;

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

// Where a condition stands: between %? and %t, in its then-part, or in its else-part.
enum class Branch { Condition, Then, Else };

// The digits from at, at most longest of them, as their value in value; false when there are
// more.
bool SkipDigits(std::string_view text, size_t& at, size_t longest, size_t& value) {
  const size_t from = at;
  value = 0;
  while (at < text.size() && Digit(text[at]))
    value = value * 10 + static_cast<size_t>(text[at++] - '0');
  return at - from <= longest;
}

// A conversion after %: [:][flags][width[.precision]] and one of d o x X c; at is past the %.
// Adds the most it can make to longest.
bool SkipConversion(std::string_view text, size_t& at, size_t& longest) {
  if (at < text.size() && text[at] == ':') ++at;
  while (at < text.size() &&
         (text[at] == '-' || text[at] == '+' || text[at] == '#' || text[at] == ' ')) {
    ++at;
  }
  size_t width = 0;
  size_t precision = 0;
  if (!SkipDigits(text, at, kLongestWidth, width)) return false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!SkipDigits(text, at, kLongestWidth, precision)) return false;
  }
  if (at >= text.size()) return false;
  const char kind = text[at++];
  longest += std::max(width, precision) + kLongestNumber;
  return kind == 'd' || kind == 'o' || kind == 'x' || kind == 'X' || kind == 'c';
}

}  // namespace

bool ExpandableWith(std::string_view text, int parameters) {
  std::vector<Branch> open;
  bool positiveConstant = false;  // the last code pushed a constant above 0
  size_t longest = 0;             // the most its expansion can take
  for (size_t at = 0; at < text.size();) {
    if (text[at++] != '%') {
      ++longest;
      continue;
    }
    if (at >= text.size()) return false;
    const char code = text[at];
    bool constant = false;
    switch (code) {
      case '%':
        ++longest;
        ++at;
        break;
      case 'i':
      case '+':
      case '-':
      case '*':
      case '&':
      case '|':
      case '^':
      case '=':
      case '<':
      case '>':
      case 'A':
      case 'O':
      case '!':
      case '~':
        ++at;
        break;
      case '/':
      case 'm':
        if (!positiveConstant) return false;
        ++at;
        break;
      case 'p':
        if (at + 1 >= text.size() || text[at + 1] < '1' || text[at + 1] > '9' ||
            text[at + 1] - '0' > parameters) {
          return false;
        }
        at += 2;
        break;
      case 'P':
      case 'g':
        if (at + 1 >= text.size() || std::isalpha(static_cast<unsigned char>(text[at + 1])) == 0) {
          return false;
        }
        at += 2;
        break;
      case '\'':
        if (at + 2 >= text.size() || text[at + 2] != '\'') return false;
        constant = text[at + 1] != '\0';
        at += 3;
        break;
      case '{': {
        const size_t from = ++at;
        size_t value = 0;
        if (!SkipDigits(text, at, kLongestConstant, value) || at == from || at >= text.size() ||
            text[at] != '}') {
          return false;
        }
        constant = value > 0;
        ++at;
        break;
      }
      case '?':
        open.push_back(Branch::Condition);
        ++at;
        break;
      case 't':
        if (open.empty() || open.back() == Branch::Then) return false;
        open.back() = Branch::Then;
        ++at;
        break;
      case 'e':
        if (open.empty() || open.back() != Branch::Then) return false;
        open.back() = Branch::Else;
        ++at;
        break;
      case ';':
        if (open.empty() || open.back() == Branch::Condition) return false;
        open.pop_back();
        ++at;
        break;
      default:
        if (!SkipConversion(text, at, longest)) return false;
        break;
    }
    positiveConstant = constant;
  }
  return open.empty() && longest <= kLongestExpansion;
}

}  // namespace vardex
