// Golden rows of the hex view: the row layout, file offsets across portions and past 16 MiB,
// the character column with and without the printer-safe table, the highlight, and a real
// binary beside xxd.
#include "views/hex_view.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "simulated/simulated_pc.h"
#include "state/viewer_state.h"

namespace vardex {
namespace {

// Rows are compared over all 80 columns, so leftovers to the right of the text would show as well.
const std::string kBlankRow(80, ' ');

class HexViewTest : public ::testing::Test {
 protected:
  // The video is set up before any test draws or asks for the screen's attributes.
  HexViewTest() { screen.SetupVideo(); }

  // Sets only the portion and its place in the file. hexTop, the match and xlatPrt stay as the
  // test left them, so they are set before the call.
  void Draw(std::string_view bytes, uint16_t portionNo = 1, uint16_t capacity = 65520) {
    portion = bytes;
    state.portionLen = static_cast<uint16_t>(bytes.size());
    state.portionNo = portionNo;
    state.capacity = capacity;
    DrawHexView(screen, state, Portion());
  }

  // One letter per column, which lets a test write a row's highlight as a string of 80.
  std::string Attrs(int row) {
    const Attributes& attributes = screen.Attrs();
    return pc.RowAttrs(row, {{attributes.normal, 'n'}, {attributes.bright, 'B'}});
  }

  // A view into the portion string, good only until the next Draw replaces it.
  std::span<const uint8_t> Portion() const {
    return {reinterpret_cast<const uint8_t*>(portion.data()), portion.size()};
  }

  SimulatedPc pc;
  Screen screen{pc};
  ViewerState state;
  std::string portion;
};

TEST_F(HexViewTest, APortionEndingInsideARowClosesItsCharacterColumnThere) {
  // Twenty bytes make one full row of 16 and a second of 4, starting at offset 10h.
  Draw("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(pc.RowText(3),
            "    000000:    41424344  45464748  494A4B4C  4D4E4F50    [ABCDEFGHIJKLMNOP]     ");
  EXPECT_EQ(pc.RowText(4),
            "    000010:    51525354                                  [QRST]                 ");
  for (int row = 5; row <= 24; ++row) EXPECT_EQ(pc.RowText(row), kBlankRow) << row;
}

// Six digits below 16 MiB; a portion that reaches past it has all its offsets in eight.
TEST_F(HexViewTest, OffsetsCountFromThePortionsStartInSixOrEightDigits) {
  // The offset is (portionNo - 1) * capacity + hexTop: portion 258 starts at 257 * 65520 =
  // 100EFF0h. From FFF000h, 4096 bytes end with FFFFFFh and keep six digits; one byte more lies at
  // 1000000h and needs eight. The last case comes close to the top of 32 bits.
  const struct {
    uint16_t portionNo;
    uint16_t capacity;
    uint16_t portionLen;
    uint16_t hexTop;
    const char* offset;
  } kCases[] = {
      {1, 65520, 64, 16, "    000010:"},
      {2, 65520, 64, 0, "    00FFF0:"},
      {2, 32752, 64, 0, "    007FF0:"},
      // Portion 257 begins at FFF000h: a short one stays below 16 MiB, a full one goes past.
      {257, 65520, 64, 0, "    FFF000:"},
      {257, 65520, 4096, 0, "    FFF000:"},
      {257, 65520, 4097, 0, "  00FFF000:"},
      {257, 65520, 65520, 4096, "  01000000:"},
      {258, 65520, 64, 0, "  0100EFF0:"},
      {258, 65520, 64, 32, "  0100F010:"},
      {65535, 65520, 65520, 65504, "  FFEF0000:"},
  };
  for (const auto& c : kCases) {
    state.hexTop = c.hexTop;
    Draw(std::string(c.portionLen, '\0'), c.portionNo, c.capacity);
    EXPECT_EQ(pc.RowText(3), std::string(c.offset) +
                                 "    00000000  00000000  00000000  00000000    "
                                 "[................]     ")
        << c.portionNo << " " << c.portionLen;
  }
}

TEST_F(HexViewTest, TheCharacterColumnIsTranslatedForPrintersOrShownAsGlyphs) {
  const std::string bytes = "\x41\x60\x09\x7E\x7F\xB0\xAB";
  Draw(bytes);
  EXPECT_EQ(pc.RowText(3),
            "    000000:    4160097E  7FB0AB                          [A..~...]              ");
  // The first drawing shows that a fresh state translates. Without the table each byte appears as
  // its code page 437 glyph, and the brackets round the column turn into arrowheads.
  state.xlatPrt = false;
  Draw(bytes);
  EXPECT_EQ(pc.RowText(3),
            "    000000:    4160097E  7FB0AB                          "
            "\u25BAA`\u25CB~\u2302\u2591\u00BD\u25C4              ");
}

TEST_F(HexViewTest, AMatchAcrossARowEndIsBrightInDigitsAndCharacters) {
  state.matchShown = true;
  // Bytes 15 to 18 match: the last of row 3 and the first three of row 4.
  state.searchPos = 15;
  state.findLen = 4;
  Draw(std::string(40, 'x'));
  // Digits start at column 15 and characters at column 58. Byte 15 has its digits at 51 and 52,
  // after three groups of eight digits with two blanks each, and its character at 73.
  EXPECT_EQ(Attrs(3),
            std::string(51, 'n') + "BB" + std::string(20, 'n') + "B" + std::string(6, 'n'));
  EXPECT_EQ(Attrs(4),
            std::string(15, 'n') + "BBBBBB" + std::string(37, 'n') + "BBB" + std::string(19, 'n'));
  EXPECT_EQ(Attrs(5), std::string(80, 'n'));
  EXPECT_TRUE(state.matchShown);  // the loop clears it after drawing
}

TEST_F(HexViewTest, AFullWindowShows352Bytes) {
  // One byte more than 22 rows of 16 can hold. The last row starts at 150h = 336 and ends with
  // byte 351, so the 353rd byte must not appear.
  Draw(std::string(353, 'y'));
  EXPECT_EQ(pc.RowText(24),
            "    000150:    79797979  79797979  79797979  79797979    [yyyyyyyyyyyyyyyy]     ");
}

// The offsets and digits of a real binary, beside what xxd makes of the same bytes.
TEST_F(HexViewTest, ARealBinaryMatchesXxd) {
  const char* path = "/bin/ls";
  std::ifstream in(path, std::ios::binary);
  if (!in) GTEST_SKIP() << path << " is not here";
  std::string bytes(352, '\0');
  in.read(bytes.data(), 352);
  ASSERT_EQ(in.gcount(), 352);

  FILE* xxd = popen("xxd -l 352 /bin/ls 2>/dev/null", "r");
  ASSERT_NE(xxd, nullptr);
  std::vector<std::string> lines;
  char text[256];
  while (std::fgets(text, sizeof text, xxd) != nullptr) lines.emplace_back(text);
  // The shell's failure to find xxd shows only in the exit status, so it is checked before the
  // lines are counted.
  if (pclose(xxd) != 0 || lines.empty()) GTEST_SKIP() << "xxd is missing: no comparison made";
  ASSERT_EQ(lines.size(), 22u);

  // xxd writes lower-case digits in groups of two bytes, the view upper-case ones in groups of
  // four; without blanks and case the two can be compared.
  auto digitsOnly = [](const std::string& s) {
    std::string digits;
    for (char c : s) {
      if (c != ' ') digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return digits;
  };
  Draw(bytes);
  for (int row = 0; row < 22; ++row) {
    const std::string& line = lines[row];  // "00000150: 7f45 4c46 ...  .ELF..."
    const std::string ours = pc.RowText(3 + row);
    // xxd's offset has eight digits, so its first two are skipped to match the view's six and the
    // colon.
    EXPECT_EQ(ours.substr(4, 7), digitsOnly(line.substr(2, 7))) << row;
    // Both cuts hold 32 digits: 38 columns with three double blanks here, 39 with seven single
    // blanks in xxd's line.
    EXPECT_EQ(digitsOnly(ours.substr(15, 38)), digitsOnly(line.substr(10, 39))) << row;
  }
}

}  // namespace
}  // namespace vardex
