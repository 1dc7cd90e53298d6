// Reading the key capabilities through libtinfo: the standard ones by name, the extended ones
// from the description's own table of names, which term.h shows for reading.
#include "terminal/description_keys.h"

#include <term.h>

#include <array>
#include <cstddef>
#include <string>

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
    const char* text = tigetstr(name);
    if (Present(text)) keys.push_back({name, KeyBytes(text), false});
  }
  // The extended names follow those of the extended booleans and numbers, and their strings
  // are the last of Strings.
  const TERMTYPE& type = cur_term->type;
  const size_t firstName = size_t{type.ext_Booleans} + type.ext_Numbers;
  const size_t firstString = size_t{type.num_Strings} - type.ext_Strings;
  for (size_t i = 0; i < type.ext_Strings; ++i) {
    const char* name = type.ext_Names[firstName + i];
    const char* text = type.Strings[firstString + i];
    if (name != nullptr && name[0] == 'k' && Present(text)) {
      keys.push_back({name, KeyBytes(text), true});
    }
  }
  return keys;
}

}  // namespace vardex
