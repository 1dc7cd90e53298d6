// Names of today's locale in the PC's characters: decoded in the locale's encoding, each
// character its code-page-437 byte or '?', bytes that are no character kept.
#include "pc/pc_characters.h"

#include <gtest/gtest.h>

#include <string>

#include "support/encoding_for.h"

namespace vardex {
namespace {

TEST(InPcCharacters, EachCharacterOfAUtf8NameIsOneByte) {
  const EncodingFor utf8("C.UTF-8");
  const struct {
    const char* name;
    std::string text;
    std::string placed;
  } kCases[] = {
      {"ASCII", "notes.txt", "notes.txt"},
      {"a PC letter and a character the PC lacks", "caf\u00E9 \u2615.txt", "caf\x82 ?.txt"},
      {"box drawing and Greek", "\u2554\u2550\u03B1", "\xC9\xCD\xE0"},
      {"control characters stay themselves", "a\tb\x1B", "a\tb\x1B"},
      // No UTF-8: a lone E9h (é in Latin-1), and a sequence cut short at the end.
      {"a byte that is no character", "caf\xE9.txt", "caf\xE9.txt"},
      {"a character cut short", "ab\xE2\x98", "ab\xE2\x98"},
      {"a character after a bad byte", "\xFF\u00E9", "\xFF\x82"},
  };
  for (const auto& c : kCases) EXPECT_EQ(InPcCharacters(c.text), c.placed) << c.name;
}

TEST(InPcCharacters, InTheCLocaleEveryByteStays) {
  const EncodingFor c("C");
  EXPECT_EQ(InPcCharacters("caf\xC3\xA9 \xE2\x98\x95"), "caf\xC3\xA9 \xE2\x98\x95");
}

}  // namespace
}  // namespace vardex
