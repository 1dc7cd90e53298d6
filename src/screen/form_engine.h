// The form engine: draws a screen form's fields on the Screen, edits its input fields with a
// small line editor and reports the key that ended input in the form's endKey byte. It shows
// one form at a time.
#pragma once

#include <cstdint>

#include "screen/screen.h"
#include "screen/screen_form.h"

namespace vardex {

class FormEngine {
 public:
  explicit FormEngine(Screen& screen) : screen_(screen) {}
  FormEngine(const FormEngine&) = delete;
  FormEngine& operator=(const FormEngine&) = delete;

  // Clears, draws and, for a form that takes input, edits it until a key ends input.
  void ShowForm(ScreenForm& form);
  // The attribute a form's clear before or after it uses.
  void SetClearAttribute(uint8_t attribute) { formClearAttr_ = attribute; }

 private:
  class FieldEditor;

  void DrawField(FormField field);
  void PlaceFieldCursor();
  // A form that takes input without an input field waits for a key with a scan code, or for
  // the character Enter; any other key is passed over silently.
  uint8_t WaitForEndingKey(bool bios);

  Screen& screen_;
  ScreenForm* form_ = nullptr;
  uint8_t* field_ = nullptr;  // the field being edited, inside form_'s bytes
  uint16_t fieldCursor_ = 0;
  bool formDisplayed_ = false;
  bool inputFieldFound_ = false;
  uint8_t formClearAttr_ = 0x07;
};

}  // namespace vardex
