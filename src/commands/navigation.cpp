// Not built yet: placeholders so that the tree links while the pieces are written.
#include "state/viewer.h"

namespace vardex {

Outcome Viewer::TextTop() { return {Ending::Prompt}; }
Outcome Viewer::TextBottom() { return {Ending::Prompt}; }
Outcome Viewer::TextUp(uint32_t /*lines*/) { return {Ending::Prompt}; }
Outcome Viewer::TextDown(uint32_t /*lines*/) { return {Ending::Prompt}; }
Outcome Viewer::TextLeft(uint32_t /*columns*/) { return {Ending::Prompt}; }
Outcome Viewer::TextRight(uint32_t /*columns*/) { return {Ending::Prompt}; }
Outcome Viewer::HexStart() { return {Ending::Prompt}; }
Outcome Viewer::HexEnd() { return {Ending::Prompt}; }
Outcome Viewer::HexUp(uint32_t /*bytes*/) { return {Ending::Prompt}; }
Outcome Viewer::HexDown(uint32_t /*bytes*/) { return {Ending::Prompt}; }
Outcome Viewer::GoHome() { return {Ending::Prompt}; }
Outcome Viewer::ScrollByCount() { return {Ending::Prompt}; }
Outcome Viewer::GoToLine() { return {Ending::Prompt}; }
Outcome Viewer::TogglePageHalf() { return {Ending::Prompt}; }
Outcome Viewer::KeyTop() { return {Ending::Prompt}; }
Outcome Viewer::KeyBottom() { return {Ending::Prompt}; }
Outcome Viewer::KeyLeft() { return {Ending::Prompt}; }
Outcome Viewer::KeyRight() { return {Ending::Prompt}; }
Outcome Viewer::KeyPageUp() { return {Ending::Prompt}; }
Outcome Viewer::KeyPageDown() { return {Ending::Prompt}; }
Outcome Viewer::KeyUp() { return {Ending::Prompt}; }
Outcome Viewer::KeyDown() { return {Ending::Prompt}; }

}  // namespace vardex
