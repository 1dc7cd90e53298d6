// Reading the key capabilities of the current description by name: terminfo's standard ones,
// then the extended names that descriptions give their keys.
#include "terminal/keys/description_keys.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "terminal/keys/escape_sequence.h"
#include "terminal/terminfo/description.h"

namespace vardex {

namespace {

// terminfo's standard key capabilities in the order ncurses binds them, that of its key names
// (KEY_A1, KEY_A3, KEY_B2, KEY_BACKSPACE, ...): where two share a string, the later one has
// it, so that Ins and Find win over the function keys some descriptions give the same strings.
constexpr std::array<const char*, 150> kStandardKeys = {
    "ka1",  "ka3",  "kb2",  "kbs",   "kbeg",  "kcbt",  "kc1",   "kc3",   "kcan",  "ktbc", "kclr",
    "kclo", "kcmd", "kcpy", "kcrt",  "kctab", "kdch1", "kdl1",  "kcud1", "krmir", "kend", "kent",
    "kel",  "ked",  "kext", "kf0",   "kf1",   "kf10",  "kf11",  "kf12",  "kf13",  "kf14", "kf15",
    "kf16", "kf17", "kf18", "kf19",  "kf2",   "kf20",  "kf21",  "kf22",  "kf23",  "kf24", "kf25",
    "kf26", "kf27", "kf28", "kf29",  "kf3",   "kf30",  "kf31",  "kf32",  "kf33",  "kf34", "kf35",
    "kf36", "kf37", "kf38", "kf39",  "kf4",   "kf40",  "kf41",  "kf42",  "kf43",  "kf44", "kf45",
    "kf46", "kf47", "kf48", "kf49",  "kf5",   "kf50",  "kf51",  "kf52",  "kf53",  "kf54", "kf55",
    "kf56", "kf57", "kf58", "kf59",  "kf6",   "kf60",  "kf61",  "kf62",  "kf63",  "kf7",  "kf8",
    "kf9",  "kfnd", "khlp", "khome", "kich1", "kil1",  "kcub1", "kll",   "kmrk",  "kmsg", "kmous",
    "kmov", "knxt", "knp",  "kopn",  "kopt",  "kpp",   "kprv",  "kprt",  "krdo",  "kref", "krfr",
    "krpl", "krst", "kres", "kcuf1", "ksav",  "kBEG",  "kCAN",  "kCMD",  "kCPY",  "kCRT", "kDC",
    "kDL",  "kslt", "kEND", "kEOL",  "kEXT",  "kind",  "kFND",  "kHLP",  "kHOM",  "kIC",  "kLFT",
    "kMSG", "kMOV", "kNXT", "kOPT",  "kPRV",  "kPRT",  "kri",   "kRDO",  "kRPL",  "kRIT", "kRES",
    "kSAV", "kSPD", "khts", "kUND",  "kspd",  "kund",  "kcuu1"};
static_assert(kStandardKeys.size() == 150);

// The extended key names in use, in the order of a compiled description's own table of them
// (as strcmp sorts): xterm's modified cursor and editing keys (kUP5 is Ctrl-Up, the digit the
// modifier plus one) with its Shift-Up and Shift-Down (kUP, kDN), its numbered function keys,
// keypad keys and zoom keys, linux's second back-tab.
constexpr std::array<const char*, 173> kExtendedKeys = {
    "kBEG2", "kBEG3", "kBEG4", "kBEG5", "kBEG6", "kBEG7", "kBEG8", "kDC2",  "kDC3",  "kDC4",
    "kDC5",  "kDC6",  "kDC7",  "kDC8",  "kDN",   "kDN2",  "kDN3",  "kDN4",  "kDN5",  "kDN6",
    "kDN7",  "kDN8",  "kEND2", "kEND3", "kEND4", "kEND5", "kEND6", "kEND7", "kEND8", "kF1",
    "kF10",  "kF11",  "kF12",  "kF13",  "kF14",  "kF15",  "kF16",  "kF17",  "kF18",  "kF19",
    "kF2",   "kF20",  "kF21",  "kF22",  "kF23",  "kF24",  "kF25",  "kF26",  "kF27",  "kF28",
    "kF29",  "kF3",   "kF30",  "kF31",  "kF32",  "kF33",  "kF34",  "kF35",  "kF36",  "kF37",
    "kF38",  "kF39",  "kF4",   "kF40",  "kF41",  "kF42",  "kF43",  "kF44",  "kF45",  "kF46",
    "kF47",  "kF48",  "kF49",  "kF5",   "kF50",  "kF51",  "kF52",  "kF53",  "kF54",  "kF55",
    "kF56",  "kF57",  "kF58",  "kF59",  "kF6",   "kF60",  "kF61",  "kF62",  "kF63",  "kF7",
    "kF8",   "kF9",   "kFND2", "kFND3", "kFND4", "kFND5", "kFND6", "kFND7", "kFND8", "kHOM2",
    "kHOM3", "kHOM4", "kHOM5", "kHOM6", "kHOM7", "kHOM8", "kIC2",  "kIC3",  "kIC4",  "kIC5",
    "kIC6",  "kIC7",  "kIC8",  "kLFT2", "kLFT3", "kLFT4", "kLFT5", "kLFT6", "kLFT7", "kLFT8",
    "kNXT2", "kNXT3", "kNXT4", "kNXT5", "kNXT6", "kNXT7", "kNXT8", "kPRV2", "kPRV3", "kPRV4",
    "kPRV5", "kPRV6", "kPRV7", "kPRV8", "kRIT2", "kRIT3", "kRIT4", "kRIT5", "kRIT6", "kRIT7",
    "kRIT8", "kUP",   "kUP2",  "kUP3",  "kUP4",  "kUP5",  "kUP6",  "kUP7",  "kUP8",  "ka2",
    "kb1",   "kb3",   "kc2",   "kcbt2", "kp1",   "kp2",   "kp3",   "kp4",   "kp5",   "kp6",
    "kp7",   "kp8",   "kp9",   "kpADD", "kpCMA", "kpDIV", "kpDOT", "kpMUL", "kpNUM", "kpSUB",
    "kpZRO", "kxIN",  "kxOUT"};
static_assert(kExtendedKeys.size() == 12 * 7 + 2 + 63 + 24);

// A string longer than any sequence a terminal sends for a key is none: the grammar cuts such
// a sequence, and matching it would cost every byte read its length.
bool Present(const char* text) {
  return text != nullptr && text[0] != '\0' && std::strlen(text) <= kLongestSequence;
}

// terminfo stores a NUL byte of a string as 80h (the PC consoles' extended keys start with one).
std::string KeyBytes(const char* text) {
  std::string bytes = text;
  for (char& byte : bytes) {
    if (byte == '\200') byte = '\0';
  }
  return bytes;
}

}  // namespace

std::vector<DescriptionKey> CurrentDescriptionKeys() {
  std::vector<DescriptionKey> keys;
  // At once: grown by doubling it would touch twice the memory it ends with.
  keys.reserve(kStandardKeys.size() + kExtendedKeys.size());
  for (const char* name : kStandardKeys) {
    const char* text = DescriptionString(name);
    if (Present(text)) keys.push_back({name, KeyBytes(text), false});
  }
  for (const char* name : kExtendedKeys) {
    const char* text = DescriptionString(name);
    if (Present(text)) keys.push_back({name, KeyBytes(text), true});
  }
  return keys;
}

}  // namespace vardex
