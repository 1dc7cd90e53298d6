// Not built yet: placeholders so that the tree links while the pieces are written.
#include "state/viewer.h"

namespace vardex {

void Viewer::DrawTextView(uint16_t /*firstLine*/, uint16_t /*firstColumn*/) {  }
void Viewer::DrawHexView() {  }

}  // namespace vardex
