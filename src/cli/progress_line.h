// The progress of a long copy of standard input or a named pipe as one line on a terminal:
// rewritten in place after a carriage return and blanked when done, so the terminal needs no
// control sequences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "cli/stdin_spool.h"

namespace vardex {

class ProgressLine final : public CopyProgress {
 public:
  // input: what is copied, as messages call it ("standard input", "'fifo'").
  ProgressLine(int descriptor, std::string input)
      : descriptor_(descriptor), input_(std::move(input)) {}
  void Show(uint64_t bytesCopied) override;
  void Clear() override;

 private:
  void Write(const char* text, size_t length) const;

  int descriptor_;
  std::string input_;
  size_t width_ = 0;  // of the line shown last
};

}  // namespace vardex
