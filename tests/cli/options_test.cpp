// The command line: every option, the end of the options, the operands and each usage error.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vardex {
namespace {

using Action = Options::Action;

// One command line and what ParseOptions must make of it. The members from action on have
// defaults, so a row may stop early: rows without a trailing true expect quitIfOneScreen to be
// false.
struct Case {
  std::vector<std::string> arguments;
  // Rows that expect an error carry Action::View here only to fill the place, since the loop moves
  // on before comparing it.
  Action action = Action::View;
  // No value means that no operand was given, which is not the same as an empty name: {} expects
  // nullopt, while {""} expects the file "".
  std::optional<std::string> file;
  // The operands after the first, in the order given: "a", "b", "c" views "a" and ignores "b" and
  // "c".
  std::vector<std::string> ignored;
  std::string error;  // a usage error's message, or empty
  // Holds the text as typed next to the value, so "-o4k" expects 4096 and "4k".
  std::optional<StartOffset> offset;
  bool quitIfOneScreen = false;
};

// Puts brackets around each word, so that empty words and words with spaces can be told apart in a
// failure's trace: "-o", "", "f" becomes [-o][][f].
std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += "[" + word + "]";
  return joined;
}

// Each row goes through ParseOptions and gives either a Failure with the exact message or Options
// that are compared field by field. A new option needs rows for its short form, its long form, and
// a missing or unwanted value.
TEST(ParseOptions, ReadsTheCommandLineAsLinuxToolsDo) {
  // Order matters within a row. An option that needs a value takes the next word whatever it is,
  // so in "-o", "--", "f" the "--" is refused as an offset and does not end the options. In "-ho"
  // the h decides before the missing value of o is noticed, and of two offsets the last one
  // counts.
  const Case kCases[] = {
      {{}, Action::View, std::nullopt, {}, "", {}},
      {{"notes.txt"}, Action::View, "notes.txt", {}, "", {}},
      {{"my notes/a b.txt"}, Action::View, "my notes/a b.txt", {}, "", {}},
      {{"-"}, Action::View, "-", {}, "", {}},  // standard input
      {{""}, Action::View, "", {}, "", {}},
      {{"a", "b", "c"}, Action::View, "a", {"b", "c"}, "", {}},
      {{"-h"}, Action::Help, std::nullopt, {}, "", {}},
      {{"--help"}, Action::Help, std::nullopt, {}, "", {}},
      {{"--he"}, Action::Help, std::nullopt, {}, "", {}},  // an unambiguous abbreviation
      {{"-V"}, Action::Version, std::nullopt, {}, "", {}},
      {{"--version"}, Action::Version, std::nullopt, {}, "", {}},
      // Options may follow the file, as with other Linux tools.
      {{"notes.txt", "--help"}, Action::Help, std::nullopt, {}, "", {}},
      // The first of help, version or an error decides.
      {{"-hV"}, Action::Help, std::nullopt, {}, "", {}},
      {{"-V", "-x"}, Action::Version, std::nullopt, {}, "", {}},
      {{"-x", "--help"}, Action::View, std::nullopt, {}, "unknown option '-x'", {}},
      {{"--", "-h"}, Action::View, "-h", {}, "", {}},
      {{"--", "--", "x"}, Action::View, "--", {"x"}, "", {}},
      {{"a", "--", "-b"}, Action::View, "a", {"-b"}, "", {}},
      {{"-x"}, Action::View, std::nullopt, {}, "unknown option '-x'", {}},
      {{"-hx"}, Action::Help, std::nullopt, {}, "", {}},
      {{"-Vx"}, Action::Version, std::nullopt, {}, "", {}},
      {{"-xh"}, Action::View, std::nullopt, {}, "unknown option '-x'", {}},
      {{"--foo"}, Action::View, std::nullopt, {}, "unknown option '--foo'", {}},
      {{"--foo=bar"}, Action::View, std::nullopt, {}, "unknown option '--foo'", {}},
      {{"file", "--foo"}, Action::View, std::nullopt, {}, "unknown option '--foo'", {}},
      {{"--help=3"},
       Action::View,
       std::nullopt,
       {},
       "option '--help' doesn't allow an argument",
       {}},
      {{"--vers=x"},
       Action::View,
       std::nullopt,
       {},
       "option '--version' doesn't allow an argument",
       {}},
      // The start offset, in every way getopt_long takes a value; a negative one is a value too.
      {{"-o", "4k", "f"}, Action::View, "f", {}, "", StartOffset{4096, false, "4k"}},
      {{"-o4k", "f"}, Action::View, "f", {}, "", StartOffset{4096, false, "4k"}},
      {{"f", "-o", "-1M"}, Action::View, "f", {}, "", StartOffset{1048576, true, "-1M"}},
      {{"-o-1", "f"}, Action::View, "f", {}, "", StartOffset{1, true, "-1"}},
      {{"--offset=0x10", "f"}, Action::View, "f", {}, "", StartOffset{16, false, "0x10"}},
      {{"--offset", "-0x10", "f"}, Action::View, "f", {}, "", StartOffset{16, true, "-0x10"}},
      {{"--off=7", "-"}, Action::View, "-", {}, "", StartOffset{7, false, "7"}},
      {{"-o", "1", "-o", "2", "f"}, Action::View, "f", {}, "", StartOffset{2, false, "2"}},
      {{"-o", "1", "--", "-o"}, Action::View, "-o", {}, "", StartOffset{1, false, "1"}},
      {{"-o", "--", "f"}, Action::View, std::nullopt, {}, "invalid offset '--'", {}},
      {{"-o", "x", "f"}, Action::View, std::nullopt, {}, "invalid offset 'x'", {}},
      {{"-o", "1e9", "f"}, Action::View, std::nullopt, {}, "invalid offset '1e9'", {}},
      {{"-o", "", "f"}, Action::View, std::nullopt, {}, "invalid offset ''", {}},
      {{"-o", "99999999999999999999", "f"},
       Action::View,
       std::nullopt,
       {},
       "offset '99999999999999999999' is too large",
       {}},
      {{"-o"}, Action::View, std::nullopt, {}, "option '-o' requires an argument", {}},
      {{"f", "-o"}, Action::View, std::nullopt, {}, "option '-o' requires an argument", {}},
      {{"--offset"}, Action::View, std::nullopt, {}, "option '--offset' requires an argument", {}},
      {{"-ho"}, Action::Help, std::nullopt, {}, "", {}},
      {{"-o", "x", "--help"}, Action::View, std::nullopt, {}, "invalid offset 'x'", {}},
      {{"-F", "f"}, Action::View, "f", {}, "", {}, true},
      {{"f", "--quit-if-one-screen"}, Action::View, "f", {}, "", {}, true},
      {{"--quit"}, Action::View, std::nullopt, {}, "", {}, true},
      {{"-Fo7"}, Action::View, std::nullopt, {}, "", StartOffset{7, false, "7"}, true},
      {{"--quit-if-one-screen=yes"},
       Action::View,
       std::nullopt,
       {},
       "option '--quit-if-one-screen' doesn't allow an argument",
       {}},
  };
  // Run twice: getopt keeps its state between calls, and each parse must start afresh.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : kCases) {
      // Names the command line in any failure below, as the rows have no names of their own.
      SCOPED_TRACE(Joined(c.arguments));
      const auto parsed = ParseOptions(c.arguments);
      if (!c.error.empty()) {
        // An ASSERT and not an EXPECT, because std::get on the next line throws when the variant
        // holds something else.
        ASSERT_TRUE(std::holds_alternative<Failure>(parsed));
        EXPECT_EQ(std::get<Failure>(parsed).reason, c.error);
        continue;
      }
      // The streamed reason is evaluated only if the assertion fails, so std::get<Failure> is not
      // reached when Options came back.
      ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<Failure>(parsed).reason;
      const Options& options = std::get<Options>(parsed);
      EXPECT_EQ(options.action, c.action);
      // For help and version nothing else is compared. That is why the row "notes.txt", "--help"
      // can expect no file although one was named.
      if (c.action != Action::View) continue;
      EXPECT_EQ(options.file, c.file);
      EXPECT_EQ(options.ignored, c.ignored);
      EXPECT_EQ(options.offset, c.offset);
      EXPECT_EQ(options.quitIfOneScreen, c.quitIfOneScreen);
      // No row passes --mouse, so it must be off in every one of them; the next test turns it on.
      EXPECT_FALSE(options.mouse);
    }
  }
}

// Covers the option before the file, after it, and cut to "--mou", which must still be unambiguous
// among the long options.
TEST(ParseOptions, MouseIsALongOptionWithoutValue) {
  // Only the first element spells out its type: the list's element type is deduced from it, which
  // the bare inner braces would not allow.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--mouse", "f"}, {"f", "--mouse"}, {"--mou", "f"}}) {
    const auto parsed = ParseOptions(arguments);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << Joined(arguments);
    EXPECT_TRUE(std::get<Options>(parsed).mouse);
    // Shows that --mouse did not take the following word as its value.
    EXPECT_EQ(std::get<Options>(parsed).file, "f");
  }
  // The attached value is refused even though a file follows, and the message names the option
  // without the "=1".
  const auto valued = ParseOptions({"--mouse=1", "f"});
  ASSERT_TRUE(std::holds_alternative<Failure>(valued));
  EXPECT_EQ(std::get<Failure>(valued).reason, "option '--mouse' doesn't allow an argument");
}

}  // namespace
}  // namespace vardex
