// Helpers for running the viewer on the simulated machine and for setting up a portion
// without going through start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "simulated/simulated_pc.h"
#include "viewer/viewer.h"

namespace vardex {

// Runs the program until it ends or the key script runs out; true when it ended by itself
// (an exit status was recorded).
bool RunProgram(Viewer& viewer);

// A machine whose folder holds one file and whose command tail names it (" NAME", as DOS
// passes it, with the blank after the program name).
std::unique_ptr<SimulatedPc> MachineWithFile(std::string_view bytes,
                                             std::string_view name = "FILE.TXT");

// Allocates the buffer through the viewer's machine and records it in the state, as start-up
// does; false when the machine refuses.
bool AllocateBuffer(Viewer& viewer, uint16_t paras = 4096);

// Copies bytes to the start of the buffer and sets portionLen; the portion is not measured.
void LoadPortionBytes(Viewer& viewer, std::string_view bytes);

}  // namespace vardex
