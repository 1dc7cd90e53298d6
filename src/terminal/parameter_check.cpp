// terminfo's parameter language read without expanding it: one pass over the codes, with the
// nesting of the conditions and the constant before a division kept.
#include "terminal/parameter_check.h"

#include <cctype>
#include <cstddef>
#include <vector>

namespace vardex {

namespace {

// Widths, precisions and constants longer than this are no terminal's: a width of millions
// would make an expansion of megabytes, a constant of ten digits overflows.
constexpr size_t kLongestWidth = 2;
constexpr size_t kLongestConstant = 5;

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

// Where a condition stands: between %? and %t, in its then-part, or in its else-part.
enum class Branch { Condition, Then, Else };

// The digits from at, at most longest of them; false when there are more.
bool SkipDigits(std::string_view text, size_t& at, size_t longest) {
  const size_t from = at;
  while (at < text.size() && Digit(text[at])) ++at;
  return at - from <= longest;
}

// A conversion after %: [:][flags][width[.precision]] and one of d o x X c; at is past the %.
bool SkipConversion(std::string_view text, size_t& at) {
  if (at < text.size() && text[at] == ':') ++at;
  while (at < text.size() &&
         (text[at] == '-' || text[at] == '+' || text[at] == '#' || text[at] == ' ')) {
    ++at;
  }
  if (!SkipDigits(text, at, kLongestWidth)) return false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!SkipDigits(text, at, kLongestWidth)) return false;
  }
  if (at >= text.size()) return false;
  const char kind = text[at++];
  return kind == 'd' || kind == 'o' || kind == 'x' || kind == 'X' || kind == 'c';
}

}  // namespace

bool ExpandableWith(std::string_view text, int parameters) {
  std::vector<Branch> open;
  bool positiveConstant = false;  // the last code pushed a constant above 0
  for (size_t at = 0; at < text.size();) {
    if (text[at++] != '%') continue;
    if (at >= text.size()) return false;
    const char code = text[at];
    bool constant = false;
    switch (code) {
      case '%':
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
        if (!SkipDigits(text, at, kLongestConstant) || at == from || at >= text.size() ||
            text[at] != '}') {
          return false;
        }
        for (size_t digit = from; digit < at; ++digit) constant = constant || text[digit] != '0';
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
        if (!SkipConversion(text, at)) return false;
        break;
    }
    positiveConstant = constant;
  }
  return open.empty();
}

}  // namespace vardex
