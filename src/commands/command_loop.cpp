// Not built yet: placeholders so that the tree links while the pieces are written.
#include "state/viewer.h"

namespace vardex {

void Viewer::EnterLoop() {  }
void Viewer::SetPortionLen16() {  }
void Viewer::RunLoop(Outcome /*first*/) {  }
Outcome Viewer::Redraw() { return {Ending::Prompt}; }
Outcome Viewer::Prompt() { return {Ending::Prompt}; }
void Viewer::ClearCommandField() {  }
Outcome Viewer::Help() { return {Ending::Prompt}; }
Outcome Viewer::End() { return {Ending::Prompt}; }

}  // namespace vardex
