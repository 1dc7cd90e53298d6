// The terminal's keys as PC keystrokes. Scan codes are those of the IBM PC keyboard with the
// US layout, read through BIOS keyboard function 00h.
#include "terminal/keys/keys.h"

#include <array>
#include <charconv>
#include <iterator>
#include <optional>

#include "pc/cp437.h"
#include "pc/pc_keys.h"
#include "terminal/keys/escape_sequence.h"
#include "terminal/keys/sequence_keys.h"

namespace vardex {

namespace {

// terminfo numbers the function keys in families of ten: F1 from kf1, Shift from kf13, Ctrl
// from kf25 and Alt from kf49.
struct FunctionKeyBlock {
  int firstNumber;
  FunctionFamily family;
};
constexpr FunctionKeyBlock kFunctionKeyBlocks[] = {
    {1, FunctionFamily::Plain},
    {13, FunctionFamily::Shift},
    {25, FunctionFamily::Ctrl},
    {49, FunctionFamily::Alt},
};
static_assert(std::size(kFunctionKeyBlocks) == 4);

struct CapabilityEntry {
  std::string_view name;
  KeyStroke key;
};

constexpr CapabilityEntry kCapabilities[] = {
    {"khome", key::kHome},
    {"kcuu1", key::kUp},
    {"kpp", key::kPgUp},
    {"kcub1", key::kLeft},
    {"kcuf1", key::kRight},
    {"kend", key::kEnd},
    {"kcud1", key::kDown},
    {"knp", key::kPgDn},
    {"kich1", key::kIns},
    {"kdch1", key::kDel},
    {"kri", key::kUp},  // Shift-Up and Shift-Down, the scrolling keys: the plain keys on the PC
    {"kind", key::kDown},
    {"kcbt", key::kShiftTab},   // Shift-Tab: no character, the Tab key's scan code
    {"kcbt2", key::kShiftTab},  // linux's second, ESC [Z
    {"kbs", key::kBackspace},
    // vt220, xterm-mono, rxvt-unicode and gnome name ESC [1~ and ESC [4~ after the VT220's
    // Find and Select keys, which sit where the PC keyboard has Home and End.
    {"kfnd", key::kHome},
    {"kslt", key::kEnd},
};
static_assert(std::size(kCapabilities) == 17);

// The scan code of the key that Ctrl types a control character (00h-1Fh) with: the letter or
// sign 40h above it, but for the keys that send one of their own.
uint8_t ControlScan(uint8_t control) {
  switch (control) {
    case character::kBackspace:
      return scan::kBackspace;
    case character::kTab:
      return scan::kTab;
    case character::kEnter:
      return scan::kEnter;
    case character::kEsc:
      return scan::kEsc;
    default:
      return ScanCodeOfCharacter(control | 0x40);
  }
}

// The number of a function key capability (kf1 is 1), nullopt for any other name.
std::optional<int> FunctionKeyNumber(std::string_view name) {
  if (!name.starts_with("kf") || name.size() < 3) return std::nullopt;
  int number = 0;
  const char* end = name.data() + name.size();
  const auto [at, error] = std::from_chars(name.data() + 2, end, number);
  if (error != std::errc{} || at != end || name[2] == '0') return std::nullopt;
  return number;
}

// The keypad's keys by their names, and the letter the keypad sends them with in application
// mode: the grammar's keypad gives them their keys, so that a key is the same whether the
// description names it or not.
struct KeypadName {
  std::string_view name;
  char letter;
};
constexpr KeypadName kKeypadNames[] = {
    {"ka1", 'w'},   {"ka2", 'x'},   {"ka3", 'y'},   {"kb1", 't'},   {"kb2", 'u'},   {"kb3", 'v'},
    {"kc1", 'q'},   {"kc2", 'r'},   {"kc3", 's'},   {"kent", 'M'},  {"kp1", 'q'},   {"kp2", 'r'},
    {"kp3", 's'},   {"kp4", 't'},   {"kp5", 'u'},   {"kp6", 'v'},   {"kp7", 'w'},   {"kp8", 'x'},
    {"kp9", 'y'},   {"kpZRO", 'p'}, {"kpDOT", 'n'}, {"kpADD", 'k'}, {"kpSUB", 'm'}, {"kpMUL", 'j'},
    {"kpDIV", 'o'}, {"kpCMA", 'l'},
};
static_assert(std::size(kKeypadNames) == 26);

// The grey keys by the names that descriptions give them with modifiers (kUP is Shift-Up,
// kUP5 Ctrl-Up: the digit is xterm's modifier number), and how xterm sends them: the final
// letter of CSI 1 ; m A, or the number of CSI n ; m ~.
struct ModifiedName {
  std::string_view family;
  char letter;  // 0 for the forms with ~
  std::string_view number;
};
constexpr ModifiedName kModifiedNames[] = {
    {"UP", 'A', {}},  {"DN", 'B', {}},  {"RIT", 'C', {}}, {"LFT", 'D', {}},
    {"HOM", 'H', {}}, {"END", 'F', {}}, {"BEG", 'E', {}}, {"FND", 0, "1"},
    {"IC", 0, "2"},   {"DC", 0, "3"},   {"PRV", 0, "5"},  {"NXT", 0, "6"},
};
static_assert(std::size(kModifiedNames) == 12);

// The key a modified name stands for, as the grammar reads xterm's form of it; nullopt for a
// name of no such key.
std::optional<KeyStroke> ModifiedNameKey(std::string_view name) {
  if (!name.starts_with('k')) return std::nullopt;
  name.remove_prefix(1);
  for (const ModifiedName& key : kModifiedNames) {
    if (!name.starts_with(key.family)) continue;
    const std::string_view modifier = name.substr(key.family.size());
    // Without a digit, Shift: kUP and kDN, as the standard kLFT and kHOM.
    if (modifier.size() > 1 || (modifier.size() == 1 && (modifier[0] < '2' || modifier[0] > '8')))
      return std::nullopt;
    const std::string parameters = std::string(key.letter != 0 ? "1" : key.number) + ";" +
                                   (modifier.empty() ? std::string("2") : std::string(modifier));
    EscapeSequence sequence;
    sequence.introducer = '[';
    sequence.parameters = parameters;
    sequence.final = key.letter != 0 ? key.letter : '~';
    return PcKeyForSequence(sequence).value_or(KeyStroke{});
  }
  return std::nullopt;
}

}  // namespace

KeyStroke PcKeyFor(char32_t typed) {
  // Ctrl-@ is the PC's 0300h, a key without a character.
  if (typed == 0x00) return {character::kNone, scan::kTwo};
  if (typed < 0x20) {
    const auto control = static_cast<uint8_t>(typed);
    return {control, ControlScan(control)};
  }
  if (typed < 0x7F) {
    return {static_cast<uint8_t>(typed), ScanCodeOfCharacter(static_cast<uint8_t>(typed))};
  }
  // Terminals send DEL for the Backspace key.
  if (typed == 0x7F) return key::kBackspace;
  const std::optional<uint8_t> code = Cp437FromUnicode(typed);
  if (!code) return {};
  return {*code, scan::kRightOfL};
}

KeyStroke PcAltKeyFor(char32_t typed) {
  return {character::kNone, PcKeyFor(typed).scan};
}

KeyStroke PcKeyWithAlt(KeyStroke key) {
  if (key.character != character::kNone) return {character::kNone, key.scan};
  const uint8_t plain = kFunctionFamilyFirstScan[static_cast<int>(FunctionFamily::Plain)];
  const uint8_t alt = kFunctionFamilyFirstScan[static_cast<int>(FunctionFamily::Alt)];
  if (key.scan >= plain && key.scan < plain + kFunctionKeysPerFamily) {
    return {character::kNone, static_cast<uint8_t>(key.scan - plain + alt)};
  }
  if (key.scan >= alt && key.scan < alt + kFunctionKeysPerFamily) return key;
  return {};
}

KeyStroke PcKeyForCapability(std::string_view name) {
  if (const std::optional<int> number = FunctionKeyNumber(name)) {
    for (const FunctionKeyBlock& block : kFunctionKeyBlocks) {
      const int offset = *number - block.firstNumber;
      if (offset >= 0 && offset < kFunctionKeysPerFamily)
        return FunctionKey(block.family, offset + 1);
    }
    return {};
  }
  if (name == "kspd") return PcKeyFor(character::kCtrlZ);  // linux names Ctrl-Z the suspend key
  for (const CapabilityEntry& entry : kCapabilities) {
    if (entry.name == name) return entry.key;
  }
  for (const KeypadName& keypad : kKeypadNames) {
    if (keypad.name != name) continue;
    EscapeSequence sequence;
    sequence.introducer = 'O';
    sequence.final = keypad.letter;
    return PcKeyForSequence(sequence).value_or(KeyStroke{});
  }
  return ModifiedNameKey(name).value_or(KeyStroke{});
}

}  // namespace vardex
