// Lays the field specifications of a form out as the form's bytes.
#include "screen/screen_form.h"

#include <cassert>
#include <cstring>

namespace vardex {

// Packs the fields one after another behind the three header bytes, with size_ as the write
// position, and finds them again by their stored lengths. A first field "VARDEX" takes 5 + 6 bytes
// from offset 3, so the second starts at 14.
ScreenForm::ScreenForm(uint8_t flags, std::initializer_list<FieldSpec> fields) {
  bytes_[0] = flags;
  bytes_[1] = 0;
  bytes_[2] = static_cast<uint8_t>(fields.size());
  for (const FieldSpec& written : fields) {
    assert(written.text.size() <= 255 && size_ + 5 + written.text.size() <= kCapacity);
    uint8_t* field = bytes_.data() + size_;
    field[0] = written.flags;
    field[1] = written.attribute;
    field[2] = written.row;
    field[3] = written.column;
    field[4] = static_cast<uint8_t>(written.text.size());
    std::memcpy(field + 5, written.text.data(), written.text.size());
    size_ += 5 + written.text.size();
  }
}

// Text lengths vary, so field n is reached by stepping over the n - 1 fields before it.
FormField ScreenForm::Field(int n) {
  assert(n >= 1 && n <= Count());
  FormField field(bytes_.data() + 3);
  for (int i = 1; i < n; ++i) field = FormField(field.End());
  return field;
}

}  // namespace vardex
