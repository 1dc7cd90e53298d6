// Printed texts held for the normal screen, bounded.
#include "terminal/held_output.h"

#include <algorithm>

namespace vardex {

void HeldOutput::Append(std::string_view text) {
  if (text.empty()) return;
  // A repeat moves to the end and its earlier copy counts as left out: A, B, A leaves B, A and
  // adds one.
  const auto same = std::find(texts_.begin(), texts_.end(), text);
  if (same != texts_.end()) {
    texts_.erase(same);
    ++leftOut_;
  }
  texts_.emplace_back(text);
  // Each call adds at most one text, so dropping the oldest restores the bound.
  if (texts_.size() > kMaxTexts) {
    texts_.pop_front();
    ++leftOut_;
  }
}

// Joined oldest first, with no separator.
std::string HeldOutput::Text() const {
  std::string all;
  for (const std::string& text : texts_) all += text;
  return all;
}

void HeldOutput::Clear() {
  texts_.clear();
  leftOut_ = 0;
}

}  // namespace vardex
