// Lays the field specifications of a form out as the form's bytes.
#include "screen/screen_form.h"

#include <cassert>
#include <cstring>

namespace vardex {

ScreenForm::ScreenForm(uint8_t flags, std::initializer_list<FieldSpec> fields) {
  bytes_[0] = flags;
  bytes_[1] = 0;
  bytes_[2] = static_cast<uint8_t>(fields.size());
  for (const FieldSpec& spec : fields) {
    assert(spec.text.size() <= 255 && size_ + 5 + spec.text.size() <= kCapacity);
    uint8_t* field = bytes_.data() + size_;
    field[0] = spec.flags;
    field[1] = spec.attribute;
    field[2] = spec.row;
    field[3] = spec.column;
    field[4] = static_cast<uint8_t>(spec.text.size());
    std::memcpy(field + 5, spec.text.data(), spec.text.size());
    size_ += 5 + spec.text.size();
  }
}

FormField ScreenForm::Field(int n) {
  assert(n >= 1 && n <= Count());
  FormField field(bytes_.data() + 3);
  for (int i = 1; i < n; ++i) field = FormField(field.End());
  return field;
}

}  // namespace vardex
