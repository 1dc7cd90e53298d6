// The run object: forms made from their templates, and the command form's texts.
#include "state/viewer.h"

#include <algorithm>
#include <cstring>

#include "screen/forms.h"

namespace vardex {

Viewer::Viewer(Pc& machine, uint32_t start)
    : pc_(machine), startOffset_(start), screen_(machine), engine_(screen_) {}

void Viewer::Run() {
  if (StartUp()) EnterLoop();
}

std::span<uint8_t> Viewer::CommandField() {
  return forms.cmdForm.Field(kCommandFieldNo).Text();
}

std::span<uint8_t> Viewer::MessageArea() {
  return forms.cmdForm.Field(kMessageAreaNo).Text();
}

void Viewer::SetMessage(const char* text) {
  std::memcpy(MessageArea().data(), text, kMessageLength);
}

std::span<uint8_t> Viewer::Buffer() {
  // Never more than the machine has at that segment, also before the buffer is allocated.
  std::span<uint8_t> block = pc_.Memory(state.bufferSegment);
  return block.first(std::min(block.size(), size_t{state.bufferParas} * 16));
}

}  // namespace vardex
