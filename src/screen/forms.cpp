// Gives the forms the colours of the adapter in use, and shows the help screen.
#include "screen/forms.h"

#include <array>

#include "state/viewer.h"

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

void Viewer::AssignFormAttributes() {
  engine.formClearAttr = state.attrNormal;
  posForm.Field(kLineNumberField).Attribute() = state.attrNormal;
  posForm.Field(kColumnNumberField).Attribute() = state.attrNormal;
  cmdForm.Field(kCommandFieldNo).Attribute() = state.attrNormal;
  sizeForm.Field(kFileSizeText).Attribute() = state.attrNormal;
  for (int n : kFrameNormalFields) frameForm.Field(n).Attribute() = state.attrNormal;
  for (int n : kFrameBrightFields) frameForm.Field(n).Attribute() = state.attrBright;
  cmdForm.Field(kMessageAreaNo).Attribute() = state.attrBright;
  cmdForm.Field(kPageLabel).Attribute() = state.attrKeyLabel;
  for (int n : kFrameKeyLabelFields) frameForm.Field(n).Attribute() = state.attrKeyLabel;
}

void Viewer::ShowHelp() {
  helpForm.Field(1).Attribute() = state.attrBright;
  for (int n = 2; n <= kHelpFieldCount; ++n) helpForm.Field(n).Attribute() = state.attrNormal;
  ShowForm(helpForm);  // waits for any key
  ShowForm(frameForm);
  ShowForm(state.hexMode ? sizeForm : posForm);
}

}  // namespace vardex
