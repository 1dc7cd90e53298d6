// A screen form is a byte record: a 3-byte header (flags, endKey, field count) followed by its
// fields, each 5 bytes (flags, attribute, row, column, length) and then its text. The form
// engine and the callers work on those bytes in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace vardex {

// Header flags.
inline constexpr uint8_t kShowFields = 0x80;
inline constexpr uint8_t kClearBefore = 0x40;
inline constexpr uint8_t kClearAfter = 0x20;
inline constexpr uint8_t kTakeInput = 0x08;
inline constexpr uint8_t kConsumeStart = 0x02;
inline constexpr uint8_t kBiosKeyboard = 0x01;

// Field flags.
inline constexpr uint8_t kNotDrawn = 0x80;
inline constexpr uint8_t kOutputOnly = 0x40;
inline constexpr uint8_t kNoCursor = 0x20;
inline constexpr uint8_t kStartField = 0x08;
inline constexpr uint8_t kBlankFirst = 0x04;
inline constexpr uint8_t kMonoReverse = 0x02;

// A view of one field inside a form's bytes.
class FormField {
 public:
  explicit FormField(uint8_t* bytes) : bytes_(bytes) {}
  uint8_t* Bytes() const { return bytes_; }  // where the field begins
  uint8_t& Flags() { return bytes_[0]; }
  uint8_t& Attribute() { return bytes_[1]; }
  uint8_t Row() const { return bytes_[2]; }
  uint8_t Column() const { return bytes_[3]; }
  uint8_t Length() const { return bytes_[4]; }
  std::span<uint8_t> Text() { return {bytes_ + 5, Length()}; }
  // The bytes just after this field, where the next one begins.
  uint8_t* End() { return bytes_ + 5 + Length(); }

 private:
  uint8_t* bytes_;
};

// How a form is written down in the source: one entry per field.
struct FieldSpec {
  uint8_t flags;
  uint8_t attribute;
  uint8_t row;
  uint8_t column;
  std::string_view text;  // its length is the field's length
};

class ScreenForm {
 public:
  // Room for the largest form, the help screen.
  static constexpr size_t kCapacity = 1536;

  ScreenForm(uint8_t flags, std::initializer_list<FieldSpec> fields);

  uint8_t& Flags() { return bytes_[0]; }
  uint8_t& EndKey() { return bytes_[1]; }
  uint8_t Count() const { return bytes_[2]; }
  // Field n, counted from 1 in stored order.
  FormField Field(int n);
  std::span<uint8_t> Bytes() { return {bytes_.data(), size_}; }

 private:
  std::array<uint8_t, kCapacity> bytes_{};
  size_t size_ = 3;
};

}  // namespace vardex
