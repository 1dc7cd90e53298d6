// Splitting a command line at blanks, one word at a time.
#include "commands/word_scanner.h"

#include <algorithm>

#include "pc/ascii.h"

namespace vardex {

namespace {

constexpr uint8_t kBlank = ' ';

}  // namespace

bool WordScanner::Take(std::span<const uint8_t> text) {
  const auto length = static_cast<uint16_t>(text.size());
  uint16_t start = 0;
  while (start < length && text[start] == kBlank) ++start;
  if (start == length) return false;
  uint16_t end = start;
  while (end < length && text[end] != kBlank) ++end;
  // A word never outgrows the scanner: every text scanned is at most a command line long.
  length_ = std::min<uint16_t>(end - start, kCommandFieldLength);
  std::copy_n(text.begin() + start, length_, word_.begin());
  text_ = text;
  resume_ = end;
  return true;
}

bool WordScanner::TakeNext() {
  const std::span<const uint8_t> whole = text_;
  const uint16_t resume = resume_;
  if (!Take(whole.subspan(resume))) return false;
  // Keep the resume point relative to the whole text, not to the part just scanned.
  text_ = whole;
  resume_ += resume;
  return true;
}

void WordScanner::UpperCaseWord() {
  std::transform(word_.begin(), word_.begin() + length_, word_.begin(), AsciiUpper);
}

}  // namespace vardex
