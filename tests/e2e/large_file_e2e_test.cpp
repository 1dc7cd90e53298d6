// Whole runs on files past the PC's sizes, on the simulated machine: sparse files of 32 MiB and
// 5 GiB show their whole size on row 1 and eight-digit offsets past 16 MiB, while a file of one
// portion shows both as ever.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "e2e/viewer_run.h"
#include "simulated/simulated_pc.h"
#include "support/harness.h"
#include "viewer/viewer.h"

namespace vardex::e2e {
namespace {

TEST(LargeFileRun, RowOneHasTheWholeSizeAndRowThreeTheWholeOffset) {
  const std::string zeros = "00000000  00000000  00000000  00000000    [................]";
  const struct {
    const char* name;
    uint64_t size;
    uint32_t start;
    std::string sizeText;  // columns 39 to 80
    std::string row3;
  } kCases[] = {
      {"one.bin", 65520, 0, SizeRow("", 65520).substr(38), "    000000:    " + zeros},
      {"big.bin", 32 << 20, 0x1800000, "          File size is 33554432 Bytes     ",
       "  01800000:    " + zeros},
      // DOS's size stops at FFFFFFFFh: the file holds that many bytes or more.
      {"huge.bin", uint64_t{5} << 30, 0x1800000, "       File size is \u22654294967295 Bytes     ",
       "  01800000:    " + zeros},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    SimulatedPc pc;
    std::error_code error;
    std::filesystem::resize_file(pc.WriteFile(c.name, ""), c.size, error);
    if (error) GTEST_SKIP() << "no sparse file of " << c.size << " bytes here";
    pc.SetCommandTail(std::string(" ") + c.name);
    Viewer viewer(pc, c.start);
    RunProgram(viewer);
    EXPECT_EQ(pc.RowText(1), Place({{1, "VARDEX"}, {9, c.name}}).substr(0, 38) + c.sizeText);
    EXPECT_EQ(pc.RowText(3), Place({{1, c.row3}}));
  }
}

}  // namespace
}  // namespace vardex::e2e
