// Not built yet: placeholders so that the tree links while the pieces are written.
#include "state/viewer.h"

namespace vardex {

Outcome Viewer::ParseCommand() { return {Ending::Prompt}; }
Outcome Viewer::RepeatCommand() { return {Ending::Prompt}; }
bool Viewer::NextWord(const uint8_t* /*text*/, uint16_t /*length*/) { return false; }
bool Viewer::NextWordFromResume() { return false; }
Outcome Viewer::DispatchWord() { return {Ending::Prompt}; }
Viewer::Action Viewer::LookUpCommand() { return nullptr; }
void Viewer::UpperCaseWord() {  }
uint16_t Viewer::ParseCount(const uint8_t* /*text*/, uint16_t /*length*/) const { return 0; }

}  // namespace vardex
