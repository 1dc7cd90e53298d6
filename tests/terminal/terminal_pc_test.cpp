// The terminal machine's services that need no terminal: the command tail and the file it
// names, memory, the DOS file calls through the transfer area, the ports.
#include "terminal/terminal_pc.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/encoding_for.h"
#include "support/test_folder.h"

namespace vardex {
namespace {

using namespace std::string_literals;

std::string CommandTail(TerminalPc& pc) {
  const std::span<uint8_t> psp = pc.Memory(pc.PspSegment());
  return std::string(psp.begin() + kPspTailText, psp.begin() + kPspTailText + psp[kPspTailLength]);
}

// The name the viewer passes to DOS: the tail's first blank-separated word, as a C string.
std::string ViewerName(TerminalPc& pc) {
  const std::string tail = CommandTail(pc);
  const size_t start = tail.find_first_not_of(' ');
  const std::string word = tail.substr(start, tail.find(' ', start) - start);
  return word.c_str();
}

TEST(TerminalPc, TheFileArgumentIsTheCommandTailAsDosPassesIt) {
  const struct {
    const char* name;
    std::optional<std::string> argument;
    std::string tail;
  } kCases[] = {
      {"no argument", std::nullopt, ""},
      {"a name", "notes.txt", " notes.txt"},
      {"a tab is part of the name", "a\tb", " a\tb"},
      // Blanks would end the viewer's name; 00h does not, and the PC shows it as a blank.
      {"blanks inside", "my notes/a  b.txt", " my\0notes/a\0\0b.txt"s},
      {"a leading blank", " x", " \0x"s},
      {"a long path keeps its end", std::string(75, 'd') + "/" + std::string(124, 'n'),
       " /" + std::string(124, 'n')},
      // Nothing but blanks, or nothing: the viewer finds no name and prints its usage.
      {"empty", "", " "},
      {"blanks only", "   ", "    "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TerminalPc pc(c.argument);
    EXPECT_EQ(CommandTail(pc), c.tail);
    EXPECT_EQ(pc.Memory(pc.PspSegment())[kPspTailText + c.tail.size()], '\r');
  }
  TerminalPc longest(std::string(200, 'n'));
  EXPECT_EQ(longest.Memory(longest.PspSegment())[0xFF], '\r');
}

class TerminalPcFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = NewTestFolder("names") / "my  notes";
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder.parent_path()); }

  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder / name) << bytes;
    return folder / name;
  }

  // Finds and opens the name, reads it and gives back its size from the transfer area and
  // its bytes, or "failed".
  static std::string FindOpenRead(TerminalPc& pc, const std::string& name) {
    uint8_t area[kDiskTransferAreaBytes] = {};
    pc.DosSetTransferArea(area);
    if (!pc.DosFindFirst(name.c_str(), 0x06).Ok()) return "failed";
    const DosResult opened = pc.DosOpen(name.c_str(), 0);
    if (!opened.Ok()) return "failed";
    uint8_t bytes[64] = {};
    const DosResult read = pc.DosRead(opened.value, bytes, sizeof bytes);
    pc.DosClose(opened.value);
    return std::to_string(area[kDtaFileSizeOffset]) + " " + std::string(bytes, bytes + read.value);
  }

  std::filesystem::path folder;
};

TEST_F(TerminalPcFiles, TheNameInTheTailOpensTheWholeArgument) {
  const std::filesystem::path file = Write("a b.txt", "blanks");
  Write("other.txt", "other");
  TerminalPc pc(file.string());
  ASSERT_EQ(ViewerName(pc), file.string().substr(0, file.string().find(' ')));
  EXPECT_EQ(FindOpenRead(pc, ViewerName(pc)), "6 blanks");
  // Any other name is passed on as it is.
  EXPECT_EQ(FindOpenRead(pc, (folder / "other.txt").string()), "5 other");
  EXPECT_EQ(FindOpenRead(pc, "my"), "failed");
}

TEST_F(TerminalPcFiles, ANameInTheLocalesEncodingIsPlacedInThePcsCharacters) {
  const EncodingFor utf8("C.UTF-8");
  const std::filesystem::path file = Write("caf\u00E9 \u2615.txt", "coffee");
  TerminalPc pc(file.string());
  EXPECT_TRUE(CommandTail(pc).ends_with("/caf\x82"s + '\0' + "?.txt"));
  EXPECT_EQ(FindOpenRead(pc, ViewerName(pc)), "6 coffee");
  // The tail holds 125 characters after its blank, not 125 bytes of UTF-8.
  std::string accents(100, 'x');
  for (int i = 0; i < 100; ++i) accents += "\u00E9";
  TerminalPc accented(accents);
  EXPECT_EQ(CommandTail(accented), " " + std::string(25, 'x') + std::string(100, '\x82'));
}

TEST_F(TerminalPcFiles, APathLongerThanTheTailIsOpenedWhole) {
  std::filesystem::path deep = folder;
  while (deep.string().size() < 300) deep /= std::string(40, 'd');
  std::filesystem::create_directories(deep);
  std::ofstream(deep / "end.txt") << "deep";
  TerminalPc pc((deep / "end.txt").string());
  EXPECT_EQ(ViewerName(pc).size(), 125u);
  EXPECT_EQ(FindOpenRead(pc, ViewerName(pc)), "4 deep");
}

TEST_F(TerminalPcFiles, StandardInputIsServedFromItsDescriptor) {
  const std::filesystem::path copy = Write("copy", "from a pipe");
  const int descriptor = ::open(copy.c_str(), O_RDONLY);
  ASSERT_GE(descriptor, 0);
  std::filesystem::remove(copy);  // a copy has no name
  TerminalPc pc("-");
  pc.ServeArgumentFrom(descriptor, 0);
  ASSERT_EQ(CommandTail(pc), " -");
  EXPECT_EQ(FindOpenRead(pc, "-"), "11 from a pipe");
  // Every opening reads from the start, also while an earlier handle is still open.
  const DosResult first = pc.DosOpen("-", 0);
  ASSERT_TRUE(first.Ok());
  uint8_t bytes[4] = {};
  ASSERT_EQ(pc.DosRead(first.value, bytes, sizeof bytes).value, 4);
  EXPECT_EQ(FindOpenRead(pc, "-"), "11 from a pipe");
  pc.DosClose(first.value);
  ::close(descriptor);
}

TEST(TerminalPc, AllocatesRealBlocksUntilMemoryRunsOut) {
  TerminalPc pc;
  EXPECT_TRUE(pc.DosSetBlock(pc.PspSegment(), 0x200).Ok());
  const DosResult buffer = pc.DosAllocate(4096);
  ASSERT_TRUE(buffer.Ok());
  std::span<uint8_t> block = pc.Memory(buffer.value);
  ASSERT_EQ(block.size(), 65536u);
  block[65535] = 0xAB;
  EXPECT_EQ(pc.Memory(buffer.value)[65535], 0xAB);

  const DosResult tooMuch = pc.DosAllocate(0xFFFF);
  EXPECT_EQ(tooMuch.error, kDosInsufficientMemory);
  const DosResult rest = pc.DosAllocate(tooMuch.value);
  ASSERT_TRUE(rest.Ok());
  EXPECT_NE(rest.value, buffer.value);
  EXPECT_EQ(pc.Memory(rest.value).size(), size_t{tooMuch.value} * 16);
  const DosResult none = pc.DosAllocate(1);
  EXPECT_EQ(none.error, kDosInsufficientMemory);
  EXPECT_EQ(none.value, 0);

  EXPECT_EQ(pc.Memory(kBiosDataSegment).size(), 256u);
  EXPECT_EQ(pc.Memory(kColourVideoSegment).size(), size_t{kVideoPageBytes});
  EXPECT_TRUE(pc.Memory(kMonoVideoSegment).empty());  // only the adapter in use has memory
  EXPECT_TRUE(pc.Memory(0x0001).empty());
}

TEST(TerminalPc, FindFirstFillsTheTransferAreaTheViewerSet) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vardex-dta-" + std::to_string(::getpid()));
  std::ofstream(file) << std::string(300, 'x');
  TerminalPc pc;
  uint8_t area[kDiskTransferAreaBytes] = {};
  pc.DosSetTransferArea(area);
  EXPECT_TRUE(pc.DosFindFirst(file.c_str(), 0x06).Ok());
  std::filesystem::remove(file);
  EXPECT_EQ(area[kDtaFileSizeOffset], 0x2C);  // 300 = 012Ch
  EXPECT_EQ(area[kDtaFileSizeOffset + 1], 0x01);
  EXPECT_EQ(pc.DosFindFirst("/", 0x06).error, kDosNoMoreFiles);
}

TEST(TerminalPc, PortsNeverKeepTheViewerWaiting) {
  TerminalPc pc;
  EXPECT_EQ(pc.PortIn(kPortColourStatus) & 0x01, 0x01);
  pc.PortOut(kPortColourSelect, 0x01);  // the border: no effect, no terminal needed
  pc.PortOut(kPortSpeaker, 0x30);
  EXPECT_EQ(pc.PortIn(kPortSpeaker), 0x30);
}

}  // namespace
}  // namespace vardex
