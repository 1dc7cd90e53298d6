// Not built yet: placeholders so that the tree links while the pieces are written.
#include "state/viewer.h"

namespace vardex {

void Viewer::SetupVideo() {  }
void Viewer::RestoreScreen() {  }
void Viewer::PutCell(uint16_t& /*position*/, uint8_t /*character*/, uint8_t /*attribute*/) {  }
void Viewer::ClearViewArea() {  }
void Viewer::ClearScreen(uint8_t /*attribute*/) {  }
void Viewer::SetCursor(int /*row*/, int /*column*/) {  }
KeyStroke Viewer::ReadKey(bool /*biosKeyboard*/) { return {}; }
void Viewer::FlushTypeAhead() {  }
void Viewer::Beep() {  }

}  // namespace vardex
