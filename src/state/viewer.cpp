// The run object: forms made from their templates, and the command form's texts.
#include "state/viewer.h"

#include <cstring>

#include "screen/forms.h"

namespace vardex {

Viewer::Viewer(Pc& machine)
    : pc(machine),
      frameForm(MakeFrameForm()),
      posForm(MakePosForm()),
      cmdForm(MakeCmdForm()),
      sizeForm(MakeSizeForm()),
      helpForm(MakeHelpForm()) {}

void Viewer::Run() {
  if (StartUp()) EnterLoop();
}

std::span<uint8_t> Viewer::CommandField() { return cmdForm.Field(kCommandFieldNo).Text(); }

std::span<uint8_t> Viewer::MessageArea() { return cmdForm.Field(kMessageAreaNo).Text(); }

void Viewer::SetMessage(const char* text) { std::memcpy(MessageArea().data(), text, kMessageLength); }

std::span<uint8_t> Viewer::Buffer() {
  return pc.Memory(state.bufferSegment).first(size_t{state.bufferParas} * 16);
}

}  // namespace vardex
