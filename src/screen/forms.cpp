// Gives the forms the colours of the adapter in use, and shows the help screen.
#include "screen/forms.h"

#include <array>

namespace vardex {

namespace {

// frameForm fields by role; the rest of the forms are few enough to name directly.
constexpr std::array<int, 13> kFrameNormalFields = {2, 3, 5, 7, 9, 11, 13, 15, 16, 17, 19, 20, 22};
constexpr std::array<int, 2> kFrameBrightFields = {1, 4};
constexpr std::array<int, 8> kFrameKeyLabelFields = {6, 8, 10, 12, 14, 18, 21, 23};
static_assert(kFrameNormalFields.size() + kFrameBrightFields.size() + kFrameKeyLabelFields.size() ==
              23);

constexpr int kHelpFieldCount = 22;

}  // namespace

void AssignFormAttributes(Forms& forms, FormEngine& engine, const Attributes& attributes) {
  engine.SetClearAttribute(attributes.normal);
  ScreenForm& frameForm = forms.frameForm;
  ScreenForm& posForm = forms.posForm;
  ScreenForm& cmdForm = forms.cmdForm;
  posForm.Field(kLineNumberField).Attribute() = attributes.normal;
  posForm.Field(kColumnNumberField).Attribute() = attributes.normal;
  cmdForm.Field(kCommandFieldNo).Attribute() = attributes.normal;
  forms.sizeForm.Field(kFileSizeText).Attribute() = attributes.normal;
  for (int n : kFrameNormalFields) frameForm.Field(n).Attribute() = attributes.normal;
  for (int n : kFrameBrightFields) frameForm.Field(n).Attribute() = attributes.bright;
  cmdForm.Field(kMessageAreaNo).Attribute() = attributes.bright;
  cmdForm.Field(kPageLabel).Attribute() = attributes.keyLabel;
  for (int n : kFrameKeyLabelFields) frameForm.Field(n).Attribute() = attributes.keyLabel;
}

void ShowHelp(Forms& forms, FormEngine& engine, const Attributes& attributes, bool hexMode) {
  ScreenForm& helpForm = forms.helpForm;
  helpForm.Field(1).Attribute() = attributes.bright;
  for (int n = 2; n <= kHelpFieldCount; ++n) helpForm.Field(n).Attribute() = attributes.normal;
  engine.ShowForm(helpForm);  // waits for any key
  engine.ShowForm(forms.frameForm);
  engine.ShowForm(hexMode ? forms.sizeForm : forms.posForm);
}

}  // namespace vardex
