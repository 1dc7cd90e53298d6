// Not built yet: placeholders so that the tree links while the pieces are written.
#include "state/viewer.h"

namespace vardex {

void Viewer::ShowForm(ScreenForm& /*form*/) {  }
void Viewer::DrawField(FormField /*field*/) {  }
void Viewer::PlaceFieldCursor() {  }

}  // namespace vardex
