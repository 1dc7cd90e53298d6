// The form engine's own state: one form at a time.
#pragma once

#include <cstdint>

#include "screen/screen_form.h"

namespace vardex {

struct FormEngineState {
  ScreenForm* form = nullptr;
  uint8_t* field = nullptr;  // the field being edited, inside form's bytes
  int fieldNo = 0;
  uint16_t fieldCursor = 0;
  bool formDisplayed = false;
  bool inputFieldFound = false;
  uint8_t formClearAttr = 0x07;
};

}  // namespace vardex
