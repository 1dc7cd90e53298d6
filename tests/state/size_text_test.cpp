// The size text: the whole size with its last digit in one column, the words before it moved
// left as it grows, and the size DOS cannot say shown as at least what it says.
#include "state/size_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vardex {
namespace {

TEST(SizeText, TheWholeSizeEndsInOneColumn) {
  const struct {
    uint32_t size;
    const char* text;  // the 42 characters, which start at screen column 39
  } kCases[] = {
      {0, "            File size is      0 Bytes     "},
      {601, "            File size is    601 Bytes     "},
      {999999, "            File size is 999999 Bytes     "},
      {1000000, "           File size is 1000000 Bytes     "},
      {33554432, "          File size is 33554432 Bytes     "},
      {4293853200u, "        File size is 4293853200 Bytes     "},
      {4294967294u, "        File size is 4294967294 Bytes     "},
      // Where DOS's 32-bit size stops: the file holds this many bytes or more.
      {4294967295u,
       "       File size is \xF2"
       "4294967295 Bytes     "},
  };
  for (const auto& c : kCases) {
    // Whatever a larger size left there before is written over.
    std::string text(42, '#');
    WriteSizeText(c.size, {reinterpret_cast<uint8_t*>(text.data()), text.size()});
    EXPECT_EQ(text, c.text) << c.size;
  }
}

}  // namespace
}  // namespace vardex
