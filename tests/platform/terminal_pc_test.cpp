// The terminal machine's services that need no terminal: the command tail, memory, the DOS
// file calls through the transfer area, the ports.
#include "platform/terminal_pc.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vardex {
namespace {

// The count byte decides how much is taken, so the carriage return that ends the tail is not part
// of the result and has to be checked on its own.
std::string CommandTail(TerminalPc& pc) {
  const std::span<uint8_t> psp = pc.Memory(pc.PspSegment());
  return std::string(psp.begin() + kPspTailText, psp.begin() + kPspTailText + psp[kPspTailLength]);
}

TEST(TerminalPc, TheArgumentsAreTheCommandTailAsDosPassesIt) {
  TerminalPc none({});
  EXPECT_EQ(none.Memory(none.PspSegment())[kPspTailLength], 0);

  // The tail is a blank before each argument: 1 + 9 + 1 + 5 = 16 characters, so the carriage
  // return stands at offset 16, just past the counted text.
  TerminalPc two({"notes.txt", "extra"});
  EXPECT_EQ(CommandTail(two), " notes.txt extra");
  EXPECT_EQ(two.Memory(two.PspSegment())[kPspTailText + 16], '\r');

  TerminalPc tabbed({"a\tb"});
  EXPECT_EQ(CommandTail(tabbed), " a\tb");

  // An overlong tail is cut, not refused. The blank and 125 characters make 126, which leaves the
  // last byte of the 256-byte PSP, FFh, for the carriage return.
  TerminalPc longName({std::string(200, 'n')});
  EXPECT_EQ(CommandTail(longName), " " + std::string(125, 'n'));
  EXPECT_EQ(longName.Memory(longName.PspSegment())[0xFF], '\r');
}

TEST(TerminalPc, AllocatesRealBlocksUntilMemoryRunsOut) {
  TerminalPc pc({});
  // Sizes are in paragraphs of 16 bytes, so the program's own block is set to 8 KB here, before
  // anything else is allocated.
  EXPECT_TRUE(pc.DosSetBlock(pc.PspSegment(), 0x200).Ok());
  const DosResult buffer = pc.DosAllocate(4096);
  ASSERT_TRUE(buffer.Ok());
  // 4096 paragraphs are 65536 bytes, a full segment. The last byte is written through one span and
  // read through a second, which shows that both view the same storage.
  std::span<uint8_t> block = pc.Memory(buffer.value);
  ASSERT_EQ(block.size(), 65536u);
  block[65535] = 0xAB;
  EXPECT_EQ(pc.Memory(buffer.value)[65535], 0xAB);

  // A request that fails returns the size of the largest free block in its value. Asking for
  // exactly that much must succeed, and afterwards even one paragraph fails, with 0 as the size
  // left.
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
  // A segment that belongs to no block gives an empty span, so the caller can test for it before
  // indexing.
  EXPECT_TRUE(pc.Memory(0x0001).empty());
}

TEST(TerminalPc, FindFirstFillsTheTransferAreaTheViewerSet) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vardex-dta-" + std::to_string(::getpid()));
  // The stream is a temporary, so the file is closed and its 300 bytes are written out before the
  // search reads the size.
  std::ofstream(file) << std::string(300, 'x');
  TerminalPc pc({});
  uint8_t area[kDiskTransferAreaBytes] = {};
  pc.DosSetTransferArea(area);
  EXPECT_TRUE(pc.DosFindFirst(file.c_str(), 0x06).Ok());
  std::filesystem::remove(file);
  EXPECT_EQ(area[kDtaFileSizeOffset], 0x2C);  // 300 = 012Ch
  EXPECT_EQ(area[kDtaFileSizeOffset + 1], 0x01);
  EXPECT_EQ(pc.DosFindFirst("/", 0x06).error, kDosNoMoreFiles);
}

TEST(TerminalPc, PortsNeverKeepTheViewerWaiting) {
  TerminalPc pc({});
  // The status bit is set on the very first read, so a loop that polls for it ends at once.
  EXPECT_EQ(pc.PortIn(kPortColourStatus) & 0x01, 0x01);
  pc.PortOut(kPortColourSelect, 0x01);  // the border: no effect, no terminal needed
  pc.PortOut(kPortSpeaker, 0x30);
  EXPECT_EQ(pc.PortIn(kPortSpeaker), 0x30);
}

}  // namespace
}  // namespace vardex
