// Bytes from a terminal into the key decoder, under every common terminal description at once:
// no input may crash it or give a keystroke the PC keyboard cannot make, and the keys as tmux
// sends them must come out the same under every description.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_keyboard.h"
#include "support/pipe_terminal.h"
#include "support/sent_keys.h"

namespace {

using vardex::KeyStroke;

// Longer inputs would not fit the pipe once turned into key sequences.
constexpr size_t kMaxInput = 4096;

// One screen for each description the system has, made once.
std::vector<std::unique_ptr<vardex::PipeTerminal>>& Terminals() {
  static auto* terminals = [] {
    auto* made = new std::vector<std::unique_ptr<vardex::PipeTerminal>>;
    for (const char* term : vardex::kCommonTerms) {
      if (vardex::PipeTerminal::Known(term)) {
        made->push_back(std::make_unique<vardex::PipeTerminal>(term));
      }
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
  if (key == KeyStroke{}) return true;  // a key it does not have, which the viewer refuses
  // Alt with a typing key, Shift-Tab, Ctrl-@ and the keypad's centre have scan codes only.
  if (key.character == 0)
    return KeyTableScan(key.scan) || TypingAreaScan(key.scan) || key.scan == 0x4C;
  if (key.character >= 0x20 && key.character < 0x7F) {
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

// The keystrokes a run of keys gives, as the PC would: Esc right before a key with a
// character (or before another Esc) is Alt with that key, which has only its scan code.
std::vector<KeyStroke> ExpectedKeys(const std::vector<const vardex::SentKey*>& sent) {
  std::vector<KeyStroke> keys;
  for (size_t i = 0; i < sent.size(); ++i) {
    const bool escape = std::string_view(sent[i]->bytes) == "\033";
    if (escape && i + 1 < sent.size() && sent[i + 1]->expected.character != 0) {
      keys.push_back({0x00, sent[++i]->expected.scan});
    } else {
      keys.push_back(sent[i]->expected);
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return -1;
  const std::string_view raw(reinterpret_cast<const char*>(data), size);

  // Each byte also chooses a key, sent as tmux sends it.
  std::vector<const vardex::SentKey*> sent;
  std::string sequences;
  const auto escape = [&](size_t back) {
    return sent.size() >= back && std::string_view(sent[sent.size() - back]->bytes) == "\033";
  };
  for (const uint8_t byte : raw) {
    const vardex::SentKey& key = vardex::kSentKeys[byte % vardex::kSentKeys.size()];
    // Two Escs are Alt-Esc, or Esc and Alt with what follows, as the description reads the
    // rest: linux takes ESC Tab for Shift-Tab (its kcbt), so there Esc, Esc, Tab is Esc and
    // Shift-Tab.
    if (std::string_view(key.bytes) == "\t" && escape(1) && escape(2)) continue;
    sent.push_back(&key);
    sequences += key.bytes;
  }
  const std::vector<KeyStroke> expected = ExpectedKeys(sent);

  for (const std::unique_ptr<vardex::PipeTerminal>& terminal : Terminals()) {
    terminal->Send(raw);
    for (const KeyStroke& key : terminal->Keys()) {
      if (!PcHasKey(key)) {
        std::fprintf(stderr, "a key the PC does not have:%s\n", Show({key}).c_str());
        std::abort();
      }
    }
    if (!terminal->Drained()) {
      std::fprintf(stderr, "under %s the keys stopped before the input\n",
                   terminal->Term().c_str());
      std::abort();
    }
    terminal->Send(sequences);
    const std::vector<KeyStroke> keys = terminal->Keys();
    if (keys != expected) {
      std::fprintf(stderr, "under %s\n got     %s\n expected%s\n", terminal->Term().c_str(),
                   Show(keys).c_str(), Show(expected).c_str());
      std::abort();
    }
  }
  return 0;
}
