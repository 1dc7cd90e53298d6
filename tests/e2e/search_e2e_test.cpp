// Finds from the command line and F9 through the whole program: what the screen shows after a
// key script, the found characters bright and every other cell of the data area normal.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "e2e/command_screens.h"
#include "state/messages.h"

namespace vardex::e2e {
namespace {

// 100 lines "L1" to "L100"; lines 3 and 5 also hold a k.
std::string HundredLines() {
  std::string text;
  for (int n = 1; n <= 100; ++n) {
    text += 'L';
    text += std::to_string(n);
    if (n == 3 || n == 5) text += " k";
    if (n < 100) text += '\n';
  }
  return text;
}

// One line of 200 columns with markers at columns 25, 60, 100 and 190, then a short line.
std::string WideLine() {
  std::string line(200, '.');
  line.replace(24, 2, "@A");
  line.replace(59, 2, "@B");
  line.replace(99, 2, "@C");
  line.replace(189, 2, "@D");
  return line + "\nend";
}

struct TextFind {
  const char* name;
  std::string file;
  const char* keys;
  int line, lines, column, columns;  // the title line afterwards
  int brightRow;                     // the screen row of the match, 0 for none
  int first, last;                   // its bright columns
  const char* rowText;               // that row's text, or nullptr
  int beeps = 0;                     // from refusals along the way
};

TEST(SearchE2e, TextFindsShowTheMatchAndOnlyTheMatchBright) {
  const TextFind cases[] = {
      {"case-blind ABC", "xABC\naBc\nabc\n", "/abc<Enter>", 1, 4, 1, 4, 3, 2, 4, "xABC"},
      {"case-blind aBc", "xABC\naBc\nabc\n", "/abc<Enter><F9>", 1, 4, 1, 4, 4, 1, 3, "aBc"},
      {"case-blind abc", "xABC\naBc\nabc\n", "/abc<Enter><F9><F9>", 1, 4, 1, 4, 5, 1, 3, "abc"},
      {"exact finds abc only", "xABC\naBc\nabc\n", "case m<Enter>/abc<Enter>", 1, 4, 1, 4, 5, 1, 3,
       "abc"},
      {"FIND word", "xABC\naBc\nabc\n", "f aBc<Enter>", 1, 4, 1, 4, 3, 2, 4, "xABC"},
      {"hex 61 is only a", "Aa\n", "'61<Enter>", 1, 2, 1, 2, 3, 2, 2, "Aa"},
      {"aa in aaaa", "aaaa", "/aa<Enter>", 1, 1, 1, 4, 3, 1, 2, "aaaa"},
      {"aa F9 once", "aaaa", "/aa<Enter><F9>", 1, 1, 1, 4, 3, 2, 3, "aaaa"},
      {"aa F9 twice", "aaaa", "/aa<Enter><F9><F9>", 1, 1, 1, 4, 3, 3, 4, "aaaa"},
      {"bad hex pair keeps the find string", "abc abc", "/abc<Enter>'41zz<Enter><F9>", 1, 1, 1, 7,
       3, 5, 7, "abc abc", 1},
      {"odd hex digits keep the find string", "abc abc", "/abc<Enter>'4<Enter><F9>", 1, 1, 1, 7, 3,
       5, 7, "abc abc", 1},
      {"line 25 to the 11th row", HundredLines(), "/l25<Enter>", 15, 100, 1, 4, 13, 1, 3, "L25"},
      {"line 95 in the last window", HundredLines(), "/l95<Enter>", 79, 100, 1, 4, 19, 1, 3, "L95"},
      {"line 5 from line 30", HundredLines(), "/k<Enter>30<Enter><F9>", 1, 100, 1, 4, 7, 4, 4,
       "L5 k"},
      {"column 100", WideLine(), "/@c<Enter>", 1, 2, 70, 200, 3, 31, 32, nullptr},
      {"column 190 clamped", WideLine(), "/@d<Enter>", 1, 2, 121, 200, 3, 70, 71, nullptr},
      {"column 25 from 50", WideLine(), "right 49<Enter>/@a<Enter>", 1, 2, 1, 200, 3, 25, 26,
       nullptr},
      {"column 60 stays", WideLine(), "/@b<Enter>", 1, 2, 1, 200, 3, 60, 61, nullptr},
      {"after a tab, tabs on", "\tx\n" + std::string(100, '.'), "right 4<Enter>/x<Enter>", 1, 2, 5,
       100, 3, 5, 5, "    x"},
      {"after a tab, tabs off", "\tx\n" + std::string(100, '.'),
       "tabs off<Enter>right 4<Enter>/x<Enter>", 1, 2, 1, 100, 3, 2, 2, "\tx"},
      {"F9 after TOP: line 0 pass", "xx ab ab\n" + std::string(29, '\n'),
       "/ab<Enter><PgDn><F1><F9>", 1, 31, 1, 8, 0, 0, 0, "xx ab ab"},
      {"F9 after TOP: then line 1", "xx ab ab\n" + std::string(29, '\n'),
       "/ab<Enter><PgDn><F1><F9><F9>", 1, 31, 1, 8, 3, 4, 5, "xx ab ab"},
  };
  for (const TextFind& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedPc pc;
    Viewer viewer(pc);
    RunOnFile(pc, viewer, c.file, c.keys);
    EXPECT_EQ(pc.RowText(1), TitleRow(c.line, c.lines, c.column, c.columns));
    EXPECT_EQ(pc.RowText(2), CommandRow(""));
    if (c.rowText != nullptr) {
      EXPECT_EQ(pc.RowText(c.brightRow == 0 ? 3 : c.brightRow), TextRow(c.rowText));
    }
    for (int row = 3; row <= 24; ++row) {
      EXPECT_EQ(RowAttrs(pc, row),
                row == c.brightRow ? BrightCells(c.first, c.last) : BrightCells(1, 0))
          << "row " << row;
    }
    EXPECT_EQ(pc.Beeps(), c.beeps);
  }
}

struct HexFind {
  const char* name;
  std::string file;
  const char* keys;
  uint16_t hexTop;          // the offset of the first row shown
  int brightRow;            // screen row of the match
  int firstByte, lastByte;  // its bytes within the row
};

// The screen columns of byte p of a hex row: two digits, and one in the character column.
std::string HexBrightCells(int firstByte, int lastByte) {
  std::string attrs(80, 'n');
  for (int p = firstByte; p <= lastByte; ++p) {
    const int digit = 16 + 10 * (p / 4) + 2 * (p % 4);
    attrs[digit - 1] = attrs[digit] = 'B';
    attrs[59 + p - 1] = 'B';
  }
  return attrs;
}

std::string Dots(size_t length, std::initializer_list<std::pair<size_t, std::string_view>> marks) {
  std::string bytes(length, '.');
  for (const auto& [at, text] : marks) bytes.replace(at, text.size(), text);
  return bytes;
}

TEST(SearchE2e, HexFindsBringTheMatchIntoViewAndShowItBright) {
  // 65,520 bytes without a line feed open in the hex form; 400 do not.
  const std::string full = Dots(65520, {{1000, "QZ"}, {65500, "QW"}});
  const HexFind cases[] = {
      {"CR LF pair", "ab\r\ncd\r\n", "hex<Enter>'0d0a<Enter>", 0, 3, 2, 3},
      {"offset 1,000", full, "/qz<Enter>", 816, 14, 8, 9},
      {"offset 65,500", full, "/qw<Enter>", 65168, 23, 12, 13},
      {"399 of 400 bytes", Dots(399, {}) + "Z", "hex<Enter>/z<Enter>", 48, 24, 15, 15},
  };
  for (const HexFind& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedPc pc;
    Viewer viewer(pc);
    RunOnFile(pc, viewer, c.file, c.keys);
    EXPECT_EQ(pc.RowText(3), HexRow(c.hexTop, std::string_view(c.file).substr(c.hexTop, 16)));
    for (int row = 3; row <= 24; ++row) {
      EXPECT_EQ(RowAttrs(pc, row),
                row == c.brightRow ? HexBrightCells(c.firstByte, c.lastByte) : BrightCells(1, 0))
          << "row " << row;
    }
  }
}

struct Refusal {
  const char* name;
  std::string file;
  const char* keys;
  const char* command;  // left in the command field
  const char* message;
  int line;  // the title line's line number afterwards
};

TEST(SearchE2e, RefusedAndFailedFindsKeepTheCommandAndSayWhy) {
  const Refusal cases[] = {
      {"slash alone", "abc", "/<Enter>", "/", kParameterMissing, 1},
      {"apostrophe alone", "abc", "'<Enter>", "'", kParameterMissing, 1},
      {"FIND alone", "abc", "find<Enter>", "find", kParameterMissing, 1},
      {"F alone", "abc", "f<Enter>", "f", kParameterMissing, 1},
      {"odd digit count", "abc", "'4<Enter>", "'4", kInvalidParameter, 1},
      {"not a hex digit", "abc", "'4G<Enter>", "'4G", kInvalidParameter, 1},
      {"F9 with no string", "abc", "<F9>", "", kNoFindString, 1},
      {"no CR LF in a line", "ab\r\ncd\r\n", "'0d0a<Enter>", "'0d0a", kStringNotFound, 1},
      {"61 is not A", "Aa\n", "'61<Enter><F9>", "", kStringNotFound, 1},
      {"aa a fourth time", "aaaa", "/aa<Enter><F9><F9><F9>", "", kStringNotFound, 1},
      {"exact case", "xABC\naBc\nabc\n", "case m<Enter>/abc<Enter><F9>", "", kStringNotFound, 1},
      {"no wrap above the window", HundredLines(), "30<Enter>/k<Enter>", "/k", kStringNotFound, 30},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedPc pc;
    Viewer viewer(pc);
    RunOnFile(pc, viewer, c.file, c.keys);
    EXPECT_EQ(pc.RowText(2), CommandRow(c.command, c.message));
    EXPECT_EQ(pc.Beeps(), 1);
    EXPECT_EQ(viewer.state.topLine, c.line);
  }
}

}  // namespace
}  // namespace vardex::e2e
