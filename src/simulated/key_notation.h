// Key scripts in a short text notation: plain characters stand for themselves, and every key
// of the key table has a name in angle brackets, for example "down 5<Enter><PgDn><S-F1>".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"

namespace vardex {

// Keystrokes as the BIOS delivers them (character and scan code); nullopt for an unknown
// name or a malformed script.
std::optional<std::vector<KeyStroke>> ParseKeys(std::string_view notation);

// The notation of keystrokes; ParseKeys(FormatKeys(keys)) gives the keys back.
std::string FormatKeys(const std::vector<KeyStroke>& keys);

}  // namespace vardex
