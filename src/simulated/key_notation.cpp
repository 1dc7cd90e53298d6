// Key scripts to keystrokes and back. Plain characters carry the scan code of the US PC
// keyboard key that types them; the names below cover every key the viewer tells apart.
#include "simulated/key_notation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "pc/cp437.h"
#include "pc/pc_keys.h"

namespace vardex {
namespace {

// Translates key scripts into keystrokes and keystrokes back into scripts. ParseKeys walks the
// text and hands bracketed names to KeyOfName and UTF-8 sequences to Utf8Key; FormatKeys asks
// NameOfKey first and falls back to plain, Ctrl-letter and hexadecimal forms. Both directions read
// the same two tables, so a key added there is understood and written alike. A spelling added to
// one direction only would break the round trip that the header promises.
struct NamedKey {
  const char* name;
  KeyStroke key;
};

// Keys named in brackets; the function-key families are added by pattern below.
constexpr std::array<NamedKey, 17> kNamedKeys = {{
    {"Enter", key::kEnter},
    {"Bs", key::kBackspace},
    {"Tab", key::kTab},
    {"Esc", key::kEsc},
    {"lt", CharacterKey('<')},
    {"Home", key::kHome},
    {"Up", key::kUp},
    {"PgUp", key::kPgUp},
    {"Left", key::kLeft},
    {"Right", key::kRight},
    {"End", key::kEnd},
    {"Down", key::kDown},
    {"PgDn", key::kPgDn},
    {"Ins", key::kIns},
    {"Del", key::kDel},
    {"C-End", key::kCtrlEnd},
    {"C-Home", key::kCtrlHome},
}};
// A new key needs the 17 raised here and in the declaration. An entry left without an initialiser
// would have a null name, which the comparison in KeyOfName cannot take.
static_assert(kNamedKeys.size() == 17);

// The prefix that names F1-F10 of each family.
struct FamilyName {
  const char* prefix;
  FunctionFamily family;
};
constexpr std::array<FamilyName, 4> kFamilyNames = {{
    {"F", FunctionFamily::Plain},
    {"S-F", FunctionFamily::Shift},
    {"C-F", FunctionFamily::Ctrl},
    {"A-F", FunctionFamily::Alt},
}};
// Each family with a first scan code needs a prefix here, or its keys would be written as scan
// codes.
static_assert(kFamilyNames.size() == kFunctionFamilyFirstScan.size());

// Exactly two hexadecimal digits.
std::optional<uint8_t> HexByte(std::string_view digits) {
  uint8_t value = 0;
  const char* end = digits.data() + digits.size();
  // from_chars takes any number of digits, so the length is checked apart: "5" and "1F0" are
  // refused.
  if (digits.size() != 2) return std::nullopt;
  const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
  // For "1G" the conversion succeeds with 1 but stops before the G; comparing stop with end
  // refuses it.
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

std::string Hex(uint8_t value) {
  // Two digits and the terminating zero.
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

uint8_t LetterScan(char letter) {
  return ScanCodeOfCharacter(static_cast<uint8_t>(letter));
}

std::optional<KeyStroke> KeyOfName(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (name == named.name) return named.key;
  }
  for (const FamilyName& family : kFamilyNames) {
    std::string_view prefix = family.prefix;
    if (!name.starts_with(prefix)) continue;
    std::string_view number = name.substr(prefix.size());
    for (int n = 1; n <= kFunctionKeysPerFamily; ++n) {
      // Comparing with the decimal text of n, rather than converting the number, refuses "F0",
      // "F01" and "F1x".
      if (number == std::to_string(n)) return FunctionKey(family.family, n);
    }
  }
  if (name.size() == 3 && name.starts_with("C-") && name[2] >= 'a' && name[2] <= 'z') {
    // Ctrl with a letter gives 1 to 26 and keeps the letter's scan code: "C-c" is character 3 with
    // the scan code of C.
    return KeyStroke{static_cast<uint8_t>(name[2] - 'a' + 1), LetterScan(name[2])};
  }
  if (name.starts_with("scan:")) {
    if (auto scan = HexByte(name.substr(5))) return KeyStroke{character::kNone, *scan};
  }
  // Two lengths are valid: "x:41" is character 41h with scan code 0, and "x:41:1E" adds scan code
  // 1Eh.
  if (name.starts_with("x:")) {
    auto character = HexByte(name.substr(2, 2));
    if (character && name.size() == 4) return KeyStroke{*character, 0};
    auto scan = name.size() == 7 && name[4] == ':' ? HexByte(name.substr(5)) : std::nullopt;
    if (character && scan) return KeyStroke{*character, *scan};
  }
  return std::nullopt;
}

std::optional<std::string> NameOfKey(KeyStroke key) {
  for (const NamedKey& named : kNamedKeys) {
    if (key == named.key) return std::string(named.name);
  }
  // Function keys carry no character. Without this test a character key whose scan code fell in a
  // family's range would be named as a function key.
  if (key.character != character::kNone) return std::nullopt;
  for (const FamilyName& family : kFamilyNames) {
    const uint8_t first = kFunctionFamilyFirstScan[static_cast<int>(family.family)];
    if (key.scan >= first && key.scan < first + kFunctionKeysPerFamily) {
      // The first scan code of a family is number 1, so the offset from it is raised by one.
      return family.prefix + std::to_string(key.scan - first + 1);
    }
  }
  return std::nullopt;
}

// A UTF-8 sequence in the script: the character's byte in the PC set, typed without a scan
// code as Alt and the numeric keypad would type it.
std::optional<KeyStroke> Utf8Key(std::string_view notation, size_t& at) {
  auto lead = static_cast<uint8_t>(notation[at]);
  // The lead byte tells the length; 80h to BFh can only continue a sequence, so it gives 0 and is
  // refused.
  int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || at + length > notation.size()) return std::nullopt;
  // The mask keeps the lead byte's payload bits: 1Fh, 0Fh or 07h for two, three or four bytes. For
  // C3h A9h that leaves 3, and the loop makes (3 << 6) | 29h = E9h, the letter é.
  char32_t c = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    auto next = static_cast<uint8_t>(notation[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  auto code = Cp437FromUnicode(c);
  if (!code) return std::nullopt;
  // The caller's position moves only on success.
  at += length;
  return KeyStroke{*code, 0};
}

}  // namespace

// One bad element makes the whole script nullopt; the keys read before it are not returned.
std::optional<std::vector<KeyStroke>> ParseKeys(std::string_view notation) {
  std::vector<KeyStroke> keys;
  size_t at = 0;
  while (at < notation.size()) {
    auto c = static_cast<uint8_t>(notation[at]);
    // An opening bracket always begins a name, so the character itself has to be written <lt>. A
    // closing bracket outside a name is a plain character.
    if (c == '<') {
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
      // Utf8Key moves at past the sequence itself.
      auto key = Utf8Key(notation, at);
      if (!key) return std::nullopt;
      keys.push_back(*key);
    } else {
      // A control character written raw stands for the key that types it on its own.
      auto named = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                [c](const NamedKey& n) { return n.key.character == c; });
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
    // Names come first because '<' is also a printable character: written plain, it would be read
    // back as the start of a name.
    if (auto name = NameOfKey(key)) {
      notation += '<' + *name + '>';
    } else if (c >= 0x20 && c < 0x7F && key.scan == ScanCodeOfCharacter(c)) {
      notation += static_cast<char>(c);
    } else if (c >= 0x01 && c <= 0x1A && key.scan == LetterScan(static_cast<char>('a' + c - 1))) {
      // The scan code was compared as well, since ParseKeys restores the letter's own; a control
      // character with another scan code takes a hexadecimal form.
      notation += "<C-";
      notation += static_cast<char>('a' + c - 1);
      notation += '>';
    } else if (c == 0) {
      notation += "<scan:" + Hex(key.scan) + '>';
    } else if (key.scan == 0) {
      notation += "<x:" + Hex(c) + '>';
    } else {
      // The form for what is left: an A with scan code 10h instead of its own becomes <x:41:10>.
      notation += "<x:" + Hex(c) + ':' + Hex(key.scan) + '>';
    }
  }
  return notation;
}

}  // namespace vardex
