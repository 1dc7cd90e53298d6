// The start offset's notation, and where it lands in files of given sizes.
#include "cli/start_offset.h"

#include <gtest/gtest.h>

#include <string>

namespace vardex {
namespace {

// Each text must parse to its amount, its direction and the text itself.
TEST(ParseStartOffset, DecimalHexadecimalSuffixesAndCountsFromTheEnd) {
  struct Case {
    std::string text;
    // The amount without its sign, after the suffix is applied; the minus goes into fromEnd, so
    // "-1k" is 1024 and true.
    uint64_t bytes;
    bool fromEnd;
  };
  // The suffixes k, M and G stand for powers of 1024 in either case and also follow hexadecimal
  // digits: "0x10k" is 16 x 1024 = 16384, and "2g" is 2 x 2^30 = 2147483648. The largest amount
  // taken is 2^64 - 1.
  const Case kCases[] = {
      {"0", 0, false},
      {"150000000", 150000000, false},
      {"007", 7, false},  // decimal still: no octal
      {"0x1F", 31, false},
      {"0Xff", 255, false},
      {"4k", 4096, false},
      {"4K", 4096, false},
      {"3M", 3145728, false},
      {"2g", 2147483648, false},
      {"0x10k", 16384, false},
      {"-1", 1, true},
      {"-1k", 1024, true},
      {"-0", 0, true},
      {"-0x20", 32, true},
      {"18446744073709551615", UINT64_MAX, false},
      {"15G", uint64_t{15} << 30, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseStartOffset(c.text);
    ASSERT_TRUE(std::holds_alternative<StartOffset>(parsed)) << std::get<Failure>(parsed).reason;
    // Compares the text too, because later messages quote the offset as the user typed it.
    EXPECT_EQ(std::get<StartOffset>(parsed), (StartOffset{c.bytes, c.fromEnd, c.text}));
  }
}

// There are two refusals: a notation that is not understood, and a well-formed amount that does
// not fit 64 bits.
TEST(ParseStartOffset, AnythingElseIsRefusedInWords) {
  // The notation is judged first. "16777216T" is invalid because T is no suffix, whatever its
  // size, while "17179869184G" is well formed and comes to 2^64, one more than fits.
  const struct {
    std::string text;
    std::string message;
  } kCases[] = {
      {"", "invalid offset ''"},
      {"x", "invalid offset 'x'"},
      {"1e9", "invalid offset '1e9'"},
      {"12 ", "invalid offset '12 '"},
      {"+5", "invalid offset '+5'"},
      {"--5", "invalid offset '--5'"},
      {"-", "invalid offset '-'"},
      {"k", "invalid offset 'k'"},
      {"0x", "invalid offset '0x'"},
      {"0xg", "invalid offset '0xg'"},
      {"1kk", "invalid offset '1kk'"},
      {"1T", "invalid offset '1T'"},
      {"1.5M", "invalid offset '1.5M'"},
      {"0x1A2B3Cz", "invalid offset '0x1A2B3Cz'"},
      {"12\x1b[2J", "invalid offset '12?[2J'"},  // no control sequence reaches the terminal
      {"18446744073709551616", "offset '18446744073709551616' is too large"},
      {"0x10000000000000000", "offset '0x10000000000000000' is too large"},
      {"16777216T", "invalid offset '16777216T'"},
      {"17179869184G", "offset '17179869184G' is too large"},  // 2^34 x 2^30
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseStartOffset(c.text);
    ASSERT_TRUE(std::holds_alternative<Failure>(parsed));
    EXPECT_EQ(std::get<Failure>(parsed).reason, c.message);
  }
}

// Resolving turns an amount and a direction into a position from the start of the file, or a
// refusal that names the bound it broke.
TEST(ResolveStartOffset, TheByteMustBeInTheFileAndWithinReach) {
  constexpr uint64_t kBig = 200000000;
  const struct {
    std::string text;
    // No value stands for a size that could not be measured. Such rows expect 0 and no refusal,
    // even for "12345".
    std::optional<uint64_t> size;
    // 32 bits are enough, since the furthest byte in reach, 4293853199, is below 2^32. Rows with a
    // message put 0 here, and it is not compared.
    uint32_t offset;
    std::string message;  // a refusal, or empty
  } kCases[] = {
      {"0", 1, 0, ""},
      {"150000000", kBig, 150000000, ""},
      {"-1", kBig, kBig - 1, ""},
      {"-1k", kBig, kBig - 1024, ""},
      {"-200000000", kBig, 0, ""},  // the first byte, counted from the end
      {"-1", 1, 0, ""},
      {"199999999", kBig, 199999999, ""},
      {"200000000", kBig, 0,
       "offset '200000000' is at or past the end of 'big.bin' (200000000 bytes)"},
      {"1000000000", kBig, 0,
       "offset '1000000000' is at or past the end of 'big.bin' (200000000 bytes)"},
      {"-0", kBig, 0, "offset '-0' is at or past the end of 'big.bin' (200000000 bytes)"},
      {"-200000001", kBig, 0,
       "offset '-200000001' is before the start of 'big.bin' (200000000 bytes)"},
      {"0", 0, 0, "offset '0' is at or past the end of 'big.bin' (0 bytes)"},
      {"1", 1, 0, "offset '1' is at or past the end of 'big.bin' (1 byte)"},
      // 65,535 portions of 65,520 bytes: the last byte the portion number can reach, and the next.
      {"4293853199", 1ULL << 33, 4293853199u, ""},
      {"4293853200", 1ULL << 33, 0,
       "offset '4293853200' is at or past 4293853200 bytes, as far as vardex reaches"},
      {"5G", 6ULL << 30, 0, "offset '5G' is at or past 4293853200 bytes, as far as vardex reaches"},
      // Nothing measurable there: the viewer says what is wrong with the name.
      {"-1", std::nullopt, 0, ""},
      {"12345", std::nullopt, 0, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseStartOffset(c.text);
    // Every text in this table is valid notation, so a failure here points to the parser and not
    // to the resolving.
    ASSERT_TRUE(std::holds_alternative<StartOffset>(parsed));
    // The name is passed with its quotes already on, and the messages hold it exactly so.
    const auto resolved = ResolveStartOffset(std::get<StartOffset>(parsed), c.size, "'big.bin'");
    if (c.message.empty()) {
      ASSERT_TRUE(std::holds_alternative<uint32_t>(resolved)) << std::get<Failure>(resolved).reason;
      EXPECT_EQ(std::get<uint32_t>(resolved), c.offset);
    } else {
      ASSERT_TRUE(std::holds_alternative<Failure>(resolved));
      EXPECT_EQ(std::get<Failure>(resolved).reason, c.message);
    }
  }
}

}  // namespace
}  // namespace vardex
