// What the program prints while the viewer's screen is up, kept to be written to standard output
// once the terminal is given back: the last few distinct texts only, so that a long run of
// failing NEXTs costs neither memory nor a flood of repeated lines.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace vardex {

class HeldOutput {
 public:
  static constexpr size_t kMaxTexts = 16;

  // One printed text. A text already held moves to the end rather than being held twice.
  void Append(std::string_view text);
  // The texts held, in the order they were last printed.
  std::string Text() const;
  // How many printed texts Text() leaves out: repeats and those pushed out by newer ones.
  size_t LeftOut() const { return leftOut_; }
  // The line for standard error that says how many were left out; empty when none were.
  std::string LeftOutNote() const;
  bool Empty() const { return texts_.empty(); }
  void Clear();

 private:
  std::deque<std::string> texts_;
  size_t leftOut_ = 0;
};

}  // namespace vardex
