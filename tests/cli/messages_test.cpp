// The ring's texts: help begins with the usage line, names are quoted without
// control characters, and the ignored files are listed.
#include "cli/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "simulated/simulated_pc.h"
#include "viewer/viewer.h"

namespace vardex {
namespace {

TEST(HelpText, BeginsWithTheUsageLineThenSaysWhatItDoesAndNamesTheOptionsAndKeys) {
  const std::string help = HelpText();
  EXPECT_TRUE(help.starts_with("Usage: vardex [OPTION]... [FILE]\nView FILE ")) << help;
  // What it does in one line, then a blank line.
  const size_t second = help.find('\n') + 1;
  EXPECT_EQ(help.substr(help.find('\n', second), 2), "\n\n");
  for (const char* mentioned :
       {"F10", "F7", "standard input", "named pipe", "-o, --offset=OFFSET",
        "-F, --quit-if-one-screen", "-h, --help", "-V, --version", "See man vardex"}) {
    EXPECT_NE(help.find(mentioned), std::string::npos) << mentioned;
  }
  // Unix text, for a terminal as for a pipe.
  EXPECT_EQ(help.find('\r'), std::string::npos);
  size_t widest = 0;
  for (size_t at = 0, end = 0; at < help.size(); at = end + 1) {
    end = help.find('\n', at);
    widest = std::max(widest, end - at);
  }
  EXPECT_LE(widest, 80u);
}

TEST(VersionText, IsTheProgramAndItsVersion) {
  EXPECT_EQ(VersionText(), std::string("vardex ") + VARDEX_VERSION + "\n");
}

TEST(Quoted, ShowsControlCharactersAsQuestionMarks) {
  const struct {
    std::string text;
    std::string quoted;
  } kCases[] = {
      {"a b.txt", "'a b.txt'"},
      {"\x1b[31mred", "'?[31mred'"},
      {"tab\there\x7f", "'tab?here?'"},
      {"\xc2\x9b"
       "2J",
       "'?2J'"},                                           // C1 CSI as UTF-8
      {"caf\xc3\xa9 \xc2\xa0", "'caf\xc3\xa9 \xc2\xa0'"},  // printable UTF-8 stays
      // A byte 80h-9Fh on its own is a C1 control to an 8-bit terminal.
      {"\x9b"
       "2J \x85",
       "'?2J ?'"},
      // Inside a well-formed sequence it is part of a character: U+0401, U+201B, U+1F600.
      {"\xd0\x81 \xe2\x80\x9b \xf0\x9f\x98\x80", "'\xd0\x81 \xe2\x80\x9b \xf0\x9f\x98\x80'"},
      // Sequences that are not well formed leave their bytes on their own: a cut one, an
      // overlong one, a surrogate, Latin-1.
      {"\xe2\x80", "'\xe2?'"},
      {"\xc0\x9b", "'\xc0?'"},
      {"\xed\xa0\x80", "'\xed\xa0?'"},
      {"caf\xe9", "'caf\xe9'"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Quoted(c.text), c.quoted) << c.text;
}

TEST(IgnoredFilesMessage, ListsEveryIgnoredName) {
  EXPECT_EQ(IgnoredFilesMessage({"b"}), "only the first file is viewed; 'b' is ignored");
  EXPECT_EQ(IgnoredFilesMessage({"b", "c d"}),
            "only the first file is viewed; 'b', 'c d' are ignored");
}

}  // namespace
}  // namespace vardex
