// Not built yet: placeholders so that the tree links while the pieces are written.
#include "screen/forms.h"

namespace vardex {

ScreenForm MakeFrameForm() { return ScreenForm(0, {}); }
ScreenForm MakePosForm() { return ScreenForm(0, {}); }
ScreenForm MakeCmdForm() { return ScreenForm(0, {{0, 0, 2, 13, "                                        "}, {0x40, 0, 2, 56, "                         "}, {0x42, 0, 25, 60, "PAGE"}}); }
ScreenForm MakeSizeForm() { return ScreenForm(0, {}); }
ScreenForm MakeHelpForm() { return ScreenForm(0, {}); }

}  // namespace vardex
