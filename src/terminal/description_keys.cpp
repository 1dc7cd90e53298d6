// Reading the key capabilities through libtinfo: the standard ones by name, the extended ones
// from the description's own table of names, which term.h shows for reading.
#include "terminal/description_keys.h"

#include <term.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vardex {

namespace {

bool Present(const char* text) {
  return text != nullptr && text != reinterpret_cast<const char*>(-1) && text[0] != '\0';
}

}  // namespace

std::vector<DescriptionKey> CurrentDescriptionKeys() {
  std::vector<DescriptionKey> keys;
  for (size_t i = 0; strnames[i] != nullptr; ++i) {
    const std::string_view name = strnames[i];
    if (!name.starts_with('k')) continue;
    const char* text = tigetstr(strnames[i]);
    if (Present(text)) keys.push_back({std::string(name), text, false});
  }
  // The extended names follow those of the extended booleans and numbers, and their strings
  // are the last of Strings.
  const TERMTYPE& type = cur_term->type;
  const size_t firstName = size_t{type.ext_Booleans} + type.ext_Numbers;
  const size_t firstString = size_t{type.num_Strings} - type.ext_Strings;
  for (size_t i = 0; i < type.ext_Strings; ++i) {
    const char* name = type.ext_Names[firstName + i];
    const char* text = type.Strings[firstString + i];
    if (name != nullptr && name[0] == 'k' && Present(text)) keys.push_back({name, text, true});
  }
  return keys;
}

}  // namespace vardex
