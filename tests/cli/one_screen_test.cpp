// -F's rows: which inputs fit the data area, the rows being those the text view draws of them,
// and their glyphs holding no control byte in either kind of locale.
#include "cli/one_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/encoding_for.h"
#include "support/harness.h"

namespace vardex {
namespace {

std::string Lines(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += std::to_string(n) + "\n";
  return text;
}

// Every byte but the line and tab controls, in rows of 80.
std::string AllBytes() {
  std::string row;
  std::string text;
  for (int code = 0; code < 256; ++code) {
    if (code == '\n' || code == '\r' || code == '\t') continue;
    row += static_cast<char>(code);
    if (row.size() == 80) text += row + "\n", row.clear();
  }
  return text + row;
}

// The data area's rows as the viewer draws them on the simulated machine, in PC codes.
std::vector<std::string> ViewerRows(const std::string& bytes) {
  const auto pc = MachineWithFile(bytes);
  Viewer viewer(*pc);
  RunProgram(viewer);
  std::vector<std::string> rows;
  for (int row = 3; row <= 24; ++row) {
    std::string cells;
    for (int column = 1; column <= 80; ++column) {
      cells += static_cast<char>(pc->CharAt(row, column));
    }
    rows.push_back(cells);
  }
  return rows;
}

TEST(OneScreenRows, AreTheTextViewsRowsOfInputThatFits) {
  const std::string kFits[] = {
      "one line",
      "a\tb\n",
      Lines(22),         // and the empty line after its last LF, which shows nothing
      Lines(21) + "22",  // no LF at the end
      Lines(21) + "\n",  // the 22nd line empty
      std::string(80, 'x') + "\n" + std::string(80, 'y'),
      std::string(79, 'x') + "\t",  // a tab at column 80 takes one column
      "\t\tx\n1234567\tz\n",
      // Carriage returns: before a LF none is shown; any other is a cell of its own.
      "crlf\r\nnext\r\n",
      "a\rb\n",
      "two\r\r\n",
      "ends in CR\r",
      std::string(79, 'x') + "\r\n",
      std::string(79, 'x') + "\r",
      AllBytes(),
  };
  for (const std::string& input : kFits) {
    SCOPED_TRACE(testing::PrintToString(input));
    const auto rows = OneScreenRows(input);
    ASSERT_TRUE(rows.has_value());
    ASSERT_LE(rows->size(), 22u);
    const std::vector<std::string> drawn = ViewerRows(input);
    for (size_t row = 0; row < drawn.size(); ++row) {
      const std::string ours = row < rows->size() ? (*rows)[row] : "";
      EXPECT_EQ(ours + std::string(80 - ours.size(), ' '), drawn[row]) << "row " << row + 3;
    }
  }
  EXPECT_EQ(OneScreenRows(Lines(3)), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(OneScreenRows("a\r\rb\r\n"), (std::vector<std::string>{"a\r\rb"}));
}

TEST(OneScreenRows, NoneForInputWiderOrLongerThanTheDataArea) {
  const std::string kTooBig[] = {
      Lines(23),
      Lines(22) + "x",
      Lines(22) + "\r",  // a lone CR is a line's content
      std::string(81, 'x'),
      std::string(80, 'x') + "\t",
      std::string(73, 'x') + "\t\t",
      std::string(80, 'x') + "\r",  // a lone CR takes a column
      std::string(80, 'x') + "\r\r\n",
      std::string(512, 'x'),  // what opens in the hex form is wider still
  };
  for (const std::string& input : kTooBig) {
    SCOPED_TRACE(testing::PrintToString(input));
    EXPECT_FALSE(OneScreenRows(input).has_value());
  }
}

TEST(ShownRows, HoldNoControlByteButTheLineEnds) {
  std::string everyCode;
  for (int code = 0; code < 256; ++code) everyCode += static_cast<char>(code);
  const std::vector<std::string> rows = {everyCode.substr(0, 128), everyCode.substr(128)};
  for (const char* locale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    const EncodingFor encoding(locale);
    const std::string shown = ShownRows(rows, std::string(locale) == "C.UTF-8");
    size_t lineEnds = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
      const auto byte = static_cast<unsigned char>(shown[i]);
      if (byte == '\n') {
        ++lineEnds;
        continue;
      }
      EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "at " << i;
      // No C1 control, in UTF-8 or as a byte of its own.
      EXPECT_FALSE(byte == 0xC2 && i + 1 < shown.size() &&
                   static_cast<unsigned char>(shown[i + 1]) <= 0x9F)
          << "at " << i;
    }
    EXPECT_EQ(lineEnds, 2u);
  }
  const EncodingFor utf8("C.UTF-8");
  EXPECT_EQ(ShownRows({"a\033b\r", ""}, true), "a\u2190b\u266A\n\n");  // ← ♪
  EXPECT_EQ(ShownRows({"\x01\xB0"}, false), "..\n");
}

}  // namespace
}  // namespace vardex
