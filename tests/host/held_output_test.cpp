// Texts printed while the screen is up stay bounded however often they are printed.
#include "host/held_output.h"

#include <gtest/gtest.h>

#include <string>

namespace vardex {
namespace {

constexpr char kNotFound[] = "\r\nVX05: File not found.\r\n";
constexpr char kReadFailed[] = "\r\nVX07: DOS READ service failed - return code  5.\r\n";

TEST(HeldOutput, ARepeatedTextIsHeldOnceAtItsLastPlace) {
  HeldOutput held;
  held.Append(kNotFound);
  held.Append(kReadFailed);
  // Of 2001 appends in all, two distinct texts stay held, so 1999 count as left out. The first
  // repeat moves kNotFound behind kReadFailed, which is why the expected order is the reverse of
  // the first two appends.
  for (int i = 0; i < 1999; ++i) held.Append(kNotFound);
  EXPECT_EQ(held.Text(), std::string(kReadFailed) + kNotFound);
  EXPECT_EQ(held.LeftOut(), 1999u);
}

TEST(HeldOutput, OnlyTheLastSixteenDistinctTextsAreHeld) {
  HeldOutput held;
  std::string expected;
  for (int i = 1; i <= 20; ++i) {
    const std::string text = "text " + std::to_string(i) + "\r\n";
    held.Append(text);
    // Texts 5 to 20 are the sixteen that remain; the four oldest give way and count as left out.
    if (i > 4) expected += text;
  }
  EXPECT_EQ(held.Text(), expected);
  EXPECT_EQ(held.LeftOut(), 4u);

  held.Clear();
  // An empty text takes no place, and Clear has also reset the count from 4.
  held.Append("");
  EXPECT_TRUE(held.Empty());
  EXPECT_EQ(held.LeftOut(), 0u);
}

TEST(HeldOutput, TheNoteOnWhatIsLeftOutCountsInWords) {
  const struct {
    int appended;
    std::string note;
  } kCases[] = {
      {1, ""},
      {2, "vardex: 1 more text printed on the viewer's screen is left out\n"},
      {3, "vardex: 2 more texts printed on the viewer's screen are left out\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.appended);
    HeldOutput held;
    // Repeats of one text leave a single copy held, so the note counts one less than appended: 3
    // appends give "2 more texts".
    for (int i = 0; i < c.appended; ++i) held.Append(kNotFound);
    EXPECT_EQ(held.LeftOutNote(), c.note);
  }
}

}  // namespace
}  // namespace vardex
