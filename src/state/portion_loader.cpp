// Not built yet: placeholders so that the tree links while the pieces are written.
#include "state/viewer.h"

namespace vardex {

bool Viewer::LoadFirstPortion() { return false; }
bool Viewer::LoadNextPortion() { return false; }
bool Viewer::FindAndOpen() { return false; }
bool Viewer::ReadPortion() { return false; }

}  // namespace vardex
