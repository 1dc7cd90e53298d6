// The five screen forms of the viewer, and the numbers of the fields other code writes.
#pragma once

#include <string_view>

#include "screen/form_engine.h"
#include "screen/screen.h"
#include "screen/screen_form.h"

namespace vardex {

ScreenForm MakeFrameForm();
ScreenForm MakePosForm();
ScreenForm MakeCmdForm();
ScreenForm MakeSizeForm();
ScreenForm MakeHelpForm();

// The five forms of one run, as written into the program until start-up assigns their
// attributes and the run writes their texts.
struct Forms {
  ScreenForm frameForm = MakeFrameForm();
  ScreenForm posForm = MakePosForm();
  ScreenForm cmdForm = MakeCmdForm();
  ScreenForm sizeForm = MakeSizeForm();
  ScreenForm helpForm = MakeHelpForm();
};

// Gives every field the attribute of its role, and the engine's clears the normal one.
void AssignFormAttributes(Forms& forms, FormEngine& engine, const Attributes& attributes);

// Shows the help screen until a key is pressed, then the frame and the size form (hex form) or
// the position form (text form) again.
void ShowHelp(Forms& forms, FormEngine& engine, const Attributes& attributes, bool hexMode);

// The help screen's version text, 25 characters.
inline constexpr std::string_view kVersionText = "Version 1.00  (C++ build)";
static_assert(kVersionText.size() == 25);

// Fields written by other parts of the viewer.
inline constexpr int kFileNameField = 2;      // frameForm, 29 characters
inline constexpr int kPositionField = 3;      // frameForm, 42 characters
inline constexpr int kLineNumberField = 1;    // posForm, 5 characters
inline constexpr int kColumnNumberField = 2;  // posForm, 5 characters
inline constexpr int kCommandField = 1;       // cmdForm, 40 characters
inline constexpr int kMessageField = 2;       // cmdForm, 25 characters
inline constexpr int kPageLabelField = 3;     // cmdForm, 4 characters
inline constexpr int kFileSizeField = 1;      // sizeForm, 42 characters

// Text positions (from 0) of the numbers inside those fields.
inline constexpr int kLineTotalAt = 14;   // positionText
inline constexpr int kWidthTotalAt = 37;  // positionText
inline constexpr int kTotalDigits = 5;    // both totals
inline constexpr int kFileSizeAt = 25;    // fileSizeText, 6 characters, more for a larger size

}  // namespace vardex
