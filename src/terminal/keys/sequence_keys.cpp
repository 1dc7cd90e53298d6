// The keys of sequences by their form. Modified grey and function keys follow what
// xterm-256color's description gives them: Shift with a grey key is the plain key (kri, kind,
// kLFT, ...), Ctrl-Home and Ctrl-End are the PC's, Shift-, Ctrl- and Alt-F1..F10 are the PC's,
// and every other modified grey key, F11, F12 and every combination of two modifiers or more is
// a key the PC has not (kUP5, kf37, kf61, ...). Extended keys name a character and its
// modifiers; those follow the PC's BIOS, where Alt outweighs Ctrl and Ctrl outweighs Shift.
#include "terminal/keys/sequence_keys.h"

#include <array>
#include <string_view>

#include "pc/pc_keys.h"
#include "terminal/keys/keys.h"

namespace vardex {

namespace {

// The numbers of a sequence's parameters: fields separated by ';', of each its first ':' part.
struct Parameters {
  char marker = 0;                                  // a private marker before them: < = > ?
  std::array<std::optional<unsigned>, 3> values{};  // the first three; an empty field is absent
  size_t count = 0;                                 // how many fields there are
  bool numeric = true;  // nothing but digits, ';' and ':' after the marker
};

constexpr unsigned kLargestNumber = 1000000;

Parameters ParametersOf(std::string_view text) {
  Parameters parameters;
  if (!text.empty() && text[0] >= '<' && text[0] <= '?') {
    parameters.marker = text[0];
    text.remove_prefix(1);
  }
  if (text.empty()) return parameters;
  parameters.count = 1;
  bool subParameter = false;
  for (const char byte : text) {
    if (byte == ';') {
      ++parameters.count;
      subParameter = false;
    } else if (byte == ':') {
      subParameter = true;
    } else if (byte >= '0' && byte <= '9') {
      if (subParameter || parameters.count > parameters.values.size()) continue;
      std::optional<unsigned>& value = parameters.values[parameters.count - 1];
      const unsigned digit = static_cast<unsigned>(byte - '0');
      value = std::min(value.value_or(0) * 10 + digit, kLargestNumber);
    } else {
      parameters.numeric = false;
    }
  }
  return parameters;
}

// The modifiers held with a key.
struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  bool other = false;  // Meta, Super or Hyper, which the PC keyboard has not
};

// A modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4 and Meta 8, to which extended keys add
// Hyper 16, Meta 32 and the lock states, Caps Lock 64 and Num Lock 128, which are no keys held.
std::optional<Modifiers> ModifiersOf(std::optional<unsigned> parameter) {
  const unsigned value = parameter.value_or(1);
  if (value == 0 || value > 256) return std::nullopt;
  const unsigned held = (value - 1) & ~(64U | 128U);
  return Modifiers{(held & 1) != 0, (held & 2) != 0, (held & 4) != 0, (held & ~7U) != 0};
}

// A grey or function key with what it gives alone and with each single modifier.
struct ModifiedKey {
  KeyStroke plain;
  KeyStroke shift;
  KeyStroke ctrl;
  KeyStroke alt;
};

constexpr ModifiedKey Grey(KeyStroke plain, KeyStroke ctrl = {}) {
  return {plain, plain, ctrl, {}};
}
constexpr ModifiedKey kUp = Grey(key::kUp);
constexpr ModifiedKey kDown = Grey(key::kDown);
constexpr ModifiedKey kRight = Grey(key::kRight);
constexpr ModifiedKey kLeft = Grey(key::kLeft);
constexpr ModifiedKey kHome = Grey(key::kHome, key::kCtrlHome);
constexpr ModifiedKey kEnd = Grey(key::kEnd, key::kCtrlEnd);
constexpr ModifiedKey kPgUp = Grey(key::kPgUp);
constexpr ModifiedKey kPgDn = Grey(key::kPgDn);
constexpr ModifiedKey kCentre = Grey(key::kCentre);  // xterm's keypad 5 with NumLock off
// xterm-256color's kIC and kDC, Shift-Ins and Shift-Del, are keys the PC has not.
constexpr ModifiedKey kIns = {key::kIns, {}, {}, {}};
constexpr ModifiedKey kDel = {key::kDel, {}, {}, {}};
constexpr ModifiedKey kNoKey = {};

// F1-F10; F11 and F12 are kNoKey.
constexpr ModifiedKey Function(int number) {
  return {FunctionKey(FunctionFamily::Plain, number), FunctionKey(FunctionFamily::Shift, number),
          FunctionKey(FunctionFamily::Ctrl, number), FunctionKey(FunctionFamily::Alt, number)};
}

KeyStroke WithModifiers(const ModifiedKey& key, Modifiers modifiers) {
  if (modifiers.other) return {};
  switch (int{modifiers.shift} + int{modifiers.alt} + int{modifiers.ctrl}) {
    case 0:
      return key.plain;
    case 1:
      return modifiers.shift ? key.shift : modifiers.ctrl ? key.ctrl : key.alt;
    default:
      return {};
  }
}

// The keys that end in a letter: xterm's cursor keys, Home, End, the keypad's centre and F1-F4.
const ModifiedKey* KeyOfLetter(char final) {
  static constexpr ModifiedKey kF1 = Function(1), kF2 = Function(2), kF3 = Function(3),
                               kF4 = Function(4);
  switch (final) {
    case 'A':
      return &kUp;
    case 'B':
      return &kDown;
    case 'C':
      return &kRight;
    case 'D':
      return &kLeft;
    case 'H':
      return &kHome;
    case 'F':
      return &kEnd;
    case 'E':
      return &kCentre;
    case 'P':
      return &kF1;
    case 'Q':
      return &kF2;
    case 'R':
      return &kF3;
    case 'S':
      return &kF4;
    default:
      return nullptr;
  }
}

// The keys of CSI n ~, by n: the VT220's six keys, rxvt's Home and End, the function keys.
ModifiedKey KeyOfNumber(unsigned number) {
  switch (number) {
    case 1:  // Find, where the PC has Home
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:  // Select, where the PC has End
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    default:
      break;
  }
  // F1-F5 are 11-15, F6-F10 17-21, F11 and F12 23 and 24.
  if (number >= 11 && number <= 15) return Function(static_cast<int>(number) - 10);
  if (number >= 17 && number <= 21) return Function(static_cast<int>(number) - 11);
  return kNoKey;  // F11 and F12 (23 and 24) among them
}

bool IsLetter(unsigned code) {
  return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}

// A character key with modifiers, as an extended key names it.
KeyStroke KeyOfCodePoint(unsigned code, Modifiers modifiers) {
  const bool keyOfItsOwn = code == 0x09 || code == 0x0D || code == 0x1B || code == 0x7F;
  // Other control characters, and what is no character, are no keys.
  const bool noCharacter = code < 0x20 || (code >= 0x7F && code < 0xA0) || code > 0x10FFFF ||
                           (code >= 0xD800 && code < 0xE000);
  if (modifiers.other || (noCharacter && !keyOfItsOwn)) return {};
  const auto character = static_cast<char32_t>(code);
  // Alt with any key, as Esc before it gives it.
  if (modifiers.alt) return PcAltKeyFor(character);
  switch (code) {
    case 0x0D:  // the PC's Ctrl-Enter is LF with Enter's scan code
      return modifiers.ctrl ? KeyStroke{0x0A, scan::kEnter} : key::kEnter;
    case 0x09:
      return modifiers.ctrl ? KeyStroke{} : modifiers.shift ? key::kShiftTab : key::kTab;
    case 0x7F:  // Ctrl-Backspace is the PC's DEL
      return modifiers.ctrl ? KeyStroke{0x7F, scan::kBackspace} : key::kBackspace;
    case 0x1B:
      return key::kEsc;
    case ' ':  // the space bar gives the space with Shift and with Ctrl
      return PcKeyFor(character);
    default:
      break;
  }
  if (IsLetter(code)) {
    const auto letter = static_cast<uint8_t>(code);
    if (modifiers.ctrl) return {static_cast<uint8_t>(letter & 0x1F), ScanCodeOfCharacter(letter)};
    return PcKeyFor(modifiers.shift ? static_cast<char32_t>(letter & ~0x20) : character);
  }
  // Which character other keys give with Shift depends on the layout; with Ctrl, none.
  if (modifiers.shift || modifiers.ctrl) return {};
  return PcKeyFor(character);
}

// Mouse, focus and paste reports, which come without being keys.
bool IsReport(const EscapeSequence& sequence, const Parameters& parameters) {
  if (sequence.introducer != '[' || !sequence.intermediates.empty()) return false;
  const char final = sequence.final;
  // SGR's mouse reports; X10's, and urxvt's with three numbers.
  if (parameters.marker == '<') return final == 'M' || final == 'm';
  if (parameters.marker != 0 || !parameters.numeric) return false;
  if (final == 'M') return parameters.count == 0 || parameters.count == 3;
  // Focus in and out.
  if (final == 'I' || final == 'O') return parameters.count == 0;
  // The start and end of a paste.
  return final == '~' && parameters.count == 1 &&
         (parameters.values[0] == 200U || parameters.values[0] == 201U);
}

// A key that ends in a letter: no parameter, the modifier alone (xterm's older form, Konsole's
// SS3 form) or 1 and the modifier.
KeyStroke LetterKey(const ModifiedKey& key, const Parameters& parameters) {
  std::optional<Modifiers> modifiers;
  if (parameters.count <= 1) {
    modifiers = ModifiersOf(parameters.values[0]);
  } else if (parameters.count == 2 && parameters.values[0].value_or(1) == 1) {
    modifiers = ModifiersOf(parameters.values[1]);
  }
  return modifiers ? WithModifiers(key, *modifiers) : KeyStroke{};
}

// The keypad in application mode, SS3 with a letter: with NumLock off the PC's keypad is its
// cursor block, with the keypad's own scan codes, and its grey keys type their signs. The
// terminals' comma and equals sign, which the PC's keypad lacks, type theirs as the main keys do.
std::optional<KeyStroke> KeypadKey(char final) {
  switch (final) {
    case 'j':
      return KeyStroke{'*', scan::kKeypadStar};
    case 'k':
      return KeyStroke{'+', scan::kKeypadPlus};
    case 'l':
      return CharacterKey(',');
    case 'm':
      return KeyStroke{'-', scan::kKeypadMinus};
    case 'n':
      return key::kDel;
    case 'o':
      return CharacterKey('/');  // the enhanced keyboard's grey slash, as function 00h gives it
    case 'p':
      return key::kIns;
    case 'q':
      return key::kEnd;
    case 'r':
      return key::kDown;
    case 's':
      return key::kPgDn;
    case 't':
      return key::kLeft;
    case 'u':
      return key::kCentre;
    case 'v':
      return key::kRight;
    case 'w':
      return key::kHome;
    case 'x':
      return key::kUp;
    case 'y':
      return key::kPgUp;
    case 'M':
      return key::kEnter;
    case 'X':
      return CharacterKey('=');
    default:
      return std::nullopt;
  }
}

KeyStroke Ss3Key(char final, const Parameters& parameters) {
  if (parameters.marker != 0 || !parameters.numeric) return {};
  if (const ModifiedKey* key = KeyOfLetter(final)) return LetterKey(*key, parameters);
  if (const std::optional<KeyStroke> keypad = KeypadKey(final)) {
    return parameters.count == 0 ? *keypad : KeyStroke{};
  }
  // rxvt's Ctrl with the cursor keys.
  const bool ctrlArrow = final >= 'a' && final <= 'd' && parameters.count == 0;
  return ctrlArrow ? WithModifiers(*KeyOfLetter(static_cast<char>(final - 0x20)), {.ctrl = true})
                   : KeyStroke{};
}

KeyStroke CsiKey(char final, const Parameters& parameters) {
  const std::optional<unsigned> first = parameters.values[0];
  switch (final) {
    case '~':
      // xterm's modifyOtherKeys: CSI 27 ; m ; code ~.
      if (parameters.count == 3 && first == 27U && parameters.values[2]) {
        const std::optional<Modifiers> modifiers = ModifiersOf(parameters.values[1]);
        return modifiers ? KeyOfCodePoint(*parameters.values[2], *modifiers) : KeyStroke{};
      }
      if (!first || parameters.count > 2) return {};
      if (const std::optional<Modifiers> modifiers = ModifiersOf(parameters.values[1])) {
        return WithModifiers(KeyOfNumber(*first), *modifiers);
      }
      return {};
    // rxvt's Shift, Ctrl and Ctrl-Shift in place of ~.
    case '$':
    case '^':
    case '@': {
      if (!first || parameters.count != 1) return {};
      const Modifiers modifiers = {.shift = final != '^', .ctrl = final != '$'};
      return WithModifiers(KeyOfNumber(*first), modifiers);
    }
    case 'u': {
      if (!first || parameters.count > 3) return {};
      const std::optional<Modifiers> modifiers = ModifiersOf(parameters.values[1]);
      return modifiers ? KeyOfCodePoint(*first, *modifiers) : KeyStroke{};
    }
    default:
      break;
  }
  if (final == 'Z') return parameters.count == 0 ? key::kShiftTab : KeyStroke{};
  // rxvt's Shift with the cursor keys.
  if (final >= 'a' && final <= 'd') {
    if (parameters.count != 0) return {};
    return WithModifiers(*KeyOfLetter(static_cast<char>(final - 0x20)), {.shift = true});
  }
  if (const ModifiedKey* key = KeyOfLetter(final)) return LetterKey(*key, parameters);
  return {};
}

}  // namespace

std::optional<MouseEvent> MouseEventOf(const EscapeSequence& sequence) {
  if (sequence.introducer != '[' || sequence.final != 'M' || !sequence.intermediates.empty()) {
    return std::nullopt;
  }
  unsigned button = 0;
  unsigned column = 0;
  unsigned row = 0;
  if (sequence.parameters.empty() && sequence.payload.size() == 3) {
    // X10's: each number a byte, 32 above it.
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(sequence.payload[at]); };
    if (byte(0) < 32 || byte(1) <= 32 || byte(2) <= 32) return std::nullopt;
    button = byte(0) - 32U;
    column = byte(1) - 32U;
    row = byte(2) - 32U;
  } else {
    const Parameters parameters = ParametersOf(sequence.parameters);
    if (parameters.marker != '<' || parameters.count != 3 || !parameters.numeric) {
      return std::nullopt;
    }
    if (!parameters.values[0] || !parameters.values[1] || !parameters.values[2]) {
      return std::nullopt;
    }
    button = *parameters.values[0];
    column = *parameters.values[1];
    row = *parameters.values[2];
  }
  // Shift 4, Meta 8 and Ctrl 16 held with it change nothing; 32 is motion.
  constexpr unsigned kMotion = 32;
  if ((button & kMotion) != 0 || column == 0 || row == 0) return std::nullopt;
  const auto at = [&](MouseEvent::Kind kind) {
    return MouseEvent{kind, static_cast<int>(row), static_cast<int>(column)};
  };
  switch (button & ~(4U | 8U | 16U)) {
    case 0:
      return at(MouseEvent::Kind::LeftPress);
    case 64:
      return at(MouseEvent::Kind::WheelUp);
    case 65:
      return at(MouseEvent::Kind::WheelDown);
    default:
      return std::nullopt;
  }
}

std::optional<KeyStroke> PcKeyForSequence(const EscapeSequence& sequence) {
  const Parameters parameters = ParametersOf(sequence.parameters);
  if (IsReport(sequence, parameters)) return std::nullopt;
  if (sequence.introducer == 'O') return Ss3Key(sequence.final, parameters);
  if (parameters.marker != 0 || !parameters.numeric || !sequence.intermediates.empty()) {
    return KeyStroke{};
  }
  return CsiKey(sequence.final, parameters);
}

}  // namespace vardex
