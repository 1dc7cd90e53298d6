// Not built yet: placeholders so that the tree links while the pieces are written.
#include "state/viewer.h"

namespace vardex {

void Viewer::AssignFormAttributes() {  }
void Viewer::ShowHelp() {  }

}  // namespace vardex
