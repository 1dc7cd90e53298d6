// The terminal's keys as PC keystrokes. Scan codes are those of the IBM PC keyboard with the
// US layout, read through BIOS keyboard function 00h.
#include "terminal/keys.h"

#include <array>
#include <charconv>
#include <iterator>
#include <optional>

#include "platform/cp437.h"
#include "platform/pc_keyboard.h"

namespace vardex {

namespace {

// Function keys come in blocks of ten, numbered as terminfo numbers them (kf1, kf13, ...).
struct FunctionKeyBlock {
  int firstNumber;
  uint8_t firstScan;
};

// terminfo numbers the shifted keys from kf13, Ctrl from kf25 and Alt from kf49.
constexpr FunctionKeyBlock kFunctionKeyBlocks[] = {
    {1, 0x3B},
    {13, 0x54},
    {25, 0x5E},
    {49, 0x68},
};
static_assert(std::size(kFunctionKeyBlocks) == 4);

struct CapabilityEntry {
  std::string_view name;
  KeyStroke key;
};

constexpr CapabilityEntry kCapabilities[] = {
    {"khome", {0x00, 0x47}},
    {"kcuu1", {0x00, 0x48}},
    {"kpp", {0x00, 0x49}},
    {"kcub1", {0x00, 0x4B}},
    {"kcuf1", {0x00, 0x4D}},
    {"kend", {0x00, 0x4F}},
    {"kcud1", {0x00, 0x50}},
    {"knp", {0x00, 0x51}},
    {"kich1", {0x00, 0x52}},
    {"kdch1", {0x00, 0x53}},
    {"ka1", {0x00, 0x47}},  // keypad keys of terminals in application mode
    {"ka3", {0x00, 0x49}},
    {"kb2", {0x00, 0x4C}},
    {"kc1", {0x00, 0x4F}},
    {"kc3", {0x00, 0x51}},
    {"kent", {0x0D, 0x1C}},
    {"kHOM", {0x00, 0x47}},  // Shift with a grey cursor key: the plain key on the PC
    {"kri", {0x00, 0x48}},
    {"kPRV", {0x00, 0x49}},
    {"kLFT", {0x00, 0x4B}},
    {"kRIT", {0x00, 0x4D}},
    {"kEND", {0x00, 0x4F}},
    {"kind", {0x00, 0x50}},
    {"kNXT", {0x00, 0x51}},
    {"kcbt", {0x00, 0x0F}},  // Shift-Tab: no character, the Tab key's scan code
    {"kbs", {0x08, 0x0E}},
    // vt220, xterm-mono, rxvt-unicode and gnome name ESC [1~ and ESC [4~ after the VT220's
    // Find and Select keys, which sit where the PC keyboard has Home and End.
    {"kfnd", {0x00, 0x47}},
    {"kslt", {0x00, 0x4F}},
    {"kspd", {0x1A, 0x2C}},  // linux names Ctrl-Z the suspend key
    // Ctrl-Home and Ctrl-End exist only as extended capabilities.
    {"kHOM5", {0x00, 0x77}},
    {"kEND5", {0x00, 0x75}},
};
static_assert(std::size(kCapabilities) == 31);

// Control characters 00h-1Fh: Ctrl with the key whose scan code is given.
constexpr std::array<uint8_t, 32> kControlScans = {
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // 00 Ctrl-@ (the 2 key), Ctrl-A..G
    0x0E, 0x0F, 0x24, 0x25, 0x26, 0x1C, 0x31, 0x18,  // 08 Backspace, Tab, Ctrl-J..L, Enter, N, O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // 10 Ctrl-P..W
    0x2D, 0x15, 0x2C, 0x01, 0x2B, 0x1B, 0x07, 0x0C,  // 18 Ctrl-X..Z, Esc, Ctrl-\ ] ^ _
};
static_assert(kControlScans.size() == 0x20);

// A national letter sits on one of the keys the US layout gives to punctuation, which one
// depends on the layout; all of them report the key right of L.
constexpr uint8_t kNationalKeyScan = 0x27;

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
static_assert(std::size(kFunctionKeyEnds) == 10);

// xterm's modifier numbers, with the scan code of their F1 (Shift 54h, Alt 68h, Ctrl 5Eh).
struct FunctionKeyModifier {
  char number;
  uint8_t firstScan;
};
constexpr FunctionKeyModifier kFunctionKeyModifiers[] = {
    {'2', 0x54},
    {'3', 0x68},
    {'5', 0x5E},
};
static_assert(std::size(kFunctionKeyModifiers) == 3);

constexpr KeyStroke kHome = {0x00, 0x47};
constexpr KeyStroke kUp = {0x00, 0x48};
constexpr KeyStroke kPgUp = {0x00, 0x49};
constexpr KeyStroke kLeft = {0x00, 0x4B};
constexpr KeyStroke kRight = {0x00, 0x4D};
constexpr KeyStroke kEnd = {0x00, 0x4F};
constexpr KeyStroke kDown = {0x00, 0x50};
constexpr KeyStroke kPgDn = {0x00, 0x51};
constexpr KeyStroke kIns = {0x00, 0x52};
constexpr KeyStroke kDel = {0x00, 0x53};

struct FixedSequence {
  const char* sequence;
  KeyStroke key;
};
constexpr FixedSequence kFixedSequences[] = {
    // Home and End as tmux and the Linux console, xterm, xterm in application mode and rxvt
    // send them.
    {"\033[1~", kHome},
    {"\033[4~", kEnd},
    {"\033[H", kHome},
    {"\033[F", kEnd},
    {"\033OH", kHome},
    {"\033OF", kEnd},
    {"\033[7~", kHome},
    {"\033[8~", kEnd},
    {"\033[5~", kPgUp},
    {"\033[6~", kPgDn},
    {"\033[2~", kIns},
    {"\033[3~", kDel},
    // The cursor keys in normal and in application mode.
    {"\033[A", kUp},
    {"\033[B", kDown},
    {"\033[C", kRight},
    {"\033[D", kLeft},
    {"\033OA", kUp},
    {"\033OB", kDown},
    {"\033OC", kRight},
    {"\033OD", kLeft},
    // rxvt's F1-F4.
    {"\033[11~", {0x00, 0x3B}},
    {"\033[12~", {0x00, 0x3C}},
    {"\033[13~", {0x00, 0x3D}},
    {"\033[14~", {0x00, 0x3E}},
    {"\033OM", {0x0D, 0x1C}},     // the keypad's Enter in application mode
    {"\033[Z", {0x00, 0x0F}},     // Shift-Tab
    {"\033[1;5H", {0x00, 0x77}},  // Ctrl-Home
    {"\033[1;5F", {0x00, 0x75}},  // Ctrl-End
};
static_assert(std::size(kFixedSequences) == 28);

}  // namespace

KeyStroke PcKeyFor(char32_t character) {
  // Ctrl-@ is the PC's 0300h, a key without a character.
  if (character == 0x00) return {0x00, kControlScans[0]};
  if (character < 0x20) return {static_cast<uint8_t>(character), kControlScans[character]};
  if (character < 0x7F) {
    return {static_cast<uint8_t>(character), ScanCodeOfCharacter(static_cast<uint8_t>(character))};
  }
  // Terminals send DEL for the Backspace key.
  if (character == 0x7F) return {0x08, 0x0E};
  const std::optional<uint8_t> code = Cp437FromUnicode(character);
  if (!code) return {};
  return {*code, kNationalKeyScan};
}

KeyStroke PcAltKeyFor(char32_t character) {
  return {0x00, PcKeyFor(character).scan};
}

KeyStroke PcKeyForCapability(std::string_view name) {
  if (const std::optional<int> number = FunctionKeyNumber(name)) {
    for (const FunctionKeyBlock& block : kFunctionKeyBlocks) {
      if (*number >= block.firstNumber && *number < block.firstNumber + 10) {
        return {0x00, static_cast<uint8_t>(block.firstScan + (*number - block.firstNumber))};
      }
    }
    return {};
  }
  for (const CapabilityEntry& entry : kCapabilities) {
    if (entry.name == name) return entry.key;
  }
  return {};
}

std::vector<KeySequence> CommonKeySequences() {
  std::vector<KeySequence> sequences;
  for (const FixedSequence& fixed : kFixedSequences)
    sequences.push_back({fixed.sequence, fixed.key});
  for (uint8_t key = 0; key < 10; ++key) {
    const std::string end = kFunctionKeyEnds[key];
    const bool letter = key < 4;
    sequences.push_back(
        {letter ? "\033O" + end : "\033[" + end + "~", {0x00, static_cast<uint8_t>(0x3B + key)}});
    for (const FunctionKeyModifier& modifier : kFunctionKeyModifiers) {
      const std::string withModifier = std::string(";") + modifier.number;
      sequences.push_back(
          {letter ? "\033[1" + withModifier + end : "\033[" + end + withModifier + "~",
           {0x00, static_cast<uint8_t>(modifier.firstScan + key)}});
    }
  }
  return sequences;
}

}  // namespace vardex
