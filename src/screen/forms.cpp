// Gives the forms the colours of the adapter in use, and shows the help screen.
#include "screen/forms.h"

namespace vardex {

namespace {

// The role a field's template attribute names, in the adapter's attributes: the templates are
// written in the colour set.
uint8_t AttributeOfRole(uint8_t templateAttribute, const Attributes& attributes) {
  if (templateAttribute == kColourAttributes.bright) return attributes.bright;
  if (templateAttribute == kColourAttributes.keyLabel) return attributes.keyLabel;
  return attributes.normal;
}

// Every field of form takes the attribute of the role its field in the template has.
void AssignRoles(ScreenForm& form, ScreenForm made, const Attributes& attributes) {
  for (int n = 1; n <= made.Count(); ++n) {
    form.Field(n).Attribute() = AttributeOfRole(made.Field(n).Attribute(), attributes);
  }
}

}  // namespace

void AssignFormAttributes(Forms& forms, FormEngine& engine, const Attributes& attributes) {
  engine.SetClearAttribute(attributes.normal);
  AssignRoles(forms.frameForm, MakeFrameForm(), attributes);
  AssignRoles(forms.posForm, MakePosForm(), attributes);
  AssignRoles(forms.cmdForm, MakeCmdForm(), attributes);
  AssignRoles(forms.sizeForm, MakeSizeForm(), attributes);
}

void ShowHelp(Forms& forms, FormEngine& engine, const Attributes& attributes, bool hexMode) {
  AssignRoles(forms.helpForm, MakeHelpForm(), attributes);
  engine.ShowForm(forms.helpForm);  // waits for any key
  engine.ShowForm(forms.frameForm);
  engine.ShowForm(hexMode ? forms.sizeForm : forms.posForm);
}

}  // namespace vardex
