// Reading the key capabilities of the current description by name: terminfo's standard ones,
// then the extended names that descriptions give their keys.
#include "terminal/description_keys.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "terminal/description.h"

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

// The extended key names in use, in the order of a compiled description's own table (sorted as
// strcmp sorts): xterm's modified cursor and editing keys (kUP5 is Ctrl-Up, the digit the
// modifier plus one), its Shift-Up and Shift-Down, its numbered keypad and function keys,
// linux's second back-tab.
const std::vector<std::string>& ExtendedKeyNames() {
  static const std::vector<std::string>* names = [] {
    constexpr std::array<std::string_view, 12> kFamilies = {
        "kBEG", "kDC", "kDN", "kEND", "kFND", "kHOM", "kIC", "kLFT", "kNXT", "kPRV", "kRIT", "kUP"};
    constexpr std::array<std::string_view, 22> kSingles = {
        "ka2",   "kb1",   "kb3",   "kc2",   "kcbt2", "kp1",  "kp2",   "kp3",
        "kp4",   "kp5",   "kp6",   "kp7",   "kp8",   "kp9",  "kpADD", "kpCMA",
        "kpDIV", "kpDOT", "kpMUL", "kpNUM", "kpSUB", "kpZRO"};
    constexpr std::array<std::string_view, 2> kZoom = {"kxIN", "kxOUT"};
    constexpr int kFunctionKeys = 63;
    auto* made = new std::vector<std::string>;
    for (const std::string_view family : kFamilies) {
      // kDN and kUP are xterm's own; the other plain names are terminfo's.
      if (family == "kDN" || family == "kUP") made->emplace_back(family);
      for (char modifier = '2'; modifier <= '8'; ++modifier) {
        made->push_back(std::string(family) + modifier);
      }
    }
    for (int number = 1; number <= kFunctionKeys; ++number) {
      made->push_back("kF" + std::to_string(number));
    }
    made->insert(made->end(), kSingles.begin(), kSingles.end());
    made->insert(made->end(), kZoom.begin(), kZoom.end());
    std::sort(made->begin(), made->end());
    return made;
  }();
  return *names;
}

bool Present(const char* text) {
  return text != nullptr && text != reinterpret_cast<const char*>(-1) && text[0] != '\0';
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
  for (const char* name : kStandardKeys) {
    const char* text = DescriptionString(name);
    if (Present(text)) keys.push_back({name, KeyBytes(text), false});
  }
  for (const std::string& name : ExtendedKeyNames()) {
    const char* text = DescriptionString(name.c_str());
    if (Present(text)) keys.push_back({name, KeyBytes(text), true});
  }
  return keys;
}

}  // namespace vardex
