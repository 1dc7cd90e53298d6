// The keys the viewer tells apart, each with the bytes tmux sends for it into a pane and the
// keystroke the PC keyboard gives for it, and the terminal descriptions commonly found on
// Linux systems. tmux sends the keys as xterm does, whatever TERM says inside the pane.
#pragma once

#include <array>

#include "pc/pc.h"
#include "pc/pc_keys.h"

namespace vardex {

struct SentKey {
  const char* tmuxName;  // the key's name for send-keys
  const char* bytes;     // what tmux sends for it
  KeyStroke expected;
};

// The lone Esc comes last but one and F10 last: Esc at once before any key is Alt with that key,
// so F10 is sent only once the Esc has been read.
constexpr std::array<SentKey, 59> kSentKeys = {{
    {"F1", "\033OP", FunctionKey(FunctionFamily::Plain, 1)},
    {"F2", "\033OQ", FunctionKey(FunctionFamily::Plain, 2)},
    {"F3", "\033OR", FunctionKey(FunctionFamily::Plain, 3)},
    {"F4", "\033OS", FunctionKey(FunctionFamily::Plain, 4)},
    {"F5", "\033[15~", FunctionKey(FunctionFamily::Plain, 5)},
    {"F6", "\033[17~", FunctionKey(FunctionFamily::Plain, 6)},
    {"F7", "\033[18~", FunctionKey(FunctionFamily::Plain, 7)},
    {"F8", "\033[19~", FunctionKey(FunctionFamily::Plain, 8)},
    {"F9", "\033[20~", FunctionKey(FunctionFamily::Plain, 9)},
    {"S-F1", "\033[1;2P", FunctionKey(FunctionFamily::Shift, 1)},
    {"S-F2", "\033[1;2Q", FunctionKey(FunctionFamily::Shift, 2)},
    {"S-F3", "\033[1;2R", FunctionKey(FunctionFamily::Shift, 3)},
    {"S-F4", "\033[1;2S", FunctionKey(FunctionFamily::Shift, 4)},
    {"S-F5", "\033[15;2~", FunctionKey(FunctionFamily::Shift, 5)},
    {"S-F6", "\033[17;2~", FunctionKey(FunctionFamily::Shift, 6)},
    {"S-F7", "\033[18;2~", FunctionKey(FunctionFamily::Shift, 7)},
    {"S-F8", "\033[19;2~", FunctionKey(FunctionFamily::Shift, 8)},
    {"S-F9", "\033[20;2~", FunctionKey(FunctionFamily::Shift, 9)},
    {"S-F10", "\033[21;2~", FunctionKey(FunctionFamily::Shift, 10)},
    {"C-F1", "\033[1;5P", FunctionKey(FunctionFamily::Ctrl, 1)},
    {"C-F2", "\033[1;5Q", FunctionKey(FunctionFamily::Ctrl, 2)},
    {"C-F3", "\033[1;5R", FunctionKey(FunctionFamily::Ctrl, 3)},
    {"C-F4", "\033[1;5S", FunctionKey(FunctionFamily::Ctrl, 4)},
    {"C-F5", "\033[15;5~", FunctionKey(FunctionFamily::Ctrl, 5)},
    {"C-F6", "\033[17;5~", FunctionKey(FunctionFamily::Ctrl, 6)},
    {"C-F7", "\033[18;5~", FunctionKey(FunctionFamily::Ctrl, 7)},
    {"C-F8", "\033[19;5~", FunctionKey(FunctionFamily::Ctrl, 8)},
    {"C-F9", "\033[20;5~", FunctionKey(FunctionFamily::Ctrl, 9)},
    {"C-F10", "\033[21;5~", FunctionKey(FunctionFamily::Ctrl, 10)},
    {"M-F1", "\033[1;3P", FunctionKey(FunctionFamily::Alt, 1)},
    {"M-F2", "\033[1;3Q", FunctionKey(FunctionFamily::Alt, 2)},
    {"M-F3", "\033[1;3R", FunctionKey(FunctionFamily::Alt, 3)},
    {"M-F4", "\033[1;3S", FunctionKey(FunctionFamily::Alt, 4)},
    {"M-F5", "\033[15;3~", FunctionKey(FunctionFamily::Alt, 5)},
    {"M-F6", "\033[17;3~", FunctionKey(FunctionFamily::Alt, 6)},
    {"M-F7", "\033[18;3~", FunctionKey(FunctionFamily::Alt, 7)},
    {"M-F8", "\033[19;3~", FunctionKey(FunctionFamily::Alt, 8)},
    {"M-F9", "\033[20;3~", FunctionKey(FunctionFamily::Alt, 9)},
    {"M-F10", "\033[21;3~", FunctionKey(FunctionFamily::Alt, 10)},
    {"Home", "\033[1~", key::kHome},
    {"End", "\033[4~", key::kEnd},
    {"PPage", "\033[5~", key::kPgUp},
    {"NPage", "\033[6~", key::kPgDn},
    // Cursor keys as sent once the pane is in application mode (terminfo's smkx); in normal
    // mode they are ESC [ A and so on.
    {"Up", "\033OA", key::kUp},
    {"Down", "\033OB", key::kDown},
    {"Left", "\033OD", key::kLeft},
    {"Right", "\033OC", key::kRight},
    {"IC", "\033[2~", key::kIns},
    {"DC", "\033[3~", key::kDel},
    {"C-Home", "\033[1;5H", key::kCtrlHome},
    {"C-End", "\033[1;5F", key::kCtrlEnd},
    {"Enter", "\r", key::kEnter},
    {"BSpace", "\177", key::kBackspace},
    {"Tab", "\t", key::kTab},
    {"a", "a", CharacterKey('a')},
    {"é", "\303\251", {0x82, scan::kRightOfL}},  // é is 82h in the PC's characters
    {"C-z", "\032", {character::kCtrlZ, CharacterKey('z').scan}},
    {"Escape", "\033", key::kEsc},
    {"F10", "\033[21~", FunctionKey(FunctionFamily::Plain, 10)},
}};

// Terminal descriptions of the terminals and multiplexers in common use, as Debian's
// ncurses-base and ncurses-term ship them.
constexpr std::array<const char*, 14> kCommonTerms = {
    "xterm",           "xterm-256color", "xterm-mono", "tmux-256color", "screen",
    "screen-256color", "vt100",          "vt220",      "linux",         "rxvt-unicode",
    "gnome",           "konsole",        "alacritty",  "kitty",
};

}  // namespace vardex
