// Not built yet: placeholders so that the tree links while the pieces are written.
#include "state/viewer.h"

namespace vardex {

void Viewer::ScanPortion() {  }
bool Viewer::LocateLine(uint16_t /*n*/, uint16_t& /*offset*/, uint16_t& /*length*/) { return false; }

}  // namespace vardex
