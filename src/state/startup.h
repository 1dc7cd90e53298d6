// Start-up's steps that need only the PC and the state: the file name from the command tail,
// the memory arrangement and the printed start-up texts.
#pragma once

#include <cstdint>

#include "pc/pc.h"
#include "state/portion_loader.h"
#include "state/viewer_state.h"

namespace vardex {

// Status 0 after F10 and the usage text, 1 after a coded start-up text: a script can tell a
// file that could not be shown.
inline constexpr uint8_t kStatusNormal = 0;
inline constexpr uint8_t kStatusFailure = 1;

// The DOS version is too old for the viewer.
inline constexpr StartupText kDosVersionTooOld = {"VX01: DOS Version 2 or higher required."};

// Takes the first word of the command tail at pspSegment into fileName; false when the tail is
// blank.
bool TakeFileName(Pc& pc, uint16_t pspSegment, ViewerState& state);

// Gives back the memory the program does not need and allocates the buffer, smaller when
// memory is short.
LoadResult FitMemoryAndAllocate(Pc& pc, uint16_t pspSegment, ViewerState& state);

// Prints a start-up text (CR LF, text, CR LF); "??" in it becomes the DOS code.
void PrintStartupText(Pc& pc, StartupText text);

}  // namespace vardex
