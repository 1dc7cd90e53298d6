// The test harness: a run that ends when the key script does, and a portion set up by hand.
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vardex {

bool RunProgram(Viewer& viewer) {
  // The reference cast throws std::bad_cast if the viewer runs on any other kind of machine.
  auto& machine = dynamic_cast<SimulatedPc&>(viewer.Machine());
  try {
    viewer.Run();
  } catch (const KeyScriptEnded&) {
  }
  // Running out of keys is swallowed above and leaves no status, so the result is false; other
  // exceptions reach the caller.
  return machine.ExitStatus().has_value();
}

std::unique_ptr<SimulatedPc> MachineWithFile(std::string_view bytes, std::string_view name) {
  auto machine = std::make_unique<SimulatedPc>();
  machine->WriteFile(name, bytes);
  machine->SetCommandTail(std::string(" ").append(name));
  return machine;
}

bool AllocateBuffer(Viewer& viewer, uint16_t paras) {
  DosResult result = viewer.Machine().DosAllocate(paras);
  // A refusal leaves the viewer's state as it was.
  if (!result.Ok()) return false;
  viewer.state.bufferSegment = result.value;
  viewer.state.bufferParas = paras;
  return true;
}

void LoadPortionBytes(Viewer& viewer, std::string_view bytes) {
  std::span<uint8_t> buffer = viewer.Buffer();
  // Checked before the copy, which would otherwise run past the buffer. A failure returns from
  // this helper only, with portionLen unchanged.
  ASSERT_LE(bytes.size(), buffer.size()) << "portion larger than the buffer";
  std::memcpy(buffer.data(), bytes.data(), bytes.size());
  viewer.state.portionLen = static_cast<uint16_t>(bytes.size());
}

}  // namespace vardex
