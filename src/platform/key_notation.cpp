// Key scripts to keystrokes and back. Plain characters carry the scan code of the US PC
// keyboard key that types them; the names below cover every key the viewer tells apart.
#include "platform/key_notation.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/pc_keyboard.h"

namespace vardex {
namespace {

// Translates key scripts into keystrokes and back, both ways using the same two tables. ParseKeys
// goes from left to right and gives up on the whole script at the first piece it cannot read.
// FormatKeys tries the most readable notation first and falls back to hexadecimal codes, choosing
// forms that ParseKeys turns into the same keystroke again.
struct NamedKey {
  const char* name;
  KeyStroke key;
};

// Keys named in brackets; the function-key families are added by pattern below.
constexpr std::array<NamedKey, 17> kNamedKeys = {{
    {"Enter", {0x0D, 0x1C}},
    {"Bs", {0x08, 0x0E}},
    {"Tab", {0x09, 0x0F}},
    {"Esc", {0x1B, 0x01}},
    {"lt", {'<', 0x33}},
    {"Home", {0x00, 0x47}},
    {"Up", {0x00, 0x48}},
    {"PgUp", {0x00, 0x49}},
    {"Left", {0x00, 0x4B}},
    {"Right", {0x00, 0x4D}},
    {"End", {0x00, 0x4F}},
    {"Down", {0x00, 0x50}},
    {"PgDn", {0x00, 0x51}},
    {"Ins", {0x00, 0x52}},
    {"Del", {0x00, 0x53}},
    {"C-End", {0x00, 0x75}},
    {"C-Home", {0x00, 0x77}},
}};
static_assert(kNamedKeys.size() == 17);

// F1-F10 and their Shift, Ctrl and Alt forms: a prefix and the scan code of the family's F1.
struct FunctionFamily {
  const char* prefix;
  uint8_t firstScan;
};
// The ten codes of each family do not overlap those of another, so a scan code belongs to at most
// one of them.
constexpr std::array<FunctionFamily, 4> kFunctionFamilies = {{
    {"F", 0x3B},
    {"S-F", 0x54},
    {"C-F", 0x5E},
    {"A-F", 0x68},
}};
static_assert(kFunctionFamilies.size() == 4);

// Takes exactly two digits in either case; a shorter or longer text gives nullopt, which KeyOfName
// relies on to refuse malformed codes.
std::optional<uint8_t> HexByte(std::string_view digits) {
  if (digits.size() != 2) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return static_cast<uint8_t>(value);
}

std::string Hex(uint8_t value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

// Ctrl with a letter keeps the scan code of the letter's own key, so one lookup serves both.
uint8_t LetterScan(char letter) {
  return ScanCodeOfCharacter(static_cast<uint8_t>(letter));
}

// Names are case-sensitive. A name that fits none of the forms, an empty one included, gives
// nullopt.
std::optional<KeyStroke> KeyOfName(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (name == named.name) return named.key;
  }
  for (const FunctionFamily& family : kFunctionFamilies) {
    std::string_view prefix = family.prefix;
    if (!name.starts_with(prefix)) continue;
    std::string_view number = name.substr(prefix.size());
    for (int n = 1; n <= 10; ++n) {
      // Comparing with the written number refuses forms such as F01, F11 or a bare F.
      if (number == std::to_string(n)) {
        // For C-F3 this is 5Eh + 3 - 1 = 60h.
        return KeyStroke{0x00, static_cast<uint8_t>(family.firstScan + n - 1)};
      }
    }
  }
  if (name.size() == 3 && name.starts_with("C-") && name[2] >= 'a' && name[2] <= 'z') {
    // The letters a to z give characters 1 to 26, so C-c is 03h.
    return KeyStroke{static_cast<uint8_t>(name[2] - 'a' + 1), LetterScan(name[2])};
  }
  if (name.starts_with("scan:")) {
    if (auto scan = HexByte(name.substr(5))) return KeyStroke{0x00, *scan};
  }
  if (name.starts_with("x:")) {
    // Two lengths are valid: x:41 has a character and scan code 0, x:41:1E has both.
    auto character = HexByte(name.substr(2, 2));
    if (character && name.size() == 4) return KeyStroke{*character, 0x00};
    auto scan = name.size() == 7 && name[4] == ':' ? HexByte(name.substr(5)) : std::nullopt;
    if (character && scan) return KeyStroke{*character, *scan};
  }
  return std::nullopt;
}

std::optional<std::string> NameOfKey(KeyStroke key) {
  for (const NamedKey& named : kNamedKeys) {
    if (key == named.key) return std::string(named.name);
  }
  // Function keys carry character 0, so any other character outside the table has no name.
  if (key.character != 0) return std::nullopt;
  for (const FunctionFamily& family : kFunctionFamilies) {
    if (key.scan >= family.firstScan && key.scan < family.firstScan + 10) {
      return family.prefix + std::to_string(key.scan - family.firstScan + 1);
    }
  }
  return std::nullopt;
}

// A UTF-8 sequence in the script: the character's byte in the PC set, typed without a scan
// code as Alt and the numeric keypad would type it.
std::optional<KeyStroke> Utf8Key(std::string_view notation, size_t& at) {
  auto lead = static_cast<uint8_t>(notation[at]);
  // A continuation byte, 80h to BFh, cannot start a sequence and gets length 0.
  int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || at + length > notation.size()) return std::nullopt;
  // Strips the length marks from the lead byte. For C3h A9h this leaves 3, and the loop makes it 3
  // * 64 + 29h = E9h.
  char32_t c = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    auto next = static_cast<uint8_t>(notation[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  auto code = Cp437FromUnicode(c);
  if (!code) return std::nullopt;
  // Moves on only after success and past the whole sequence, so ParseKeys does not advance itself.
  at += length;
  return KeyStroke{*code, 0x00};
}

}  // namespace

std::optional<std::vector<KeyStroke>> ParseKeys(std::string_view notation) {
  std::vector<KeyStroke> keys;
  size_t at = 0;
  while (at < notation.size()) {
    auto c = static_cast<uint8_t>(notation[at]);
    if (c == '<') {
      // An opening bracket always starts a name, so the character itself has to be written as
      // <lt>.
      size_t close = notation.find('>', at + 1);
      if (close == std::string_view::npos) return std::nullopt;
      auto key = KeyOfName(notation.substr(at + 1, close - at - 1));
      if (!key) return std::nullopt;
      keys.push_back(*key);
      at = close + 1;
    } else if (c >= 0x20 && c < 0x7F) {
      keys.push_back({c, ScanCodeOfCharacter(c)});
      ++at;
    } else if (c >= 0x80) {
      auto key = Utf8Key(notation, at);
      if (!key) return std::nullopt;
      keys.push_back(*key);
    } else {
      // A control character written raw stands for the key that types it on its own.
      auto named = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                [c](const NamedKey& n) { return n.key.character == c; });
      // A raw 09h becomes Tab, but a line feed matches no named key and fails the script.
      if (named == kNamedKeys.end()) return std::nullopt;
      keys.push_back(named->key);
      ++at;
    }
  }
  return keys;
}

std::string FormatKeys(const std::vector<KeyStroke>& keys) {
  std::string notation;
  for (KeyStroke key : keys) {
    uint8_t c = key.character;
    // Names come before plain characters, or '<' would be written bare and read back as the start
    // of a name.
    if (auto name = NameOfKey(key)) {
      notation += '<' + *name + '>';
    } else if (c >= 0x20 && c < 0x7F && key.scan == ScanCodeOfCharacter(c)) {
      // Only with the scan code ParseKeys would supply; with any other, the key needs a form that
      // spells out its codes.
      notation += static_cast<char>(c);
    } else if (c >= 0x01 && c <= 0x1A && key.scan == LetterScan(static_cast<char>('a' + c - 1))) {
      // The scan code tells keys with the same character apart: 08h from the H key is <C-h>, while
      // Backspace was already named <Bs>.
      notation += "<C-";
      notation += static_cast<char>('a' + c - 1);
      notation += '>';
    } else if (c == 0) {
      notation += "<scan:" + Hex(key.scan) + '>';
    } else if (key.scan == 0) {
      // Covers characters from Utf8Key too: they come back as a code such as <x:82>, not as the
      // UTF-8 text.
      notation += "<x:" + Hex(c) + '>';
    } else {
      notation += "<x:" + Hex(c) + ':' + Hex(key.scan) + '>';
    }
  }
  return notation;
}

}  // namespace vardex
