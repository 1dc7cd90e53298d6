// The ring's texts and where they go.
#include "cli/messages.h"

#include <algorithm>
#include <cstdio>

#include "cli/start_offset.h"

namespace vardex {

namespace {

constexpr char kHelp[] =
    "Usage: vardex [OPTION]... [FILE]\n"
    "View FILE on an 80x25 PC text screen, as text lines or as a hexadecimal dump.\n"
    "\n"
    "With no FILE, or with -, vardex views its standard input; a named pipe is read\n"
    "as standard input is.\n"
    "  -o, --offset=OFFSET       start at byte OFFSET: decimal, or hexadecimal after\n"
    "                            0x, with an optional k, M or G (powers of 1024);\n"
    "                            negative counts back from the end (-o -1M)\n"
    "  -F, --quit-if-one-screen  print input that fits one screen, and end\n"
    "      --mouse               the wheel scrolls; a click on a key label presses it\n"
    "  -h, --help                show this help and exit\n"
    "  -V, --version             show the version and exit\n"
    "\n"
    "Keys: F10 ends vardex, F7 shows the help screen of its commands, PgDn and PgUp\n"
    "page, F3 and F4 scroll sideways; type /text and Enter to find text.\n"
    "See man vardex.\n";

// The length of the well-formed UTF-8 sequence text starts with, or 0 when it starts with none.
size_t Utf8Length(std::string_view text) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  // The second byte's range depends on the lead (no overlong forms, no surrogates, nothing past
  // U+10FFFF); every further byte is 80h-BFh.
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || at(1) < low || at(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string HelpText() {
  return kHelp;
}

std::string VersionText() {
  return std::string("vardex ") + VARDEX_VERSION + "\n";
}

std::string IgnoredFilesMessage(const std::vector<std::string>& ignored) {
  std::string names;
  for (const std::string& name : ignored) names += (names.empty() ? "" : ", ") + Quoted(name);
  return "only the first file is viewed; " + names + (ignored.size() == 1 ? " is" : " are") +
         " ignored";
}

// Replaced: C0 controls and DEL; C1 controls written as UTF-8 (C2 80 to C2 9F); and a byte
// 80h-9Fh outside a well-formed sequence, which an 8-bit terminal takes for a C1 control. Other
// bytes outside a sequence stay, as characters of an 8-bit set or for the terminal to show as
// it shows a malformed sequence.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    const size_t length = Utf8Length(text);
    const bool control = length == 1   ? byte < 0x20 || byte == 0x7F
                         : length == 2 ? byte == 0xC2 && static_cast<unsigned char>(text[1]) <= 0x9F
                                       : length == 0 && byte >= 0x80 && byte <= 0x9F;
    const size_t taken = std::max<size_t>(length, 1);
    if (control) {
      quoted += '?';
    } else {
      quoted += text.substr(0, taken);
    }
    text.remove_prefix(taken);
  }
  return quoted + "'";
}

std::string NotAllShownMessage(std::string_view file) {
  return "only the first " + std::to_string(kReachableBytes) + " bytes of " + std::string(file) +
         " are shown, as far as vardex reaches";
}

std::string ComplaintLine(const std::string& message) {
  return "vardex: " + message + "\n";
}

void Complain(const std::string& message) {
  std::fputs(ComplaintLine(message).c_str(), stderr);
}

void ComplainOfUsage(const std::string& message) {
  Complain(message);
  std::fputs("Try 'vardex --help' for more information.\n", stderr);
}

}  // namespace vardex
