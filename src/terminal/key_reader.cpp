// Reading keys through ncurses: the key bindings made on the screen, and the reading of one key
// with the cases ncurses leaves to its caller (Alt as Esc and a character, signals, bytes the
// locale cannot decode, a terminal that has gone).
#include "terminal/key_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace vardex {

namespace {

constexpr wint_t kEscape = 0x1B;

// The key code that an extended capability (kHOM5, kEND5) is bound to, or 0.
int ExtendedKeyCode(SCREEN* screen, const char* capability) {
  const char* text = tigetstr(capability);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return 0;
  return std::max(key_defined_sp(screen, text), 0);
}

// A key code nothing is bound to yet (other than taken), for a key the terminal description
// has no code for.
int UnboundKeyCode(SCREEN* screen, int taken) {
  for (int code = KEY_MAX + 1;; ++code) {
    if (code == taken) continue;
    char* bound = keybound_sp(screen, code, 0);
    if (bound == nullptr) return code;
    std::free(bound);
  }
}

}  // namespace

TerminalKeyReader::TerminalKeyReader(SCREEN* screen, int escapeDelayMs)
    : screen_(screen), window_(stdscr) {
  keypad(window_, TRUE);
  // Enter (CR) and Ctrl-J (LF) stay apart.
  nonl_sp(screen_);
  set_escdelay_sp(screen_, escapeDelayMs);
  extended_ = {ExtendedKeyCode(screen_, "kHOM5"), ExtendedKeyCode(screen_, "kEND5")};
  // A description without them still gets codes for the sequences terminals send for them.
  if (extended_.ctrlHome == 0) extended_.ctrlHome = UnboundKeyCode(screen_, extended_.ctrlEnd);
  if (extended_.ctrlEnd == 0) extended_.ctrlEnd = UnboundKeyCode(screen_, extended_.ctrlHome);
  // The common sequences go where the description leaves them free, or binds them to a code
  // the PC has no key for (linux gives ESC [Z, Shift-Tab, its extended kcbt2).
  for (const KeySequence& key : CommonKeySequences(extended_)) {
    const int bound = key_defined_sp(screen_, key.sequence.c_str());
    const bool noPcKey =
        bound > 0 && PcKeyFor({true, static_cast<uint32_t>(bound)}, extended_) == KeyStroke{};
    if (bound == 0 || noPcKey) {
      define_key_sp(screen_, key.sequence.c_str(), key.code);
    }
  }
}

KeyRead TerminalKeyReader::Read(bool wait) {
  nodelay(window_, wait ? FALSE : TRUE);
  for (;;) {
    wint_t value = 0;
    // A read of no bytes (a terminal that hung up) leaves errno as it was; cleared, a stale
    // EINTR cannot pass for a signal.
    errno = 0;
    const int kind = wget_wch(window_, &value);
    if (kind == ERR) {
      const int error = errno;
      if (wait && error == EINTR) continue;
      // Bytes of no character in the locale (a Latin-1 terminal in a UTF-8 locale), or a
      // character cut short by a key: ncurses has taken them, and put the key back, and they
      // are a key the PC does not have.
      if (error == EILSEQ || KeyPutBack(wait)) return {KeyReadKind::Key, {}};
      return {wait ? KeyReadKind::Gone : KeyReadKind::NoKey};
    }
    if (kind == KEY_CODE_YES && value == KEY_RESIZE) return {KeyReadKind::Resized};
    if (kind == OK && value == kEscape) {
      // Alt with a character key comes as Esc and the character at once; a lone Esc, or one
      // before a key code, stays Esc.
      nodelay(window_, TRUE);
      wint_t next = 0;
      const int nextKind = wget_wch(window_, &next);
      nodelay(window_, wait ? FALSE : TRUE);
      if (nextKind == OK) return {KeyReadKind::Key, PcAltKeyFor(static_cast<uint32_t>(next))};
      if (nextKind == KEY_CODE_YES) {
        // A key code that stands for a key with a character (Backspace as kbs, linux's Ctrl-Z)
        // is Alt with that key all the same.
        const KeyStroke nextKey = PcKeyFor({true, static_cast<uint32_t>(next)}, extended_);
        if (nextKey.character != 0) return {KeyReadKind::Key, {0x00, nextKey.scan}};
        ungetch_sp(screen_, static_cast<int>(next));
      }
    }
    return {KeyReadKind::Key,
            PcKeyFor({kind == KEY_CODE_YES, static_cast<uint32_t>(value)}, extended_)};
  }
}

bool TerminalKeyReader::KeyPutBack(bool wait) {
  nodelay(window_, TRUE);
  wint_t value = 0;
  const int kind = wget_wch(window_, &value);
  nodelay(window_, wait ? FALSE : TRUE);
  if (kind == KEY_CODE_YES) ungetch_sp(screen_, static_cast<int>(value));
  if (kind == OK) unget_wch_sp(screen_, static_cast<wchar_t>(value));
  return kind != ERR;
}

}  // namespace vardex
