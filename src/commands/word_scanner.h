// The command line's words: the word taken last and the resume point after it, from which an
// action takes its parameters.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "state/viewer_state.h"

namespace vardex {

class WordScanner {
 public:
  // Takes the first blank-separated word of text; false, with nothing changed, when text holds
  // only blanks. The text must outlive the words taken from it.
  bool Take(std::span<const uint8_t> text);
  // Takes the next word from the resume point of the last word taken.
  bool TakeNext();

  // The word taken last, at most a command line long.
  std::span<const uint8_t> Word() const { return {word_.data(), length_}; }
  // a to z in the word become A to Z.
  void UpperCaseWord();
  // Where the next word is looked for: an offset in the text Take was given.
  uint16_t ResumePoint() const { return resume_; }

 private:
  std::array<uint8_t, kCommandFieldLength> word_{};
  uint16_t length_ = 0;
  std::span<const uint8_t> text_;  // the text the resume point lies in
  uint16_t resume_ = 0;
};

}  // namespace vardex
