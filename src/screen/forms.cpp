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
  engine_.SetClearAttribute(screen_.Attrs().normal);
  posForm.Field(kLineNumberField).Attribute() = screen_.Attrs().normal;
  posForm.Field(kColumnNumberField).Attribute() = screen_.Attrs().normal;
  cmdForm.Field(kCommandFieldNo).Attribute() = screen_.Attrs().normal;
  sizeForm.Field(kFileSizeText).Attribute() = screen_.Attrs().normal;
  for (int n : kFrameNormalFields) frameForm.Field(n).Attribute() = screen_.Attrs().normal;
  for (int n : kFrameBrightFields) frameForm.Field(n).Attribute() = screen_.Attrs().bright;
  cmdForm.Field(kMessageAreaNo).Attribute() = screen_.Attrs().bright;
  cmdForm.Field(kPageLabel).Attribute() = screen_.Attrs().keyLabel;
  for (int n : kFrameKeyLabelFields) frameForm.Field(n).Attribute() = screen_.Attrs().keyLabel;
}

void Viewer::ShowHelp() {
  helpForm.Field(1).Attribute() = screen_.Attrs().bright;
  for (int n = 2; n <= kHelpFieldCount; ++n) helpForm.Field(n).Attribute() = screen_.Attrs().normal;
  engine_.ShowForm(helpForm);  // waits for any key
  engine_.ShowForm(frameForm);
  engine_.ShowForm(state.hexMode ? sizeForm : posForm);
}

}  // namespace vardex
