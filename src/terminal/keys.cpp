// The terminal's keys as PC keystrokes. Scan codes are those of the IBM PC keyboard with the
// US layout, read through BIOS keyboard function 00h.
#include "terminal/keys.h"

#include <array>
#include <charconv>
#include <iterator>
#include <optional>

#include "pc/cp437.h"
#include "pc/pc_keys.h"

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
    {"ka1", key::kHome},  // keypad keys of terminals in application mode
    {"ka3", key::kPgUp},
    {"kb2", key::kCentre},
    {"kc1", key::kEnd},
    {"kc3", key::kPgDn},
    {"kent", key::kEnter},
    {"kHOM", key::kHome},  // Shift with a grey cursor key: the plain key on the PC
    {"kri", key::kUp},
    {"kPRV", key::kPgUp},
    {"kLFT", key::kLeft},
    {"kRIT", key::kRight},
    {"kEND", key::kEnd},
    {"kind", key::kDown},
    {"kNXT", key::kPgDn},
    {"kcbt", key::kShiftTab},  // Shift-Tab: no character, the Tab key's scan code
    {"kbs", key::kBackspace},
    // vt220, xterm-mono, rxvt-unicode and gnome name ESC [1~ and ESC [4~ after the VT220's
    // Find and Select keys, which sit where the PC keyboard has Home and End.
    {"kfnd", key::kHome},
    {"kslt", key::kEnd},
    // Ctrl-Home and Ctrl-End exist only as extended capabilities.
    {"kHOM5", key::kCtrlHome},
    {"kEND5", key::kCtrlEnd},
};
static_assert(std::size(kCapabilities) == 30);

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

// The ends of xterm's F1-F10 sequences: ESC O P or, with a modifier m, ESC [ 1 ; m P for F1;
// ESC [ 15 ~ or ESC [ 15 ; m ~ for F5.
constexpr const char* kFunctionKeyEnds[] = {"P", "Q", "R", "S", "15", "17", "18", "19", "20", "21"};
static_assert(std::size(kFunctionKeyEnds) == kFunctionKeysPerFamily);

// xterm's modifier numbers and their function-key families.
struct FunctionKeyModifier {
  char number;
  FunctionFamily family;
};
constexpr FunctionKeyModifier kFunctionKeyModifiers[] = {
    {'2', FunctionFamily::Shift},
    {'3', FunctionFamily::Alt},
    {'5', FunctionFamily::Ctrl},
};
static_assert(std::size(kFunctionKeyModifiers) == 3);

struct FixedSequence {
  const char* sequence;
  KeyStroke key;
};
constexpr FixedSequence kFixedSequences[] = {
    // Home and End as tmux and the Linux console, xterm, xterm in application mode and rxvt
    // send them.
    {"\033[1~", key::kHome},
    {"\033[4~", key::kEnd},
    {"\033[H", key::kHome},
    {"\033[F", key::kEnd},
    {"\033OH", key::kHome},
    {"\033OF", key::kEnd},
    {"\033[7~", key::kHome},
    {"\033[8~", key::kEnd},
    {"\033[5~", key::kPgUp},
    {"\033[6~", key::kPgDn},
    {"\033[2~", key::kIns},
    {"\033[3~", key::kDel},
    // The cursor keys in normal and in application mode.
    {"\033[A", key::kUp},
    {"\033[B", key::kDown},
    {"\033[C", key::kRight},
    {"\033[D", key::kLeft},
    {"\033OA", key::kUp},
    {"\033OB", key::kDown},
    {"\033OC", key::kRight},
    {"\033OD", key::kLeft},
    // rxvt's F1-F4.
    {"\033[11~", FunctionKey(FunctionFamily::Plain, 1)},
    {"\033[12~", FunctionKey(FunctionFamily::Plain, 2)},
    {"\033[13~", FunctionKey(FunctionFamily::Plain, 3)},
    {"\033[14~", FunctionKey(FunctionFamily::Plain, 4)},
    {"\033OM", key::kEnter},        // the keypad's Enter in application mode
    {"\033[Z", key::kShiftTab},     // Shift-Tab
    {"\033[1;5H", key::kCtrlHome},  // Ctrl-Home
    {"\033[1;5F", key::kCtrlEnd},   // Ctrl-End
};
static_assert(std::size(kFixedSequences) == 28);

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
  return {};
}

std::vector<KeySequence> CommonKeySequences() {
  std::vector<KeySequence> sequences;
  for (const FixedSequence& fixed : kFixedSequences)
    sequences.push_back({fixed.sequence, fixed.key});
  for (int number = 1; number <= kFunctionKeysPerFamily; ++number) {
    const std::string end = kFunctionKeyEnds[number - 1];
    const bool letter = number <= 4;
    sequences.push_back(
        {letter ? "\033O" + end : "\033[" + end + "~", FunctionKey(FunctionFamily::Plain, number)});
    for (const FunctionKeyModifier& modifier : kFunctionKeyModifiers) {
      const std::string withModifier = std::string(";") + modifier.number;
      sequences.push_back(
          {letter ? "\033[1" + withModifier + end : "\033[" + end + withModifier + "~",
           FunctionKey(modifier.family, number)});
    }
  }
  return sequences;
}

}  // namespace vardex
