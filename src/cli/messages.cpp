// The ring's texts and where they go.
#include "cli/messages.h"

#include <cstdio>

#include "state/usage_text.h"

namespace vardex {

namespace {

constexpr char kHelpAfterUsage[] =
    "\n"
    "With no filename, or with -, vardex views its standard input.\n"
    "  -o, --offset=OFFSET  start at byte OFFSET: decimal, or hexadecimal after 0x,\n"
    "                       with an optional k, M or G (1024, 1024^2, 1024^3);\n"
    "                       negative counts back from the end (-o -1M)\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "Keys: F10 ends vardex, F7 shows the help screen of its commands.\n"
    "See man vardex.\n";

bool IsControl(unsigned char byte, unsigned char next) {
  // C0 controls and DEL, and the C1 controls as UTF-8 (C2 80 to C2 9F).
  return byte < 0x20 || byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next <= 0x9F);
}

}  // namespace

std::string HelpText() {
  return std::string("\r\n") + kUsageText + "\r\n" + kHelpAfterUsage;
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

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : 0);
    if (IsControl(byte, next)) {
      quoted += '?';
      if (byte == 0xC2) ++i;
    } else {
      quoted += text[i];
    }
  }
  return quoted + "'";
}

void Complain(const std::string& message) {
  std::fprintf(stderr, "vardex: %s\n", message.c_str());
}

void ComplainOfUsage(const std::string& message) {
  Complain(message);
  std::fputs("Try 'vardex --help' for more information.\n", stderr);
}

}  // namespace vardex
