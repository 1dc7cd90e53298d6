// Bytes from a terminal into the key decoder, under every common terminal description at once:
// no input may crash it, leave bytes undecoded once the escape delay has passed, or give a
// keystroke the PC keyboard cannot make; bytes split anywhere give the keys they give in one
// piece; and the keys as tmux sends them, with other terminals' forms and the reports that are
// no keys, come out the same under every description. A byte FFh in the input, which starts no
// character, stands for the escape delay passing there.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/pc_keys.h"
#include "support/pipe_terminal.h"
#include "support/sent_keys.h"
#include "terminal/keys/description_keys.h"
#include "terminal/keys/key_decoder.h"
#include "terminal/keys/keys.h"
#include "terminal/terminfo/description.h"

namespace {

using vardex::KeyStroke;

constexpr size_t kMaxInput = 4096;
constexpr char kDelayPasses = '\377';

struct Terminal {
  std::string term;
  vardex::KeyTable table;
};

// A key table for each description the system has, made once.
const std::vector<Terminal>& Terminals() {
  static const auto* terminals = [] {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    auto* made = new std::vector<Terminal>;
    for (const char* term : vardex::kCommonTerms) {
      if (!vardex::PipeTerminal::Known(term) || !vardex::LoadDescription(term)) continue;
      made->push_back({term, vardex::KeyTable(vardex::CurrentDescriptionKeys())});
    }
    return made;
  }();
  return *terminals;
}

// The keys of the viewer's key table that have no character.
bool KeyTableScan(uint8_t scan) {
  return (scan >= 0x3B && scan <= 0x44) || scan == 0x47 || scan == 0x48 || scan == 0x49 ||
         scan == 0x4B || scan == 0x4D || (scan >= 0x4F && scan <= 0x71) || scan == 0x75 ||
         scan == 0x77;
}

// The typing area, Esc (01h) to / (35h), and the space bar (39h).
bool TypingAreaScan(uint8_t scan) {
  return (scan >= 0x01 && scan <= 0x35) || scan == 0x39;
}

// Whether the PC keyboard can deliver the keystroke.
bool PcHasKey(KeyStroke key) {
  if (key == KeyStroke{0x0A, vardex::scan::kEnter}) return true;  // Ctrl-Enter
  if (key == KeyStroke{}) return true;  // a key it does not have, which the viewer refuses
  // Alt with a typing key or a grey key of the keypad, Shift-Tab, Ctrl-@ and the keypad's
  // centre have scan codes only.
  if (key.character == 0) {
    return KeyTableScan(key.scan) || TypingAreaScan(key.scan) || key.scan == 0x4C ||
           key.scan == vardex::scan::kKeypadStar || key.scan == vardex::scan::kKeypadMinus ||
           key.scan == vardex::scan::kKeypadPlus;
  }
  if (key.character >= 0x20 && key.character < 0x7F) {
    // The keypad's grey keys type their signs with scan codes of their own.
    if (key == KeyStroke{'*', vardex::scan::kKeypadStar} ||
        key == KeyStroke{'+', vardex::scan::kKeypadPlus} ||
        key == KeyStroke{'-', vardex::scan::kKeypadMinus}) {
      return true;
    }
    return key.scan == vardex::ScanCodeOfCharacter(key.character);
  }
  if (key.character < 0x20) {
    // Ctrl with the letter or sign 40h above, or the key of its own.
    const uint8_t own = key.character == 0x08   ? 0x0E
                        : key.character == 0x09 ? 0x0F
                        : key.character == 0x0D ? 0x1C
                        : key.character == 0x1B ? 0x01
                                                : 0x00;
    return key.scan == own || key.scan == vardex::ScanCodeOfCharacter(key.character | 0x40);
  }
  if (key.character == 0x7F) return key.scan == 0x0E;  // Ctrl-Backspace
  return TypingAreaScan(key.scan);                     // a national letter
}

std::string Show(const std::vector<KeyStroke>& keys) {
  std::string text;
  for (const KeyStroke& key : keys) {
    char one[8];
    std::snprintf(one, sizeof one, " %02X/%02X", key.character, key.scan);
    text += one;
  }
  return text;
}

std::vector<KeyStroke> Drain(vardex::KeyDecoder& decoder) {
  std::vector<KeyStroke> keys;
  while (const std::optional<vardex::TerminalInput> input = decoder.Next()) {
    if (const auto* key = std::get_if<KeyStroke>(&*input)) keys.push_back(*key);
  }
  return keys;
}

// The keys of bytes taken in pieces, each followed by a look for keys, the delay passing at the
// end. Each FFh is left out; with delays the delay passes there.
std::vector<KeyStroke> Decode(const vardex::KeyTable& table,
                              const std::vector<std::string_view>& pieces, bool delays) {
  vardex::KeyDecoder decoder(table);
  std::vector<KeyStroke> keys;
  const auto take = [&] {
    for (const KeyStroke& key : Drain(decoder)) keys.push_back(key);
  };
  for (std::string_view piece : pieces) {
    for (size_t at = piece.find(kDelayPasses); at != std::string_view::npos;
         at = piece.find(kDelayPasses)) {
      decoder.Add(piece.substr(0, at));
      take();
      if (delays) decoder.Timeout();
      piece.remove_prefix(at + 1);
    }
    decoder.Add(piece);
    take();
  }
  decoder.Timeout();
  take();
  if (decoder.Waiting()) {
    std::fprintf(stderr, "bytes left waiting after the delay\n");
    std::abort();
  }
  return keys;
}

void Fail(const std::string& term, const char* what, const std::vector<KeyStroke>& got,
          const std::vector<KeyStroke>& expected) {
  std::fprintf(stderr, "under %s, %s\n got     %s\n expected%s\n", term.c_str(), what,
               Show(got).c_str(), Show(expected).c_str());
  std::abort();
}

// A key as a terminal sends it, and its keystroke; a report gives none.
struct SentForm {
  std::string_view bytes;
  std::optional<KeyStroke> expected;
};

using vardex::FunctionFamily;
constexpr auto Function = vardex::FunctionKey;

// Other terminals' forms of keys and the reports that give no key, which every description
// leaves to the decoder's grammar.
const SentForm kOtherForms[] = {
    {"\033[1;5A", KeyStroke{}},                             // Ctrl-Up
    {"\033[1;2A", vardex::key::kUp},                        // Shift-Up
    {"\033[1;3B", KeyStroke{}},                             // Alt-Down
    {"\033[6;5~", KeyStroke{}},                             // Ctrl-PgDn
    {"\033[1;9P", KeyStroke{}},                             // Meta-F1
    {"\033[1;7S", KeyStroke{}},                             // Ctrl-Alt-F4
    {"\033[24;2~", KeyStroke{}},                            // Shift-F12
    {"\033O2R", Function(FunctionFamily::Shift, 3)},        // Konsole's Shift-F3
    {"\033O5P", Function(FunctionFamily::Ctrl, 1)},         // Konsole's Ctrl-F1
    {"\033[15^", Function(FunctionFamily::Ctrl, 5)},        // rxvt's Ctrl-F5
    {"\033[6$", vardex::key::kPgDn},                        // rxvt's Shift-PgDn
    {"\033Ob", KeyStroke{}},                                // rxvt's Ctrl-Down
    {"\033[13;5u", KeyStroke{0x0A, vardex::scan::kEnter}},  // Ctrl-Enter as an extended key
    {"\033[97;3u", vardex::PcAltKeyFor(U'a')},              // Alt-a
    {"\033[65;6u", vardex::PcKeyFor(0x01)},                 // Ctrl-Shift-a
    {"\033[?1;2c", KeyStroke{}},                            // a terminal's answer
    {"\033[Z", vardex::key::kShiftTab},                     // Shift-Tab
    {"\033OM", vardex::key::kEnter},                        // the keypad's Enter
    {"\033[<0;10;5M", std::nullopt},                        // SGR mouse
    {"\033[M !!", std::nullopt},                            // X10 mouse
    {"\033[I", std::nullopt},                               // focus in
    {"\033[O", std::nullopt},                               // focus out
    {"\033[200~", std::nullopt},                            // paste start
    {"\033[201~", std::nullopt},                            // paste end
};

// The keystrokes a run of keys gives, as the PC would: Esc right before a key is Alt with that
// key, but Esc before a report stays Esc.
std::vector<KeyStroke> ExpectedKeys(const std::vector<SentForm>& sent) {
  std::vector<KeyStroke> keys;
  for (size_t i = 0; i < sent.size(); ++i) {
    const bool escape = sent[i].bytes == "\033";
    if (escape && i + 1 < sent.size() && sent[i + 1].expected) {
      keys.push_back(vardex::PcKeyWithAlt(*sent[++i].expected));
    } else if (sent[i].expected) {
      keys.push_back(*sent[i].expected);
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return -1;
  const std::string_view raw(reinterpret_cast<const char*>(data), size);

  // Each byte also chooses a key, sent as tmux sends it or in another terminal's form.
  std::vector<SentForm> sent;
  std::string sequences;
  const auto escape = [&](size_t back) {
    return sent.size() >= back && sent[sent.size() - back].bytes == "\033";
  };
  constexpr size_t kForms = vardex::kSentKeys.size() + std::size(kOtherForms);
  for (const uint8_t byte : raw) {
    const size_t choice = byte % kForms;
    const SentForm form =
        choice < vardex::kSentKeys.size()
            ? SentForm{vardex::kSentKeys[choice].bytes, vardex::kSentKeys[choice].expected}
            : kOtherForms[choice - vardex::kSentKeys.size()];
    // Two Escs are Alt-Esc, or Esc and Alt with what follows, as the description reads the
    // rest: linux takes ESC Tab for Shift-Tab (its kcbt), so there Esc, Esc, Tab is Esc and
    // Shift-Tab.
    if (form.bytes == "\t" && escape(1) && escape(2)) continue;
    sent.push_back(form);
    sequences += form.bytes;
  }
  const std::vector<KeyStroke> expected = ExpectedKeys(sent);

  // The raw bytes in one piece and one byte at a time, without delays between.
  std::vector<std::string_view> bytes;
  for (size_t i = 0; i < raw.size(); ++i) bytes.push_back(raw.substr(i, 1));
  for (const Terminal& terminal : Terminals()) {
    for (const KeyStroke& key : Decode(terminal.table, {raw}, true)) {
      if (!PcHasKey(key)) Fail(terminal.term, "a key the PC does not have", {key}, {});
    }
    const std::vector<KeyStroke> whole = Decode(terminal.table, {raw}, false);
    const std::vector<KeyStroke> split = Decode(terminal.table, bytes, false);
    if (split != whole) Fail(terminal.term, "split bytes give other keys", split, whole);
    const std::vector<KeyStroke> keys = Decode(terminal.table, {sequences}, true);
    if (keys != expected) Fail(terminal.term, "the keys tmux sent", keys, expected);
  }
  return 0;
}
