// Not built yet: placeholders so that the tree links while the pieces are written.
#include "state/viewer.h"

namespace vardex {

Outcome Viewer::FindSlash() { return {Ending::Prompt}; }
Outcome Viewer::FindWord() { return {Ending::Prompt}; }
Outcome Viewer::FindHex() { return {Ending::Prompt}; }
Outcome Viewer::RepeatFind() { return {Ending::Prompt}; }
Outcome Viewer::StartFind() { return {Ending::Prompt}; }
bool Viewer::FindNext(uint16_t /*start*/, uint16_t /*startColumn*/) { return false; }
bool Viewer::MatchInRange(uint16_t /*offset*/, uint16_t /*count*/, uint16_t& /*matchOffset*/) const { return false; }
uint16_t Viewer::MatchColumn(uint16_t /*lineStart*/) const { return 0; }

}  // namespace vardex
