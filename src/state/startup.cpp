// Not built yet: placeholders so that the tree links while the pieces are written.
#include "state/viewer.h"

namespace vardex {

bool Viewer::StartUp() { return false; }
bool Viewer::FitMemoryAndAllocate() { return false; }
void Viewer::EndProgram() {  }
void Viewer::PrintStartupText(const char* /*text*/, uint8_t /*code*/) {  }

}  // namespace vardex
