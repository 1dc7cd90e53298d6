// Not built yet: placeholders so that the tree links while the pieces are written.
#include "state/viewer.h"

namespace vardex {

Outcome Viewer::Tabs() { return {Ending::Prompt}; }
Outcome Viewer::Hex() { return {Ending::Prompt}; }
Outcome Viewer::Case() { return {Ending::Prompt}; }
Outcome Viewer::Xlat() { return {Ending::Prompt}; }
Outcome Viewer::Next() { return {Ending::Prompt}; }

}  // namespace vardex
