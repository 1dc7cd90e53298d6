// Printed texts held for the normal screen, bounded.
#include "host/held_output.h"

#include <algorithm>

namespace vardex {

// Keeps distinct texts in order of last printing and counts each one dropped, so texts held plus
// leftOut_ equals the non-empty texts appended since the last Clear.
void HeldOutput::Append(std::string_view text) {
  if (text.empty()) return;
  const auto same = std::find(texts_.begin(), texts_.end(), text);
  if (same != texts_.end()) {
    texts_.erase(same);
    ++leftOut_;
  }
  texts_.emplace_back(text);
  // One pop is enough, as a call adds one text at most; a repeat, erased above, pushes nothing
  // out.
  if (texts_.size() > kMaxTexts) {
    texts_.pop_front();
    ++leftOut_;
  }
}

std::string HeldOutput::Text() const {
  std::string all;
  for (const std::string& text : texts_) all += text;
  return all;
}

std::string HeldOutput::LeftOutNote() const {
  if (leftOut_ == 0) return "";
  const bool one = leftOut_ == 1;
  return "vardex: " + std::to_string(leftOut_) + (one ? " more text" : " more texts") +
         " printed on the viewer's screen " + (one ? "is" : "are") + " left out\n";
}

void HeldOutput::Clear() {
  texts_.clear();
  // Without this the next note would still count texts dropped before the clear.
  leftOut_ = 0;
}

}  // namespace vardex
