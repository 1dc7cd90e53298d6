// The keys the viewer tells apart, each with the bytes tmux sends for it into a pane and the
// keystroke the PC keyboard gives for it, and the terminal descriptions commonly found on
// Linux systems. tmux sends the keys as xterm does, whatever TERM says inside the pane.
#pragma once

#include <array>

#include "pc/pc.h"

namespace vardex {

struct SentKey {
  const char* tmuxName;  // the key's name for send-keys
  const char* bytes;     // what tmux sends for it
  KeyStroke expected;
};

// The lone Esc comes last but one and F10 last: Esc at once before any key is Alt with that key,
// so F10 is sent only once the Esc has been read.
constexpr std::array<SentKey, 59> kSentKeys = {{
    {"F1", "\033OP", {0x00, 0x3B}},
    {"F2", "\033OQ", {0x00, 0x3C}},
    {"F3", "\033OR", {0x00, 0x3D}},
    {"F4", "\033OS", {0x00, 0x3E}},
    {"F5", "\033[15~", {0x00, 0x3F}},
    {"F6", "\033[17~", {0x00, 0x40}},
    {"F7", "\033[18~", {0x00, 0x41}},
    {"F8", "\033[19~", {0x00, 0x42}},
    {"F9", "\033[20~", {0x00, 0x43}},
    {"S-F1", "\033[1;2P", {0x00, 0x54}},
    {"S-F2", "\033[1;2Q", {0x00, 0x55}},
    {"S-F3", "\033[1;2R", {0x00, 0x56}},
    {"S-F4", "\033[1;2S", {0x00, 0x57}},
    {"S-F5", "\033[15;2~", {0x00, 0x58}},
    {"S-F6", "\033[17;2~", {0x00, 0x59}},
    {"S-F7", "\033[18;2~", {0x00, 0x5A}},
    {"S-F8", "\033[19;2~", {0x00, 0x5B}},
    {"S-F9", "\033[20;2~", {0x00, 0x5C}},
    {"S-F10", "\033[21;2~", {0x00, 0x5D}},
    {"C-F1", "\033[1;5P", {0x00, 0x5E}},
    {"C-F2", "\033[1;5Q", {0x00, 0x5F}},
    {"C-F3", "\033[1;5R", {0x00, 0x60}},
    {"C-F4", "\033[1;5S", {0x00, 0x61}},
    {"C-F5", "\033[15;5~", {0x00, 0x62}},
    {"C-F6", "\033[17;5~", {0x00, 0x63}},
    {"C-F7", "\033[18;5~", {0x00, 0x64}},
    {"C-F8", "\033[19;5~", {0x00, 0x65}},
    {"C-F9", "\033[20;5~", {0x00, 0x66}},
    {"C-F10", "\033[21;5~", {0x00, 0x67}},
    {"M-F1", "\033[1;3P", {0x00, 0x68}},
    {"M-F2", "\033[1;3Q", {0x00, 0x69}},
    {"M-F3", "\033[1;3R", {0x00, 0x6A}},
    {"M-F4", "\033[1;3S", {0x00, 0x6B}},
    {"M-F5", "\033[15;3~", {0x00, 0x6C}},
    {"M-F6", "\033[17;3~", {0x00, 0x6D}},
    {"M-F7", "\033[18;3~", {0x00, 0x6E}},
    {"M-F8", "\033[19;3~", {0x00, 0x6F}},
    {"M-F9", "\033[20;3~", {0x00, 0x70}},
    {"M-F10", "\033[21;3~", {0x00, 0x71}},
    {"Home", "\033[1~", {0x00, 0x47}},
    {"End", "\033[4~", {0x00, 0x4F}},
    {"PPage", "\033[5~", {0x00, 0x49}},
    {"NPage", "\033[6~", {0x00, 0x51}},
    // Cursor keys as sent once the pane is in application mode (terminfo's smkx); in normal
    // mode they are ESC [ A and so on.
    {"Up", "\033OA", {0x00, 0x48}},
    {"Down", "\033OB", {0x00, 0x50}},
    {"Left", "\033OD", {0x00, 0x4B}},
    {"Right", "\033OC", {0x00, 0x4D}},
    {"IC", "\033[2~", {0x00, 0x52}},
    {"DC", "\033[3~", {0x00, 0x53}},
    {"C-Home", "\033[1;5H", {0x00, 0x77}},
    {"C-End", "\033[1;5F", {0x00, 0x75}},
    {"Enter", "\r", {0x0D, 0x1C}},
    {"BSpace", "\177", {0x08, 0x0E}},
    {"Tab", "\t", {0x09, 0x0F}},
    {"a", "a", {0x61, 0x1E}},
    {"é", "\303\251", {0x82, 0x27}},
    {"C-z", "\032", {0x1A, 0x2C}},
    {"Escape", "\033", {0x1B, 0x01}},
    {"F10", "\033[21~", {0x00, 0x44}},
}};

// Terminal descriptions of the terminals and multiplexers in common use, as Debian's
// ncurses-base and ncurses-term ship them.
constexpr std::array<const char*, 14> kCommonTerms = {
    "xterm",           "xterm-256color", "xterm-mono", "tmux-256color", "screen",
    "screen-256color", "vt100",          "vt220",      "linux",         "rxvt-unicode",
    "gnome",           "konsole",        "alacritty",  "kitty",
};

}  // namespace vardex
