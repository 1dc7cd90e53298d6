// Whole runs that start at a byte: the command line's offset resolved against the file as the
// program does it, then the viewer on the simulated machine, in text and hex form, with NEXT
// going on from the portion that holds the byte and coming round to portion 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "cli/messages.h"
#include "cli/options.h"
#include "cli/start_offset.h"
#include "e2e/viewer_run.h"
#include "simulated/simulated_pc.h"
#include "state/messages.h"
#include "support/harness.h"
#include "viewer/viewer.h"

namespace vardex::e2e {
namespace {

constexpr uint32_t kCapacity = 65520;
// Five portions, the last one of 1,000 bytes.
constexpr uint32_t kFileSize = 4 * kCapacity + 1000;

// Lines of 16 bytes, each its own file offset in 15 digits and a line feed, so the line at the
// top tells where the window stands; portions begin at line starts.
std::string OffsetLines() {
  std::string text;
  char line[17];
  for (uint32_t at = 0; at < kFileSize; at += 16) {
    std::snprintf(line, sizeof line, "%015u\n", at);
    text += line;
  }
  return text.substr(0, kFileSize);
}

// A file without line feeds, so it opens in hex form; each 16-byte row holds one letter.
std::string LetterRows() {
  std::string bytes(kFileSize, ' ');
  for (uint32_t at = 0; at < kFileSize; ++at) bytes[at] = static_cast<char>('A' + at / 16 % 26);
  return bytes;
}

// The text row of the line that starts at a file offset ("000000000196576").
std::string TextLineAt(uint32_t offset) {
  char text[16];
  std::snprintf(text, sizeof text, "%015u", offset);
  return Place({{1, text}});
}

std::string OffsetColumn(const std::string& row) {
  return row.substr(4, 7);
}

std::string OffsetText(uint32_t offset) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X:", offset & 0xFFFFFF);
  return text;
}

// A run as the program makes it: the options parsed, the offset resolved against the size of
// the file in the machine's folder, then the viewer started at that byte.
class StartOffsetRun : public ::testing::Test {
 protected:
  // The message of a refusal, or empty when the viewer ran.
  std::string Run(const std::string& bytes, const std::vector<std::string>& arguments,
                  const std::string& keys = "") {
    viewer.reset();
    pc = MachineWithFile(bytes, "file.bin");
    pc->Type(keys);
    const auto parsed = ParseOptions(arguments);
    if (const auto* failure = std::get_if<Failure>(&parsed)) return failure->reason;
    const Options& options = std::get<Options>(parsed);
    uint32_t start = 0;
    if (options.offset) {
      const std::string path = (pc->Folder() / *options.file).string();
      const auto resolved =
          ResolveStartOffset(*options.offset, RegularFileSize(path), Quoted(*options.file));
      if (const auto* failure = std::get_if<Failure>(&resolved)) return failure->reason;
      start = std::get<uint32_t>(resolved);
    }
    viewer = std::make_unique<Viewer>(*pc, start);
    RunProgram(*viewer);
    return {};
  }
  std::string Row(int row) const { return pc->RowText(row); }

  std::unique_ptr<SimulatedPc> pc;
  std::unique_ptr<Viewer> viewer;
};

struct Case {
  std::string offset;
  uint16_t portionNo;
  // The window in hex form: the offsets of rows 3 and 24.
  uint32_t hexRow3;
  uint32_t hexRow24;
  // The window in text form: the offset of the line on row 3, and row 24's text.
  uint32_t textRow3;
  std::string textRow24;
  const char* warning;  // on row 2 at the first prompt
  // After one NEXT: the portion and the offset of its first byte.
  uint16_t nextPortionNo;
  uint32_t nextRow3;
};

TEST_F(StartOffsetRun, TheFirstScreenShowsTheByteAndNextGoesOnFromItsPortion) {
  constexpr const char* kWarning = kFileExceeds64K;
  // The row of the line that starts at an offset.
  const auto line = [](uint32_t offset) { return TextLineAt(offset); };
  const std::string blank(kScreenColumns, ' ');
  // A full portion is 4,095 lines and the empty line after its last LF; the short last one is
  // 62 lines and a last line of 8 bytes.
  const std::string lastLine = Place({{1, "00000000"}});
  const Case kCases[] = {
      {"0", 1, 0, 336, 0, line(336), kWarning, 2, kCapacity},
      // The last byte of portion 1: each form stops at its own last window.
      {std::to_string(kCapacity - 1), 1, kCapacity - 352, kCapacity - 16, kCapacity - 21 * 16,
       blank, kWarning, 2, kCapacity},
      {std::to_string(kCapacity), 2, kCapacity, kCapacity + 336, kCapacity, line(kCapacity + 336),
       kWarning, 3, 2 * kCapacity},
      {std::to_string(3 * kCapacity + 17), 4, 3 * kCapacity + 16, 3 * kCapacity + 352,
       3 * kCapacity + 16, line(3 * kCapacity + 352), kWarning, 5, 4 * kCapacity},
      // The last byte of the file, in its short last portion: no warning, and NEXT starts again.
      {std::to_string(kFileSize - 1), 5, 4 * kCapacity + 656, 4 * kCapacity + 992,
       4 * kCapacity + 41 * 16, lastLine, nullptr, 1, 0},
      {"-1", 5, 4 * kCapacity + 656, 4 * kCapacity + 992, 4 * kCapacity + 41 * 16, lastLine,
       nullptr, 1, 0},
      // 1,024 bytes before the end lie in portion 4, 24 bytes before its end.
      {"-1k", 4, 4 * kCapacity - 352, 4 * kCapacity - 16, 4 * kCapacity - 21 * 16, blank, kWarning,
       5, 4 * kCapacity},
  };
  const std::string text = OffsetLines();
  const std::string binary = LetterRows();
  for (const Case& c : kCases) {
    SCOPED_TRACE("-o " + c.offset);
    const std::string message = c.warning ? c.warning : "";

    ASSERT_EQ(Run(binary, {"-o", c.offset, "file.bin"}), "");
    EXPECT_TRUE(viewer->state.hexMode);
    EXPECT_EQ(viewer->state.portionNo, c.portionNo);
    EXPECT_EQ(Row(1), SizeRow("file.bin", kFileSize));
    EXPECT_EQ(Row(2), CommandRow("", message));
    const char letter = static_cast<char>('A' + c.hexRow3 / 16 % 26);
    EXPECT_EQ(Row(3), HexRow(c.hexRow3, letter, letter));
    EXPECT_EQ(OffsetColumn(Row(24)), OffsetText(c.hexRow24));
    // Only the portion that holds the byte was read.
    EXPECT_EQ(pc->Calls(DosCall::Read), 1);

    ASSERT_EQ(Run(binary, {"-o", c.offset, "file.bin"}, "next<Enter>"), "");
    EXPECT_EQ(viewer->state.portionNo, c.nextPortionNo);
    EXPECT_EQ(OffsetColumn(Row(3)), OffsetText(c.nextRow3));

    ASSERT_EQ(Run(text, {"-o", c.offset, "file.bin"}), "");
    EXPECT_FALSE(viewer->state.hexMode);
    EXPECT_EQ(viewer->state.portionNo, c.portionNo);
    const uint32_t portionStart = (c.portionNo - 1u) * kCapacity;
    const uint32_t topLine = (c.textRow3 - portionStart) / 16 + 1;
    const uint32_t lines = c.portionNo == 5 ? 63 : 4096;
    EXPECT_EQ(Row(1), TitleRow("file.bin", topLine, lines, 1, 15));
    EXPECT_EQ(Row(2), CommandRow("", message));
    EXPECT_EQ(Row(3), TextLineAt(c.textRow3));
    EXPECT_EQ(Row(24), c.textRow24);

    ASSERT_EQ(Run(text, {"-o", c.offset, "file.bin"}, "next<Enter>"), "");
    EXPECT_EQ(viewer->state.portionNo, c.nextPortionNo);
    EXPECT_EQ(Row(3), TextLineAt(c.nextRow3));
  }
}

TEST_F(StartOffsetRun, FromTheLastPortionNextComesRoundToEveryPortionInTurn) {
  ASSERT_EQ(Run(LetterRows(), {"-o", "-1", "file.bin"},
                "next<Enter>next<Enter>next<Enter>next<Enter>next<Enter>next<Enter>"),
            "");
  // Portions 5, 1, 2, 3, 4, 5 and 1 again.
  EXPECT_EQ(viewer->state.portionNo, 1);
  EXPECT_EQ(OffsetColumn(Row(3)), "000000:");
  EXPECT_EQ(Row(2), CommandRow("", kFileExceeds64K));
  EXPECT_EQ(pc->Calls(DosCall::MoveFilePointer), 1);
}

TEST_F(StartOffsetRun, AFindFromTheFirstScreenLooksFromTheWindowOn) {
  // 200,010 is in portion 4, which begins at 196,560 = "000000000196560", the only line with
  // "0000001" in it; the window opens on the line that starts at 200,000, below it.
  ASSERT_EQ(Run(OffsetLines(), {"-o", "200010", "file.bin"}), "");
  EXPECT_EQ(Row(3), TextLineAt(200000));
  ASSERT_EQ(Run(OffsetLines(), {"-o", "200010", "file.bin"}, "/0000001<Enter>"), "");
  EXPECT_EQ(Row(2), CommandRow("/0000001", kStringNotFound));
}

TEST_F(StartOffsetRun, OffsetsOutsideTheFileOrNotNumbersAreRefusedBeforeTheScreen) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } kCases[] = {
      {{"-o", "x", "file.bin"}, "invalid offset 'x'"},
      {{"-o", "1e9", "file.bin"}, "invalid offset '1e9'"},
      {{"-o", "1000000000", "file.bin"},
       "offset '1000000000' is at or past the end of 'file.bin' (263080 bytes)"},
      {{"-o", "263080", "file.bin"},
       "offset '263080' is at or past the end of 'file.bin' (263080 bytes)"},
      {{"-o", "-1M", "file.bin"}, "offset '-1M' is before the start of 'file.bin' (263080 bytes)"},
      {{"file.bin", "-o"}, "option '-o' requires an argument"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments[1]);
    EXPECT_EQ(Run(LetterRows(), c.arguments), c.message);
    EXPECT_FALSE(pc->DisplayTouched());
  }
}

}  // namespace
}  // namespace vardex::e2e
