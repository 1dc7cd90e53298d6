// The DOS file calls on POSIX: what find-first finds, what open refuses, where a move of the file
// pointer lands, and DOS error codes.
#include "host/posix_dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vardex {
namespace {

class PosixDosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardex-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string PathOf(const std::string& name) const { return (folder / name).string(); }
  uint32_t DtaSize() const {
    return dta[0x1A] | dta[0x1B] << 8 | dta[0x1C] << 16 | static_cast<uint32_t>(dta[0x1D]) << 24;
  }

  std::filesystem::path folder;
  std::array<uint8_t, kDiskTransferAreaBytes> dta{};
  PosixDosFiles files;
};

TEST_F(PosixDosFilesTest, FindFirstFindsRegularFilesDotFilesTooButNoDirectory) {
  ASSERT_TRUE(files.FindFirst(Write("notes.txt", "hello").c_str(), dta.data()).Ok());
  EXPECT_EQ(DtaSize(), 5u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&dta[0x1E]), "notes.txt");

  ASSERT_TRUE(files.FindFirst(Write(".hidden", std::string(70000, 'x')).c_str(), dta.data()).Ok());
  EXPECT_EQ(DtaSize(), 70000u);

  std::filesystem::create_directory(folder / "sub");
  EXPECT_EQ(files.FindFirst(PathOf("sub").c_str(), dta.data()).error, kDosNoMoreFiles);
  EXPECT_EQ(files.FindFirst(PathOf("missing").c_str(), dta.data()).error, kDosFileNotFound);
  EXPECT_EQ(files.FindFirst(PathOf("nodir/file").c_str(), dta.data()).error, kDosPathNotFound);
}

TEST_F(PosixDosFilesTest, SizesOf4GiBAndMoreAreReportedAsTheLargest32BitSize) {
  const std::string path = Write("huge", "");
  // 4 GiB + 65,520 bytes taken modulo 2^32 would look like a file that fits one portion.
  ASSERT_EQ(::truncate(path.c_str(), 0x100000000LL + 65520), 0);
  ASSERT_TRUE(files.FindFirst(path.c_str(), dta.data()).Ok());
  EXPECT_EQ(DtaSize(), 0xFFFFFFFFu);
  ASSERT_EQ(::truncate(path.c_str(), 0xFFFFFFFFLL), 0);
  ASSERT_TRUE(files.FindFirst(path.c_str(), dta.data()).Ok());
  EXPECT_EQ(DtaSize(), 0xFFFFFFFFu);
}

TEST_F(PosixDosFilesTest, OpenReadsRegularFilesAndRefusesOthersWithoutBlocking) {
  const DosResult opened = files.Open(Write("data", "abcdef").c_str(), 0);
  ASSERT_TRUE(opened.Ok());
  EXPECT_EQ(opened.value, 5);
  std::array<uint8_t, 4> buffer{};
  EXPECT_EQ(files.Read(opened.value, buffer.data(), 4).value, 4);
  EXPECT_EQ(files.Read(opened.value, buffer.data(), 4).value, 2);
  EXPECT_EQ(files.Read(opened.value, buffer.data(), 4).value, 0);
  EXPECT_EQ((std::array<uint8_t, 4>{'e', 'f', 'c', 'd'}), buffer);
  EXPECT_TRUE(files.Close(opened.value).Ok());
  EXPECT_EQ(files.Close(opened.value).error, kDosInvalidHandle);
  EXPECT_EQ(files.Read(opened.value, buffer.data(), 4).error, kDosInvalidHandle);

  // A FIFO without a writer would block an ordinary open for ever.
  ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0600), 0);
  // Each refusal with the system's error behind it: none where no system call failed.
  const struct {
    const char* what;
    PosixDosResult result;
    uint8_t error;
    int systemError;
  } refusals[] = {
      {"a FIFO", files.Open(PathOf("pipe").c_str(), 0), kDosAccessDenied, 0},
      {"a FIFO found", files.FindFirst(PathOf("pipe").c_str(), dta.data()), kDosNoMoreFiles, 0},
      {"a folder", files.Open(folder.c_str(), 0), kDosAccessDenied, 0},
      {"for writing", files.Open(PathOf("data").c_str(), 1), 12 /* invalid access */, 0},
      {"missing", files.Open(PathOf("missing").c_str(), 0), kDosFileNotFound, ENOENT},
      {"in a missing folder", files.Open(PathOf("nodir/file").c_str(), 0), kDosPathNotFound,
       ENOENT},
      {"in a file", files.Open((PathOf("data") + "/file").c_str(), 0), kDosPathNotFound, ENOTDIR},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result.error, c.error);
    EXPECT_EQ(c.result.systemError, c.systemError);
  }
  EXPECT_EQ(files.OpenHandles(), 0);
}

TEST_F(PosixDosFilesTest, AFailedReadLeavesTheBufferAsItWas) {
  // A regular file whose first byte cannot be read: the process's own memory at address 0.
  const DosResult opened = files.Open("/proc/self/mem", 0);
  ASSERT_TRUE(opened.Ok());
  std::array<uint8_t, 8> buffer{1, 2, 3, 4, 5, 6, 7, 8};
  const PosixDosResult read = files.Read(opened.value, buffer.data(), 8);
  EXPECT_EQ(read.error, kDosAccessDenied);
  EXPECT_EQ(read.systemError, EIO);
  EXPECT_EQ((std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}), buffer);
}

TEST_F(PosixDosFilesTest, AReadThatFailsPartWayLeavesTheBufferAsItWas) {
  // Below 4 GiB, where a DOS file pointer reaches: one readable page of the process's memory and
  // none after it, so a read across its end gets its last bytes and then fails.
  const long page = ::sysconf(_SC_PAGESIZE);
  void* const wanted = reinterpret_cast<void*>(uintptr_t{0x40000000});
  void* const mapped = ::mmap(wanted, static_cast<size_t>(2 * page), PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  ASSERT_EQ(mapped, wanted);
  ::munmap(static_cast<uint8_t*>(mapped) + page, static_cast<size_t>(page));
  std::fill_n(static_cast<uint8_t*>(mapped), page, 0xAB);
  const DosResult opened = files.Open("/proc/self/mem", 0);
  ASSERT_TRUE(opened.Ok());
  // A buffer of zeros, as a block never filled holds, and one that holds a portion.
  for (const std::array<uint8_t, 8>& before :
       {std::array<uint8_t, 8>{}, std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}}) {
    uint32_t position = 0;
    ASSERT_TRUE(
        files.MovePointer(opened.value, kMoveFromStart, 0x40000000 + page - 4, position).Ok());
    std::array<uint8_t, 8> buffer = before;
    EXPECT_EQ(files.Read(opened.value, buffer.data(), 8).error, kDosAccessDenied);
    EXPECT_EQ(buffer, before);
    EXPECT_EQ(files.Read(opened.value, buffer.data(), 4).value, 4);
    EXPECT_EQ(buffer[0], 0xAB);  // the pointer stayed where the failed read began
  }
  ::munmap(mapped, static_cast<size_t>(page));
}

TEST_F(PosixDosFilesTest, MovesOfTheFilePointerLandWhereDosPutsThem) {
  const uint16_t handle = files.Open(Write("digits", "0123456789").c_str(), 0).value;
  struct Case {
    uint8_t origin;
    int32_t offset;
    uint32_t position;
    std::string next;  // what a read of up to 3 bytes then gives
  };
  const Case kCases[] = {
      {kMoveFromStart, 4, 4, "456"},
      {kMoveFromCurrent, -2, 5, "567"},  // from 7, after the read
      {kMoveFromCurrent, 0, 8, "89"},
      {kMoveFromEnd, -1, 9, "9"},
      {kMoveFromEnd, 5, 15, ""},  // past the end: nothing to read, no error
      {kMoveFromStart, 0, 0, "012"},
      // Before the start the 32-bit pointer wraps, far past the end.
      {kMoveFromCurrent, -4, 0xFFFFFFFF, ""},
      {kMoveFromStart, -1, 0xFFFFFFFF, ""},  // CX:DX taken whole: 4 GiB - 1
      {kMoveFromEnd, -10, 0, "012"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << int{c.origin} << " " << c.offset);
    uint32_t position = 12345;
    ASSERT_TRUE(files.MovePointer(handle, c.origin, c.offset, position).Ok());
    EXPECT_EQ(position, c.position);
    std::array<uint8_t, 3> buffer{};
    const DosResult read = files.Read(handle, buffer.data(), 3);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + read.value), c.next);
  }

  uint32_t position = 12345;
  EXPECT_EQ(files.MovePointer(handle, 3, 0, position).error, kDosInvalidFunction);
  EXPECT_EQ(files.MovePointer(99, 0, 0, position).error, kDosInvalidHandle);
  EXPECT_EQ(files.MovePointer(99, 3, 0, position).error, kDosInvalidHandle);  // the handle first
  EXPECT_EQ(position, 12345u);
}

TEST_F(PosixDosFilesTest, AMoveFromTheEndOfA4GiBFileStartsFromTheLargest32BitSize) {
  const std::string path = Write("huge", "");
  if (::truncate(path.c_str(), 0x100000000LL + 100) != 0) GTEST_SKIP() << "no sparse file here";
  const uint16_t handle = files.Open(path.c_str(), 0).value;
  uint32_t position = 0;
  ASSERT_TRUE(files.MovePointer(handle, kMoveFromEnd, -15, position).Ok());
  EXPECT_EQ(position, 0xFFFFFFF0u);
  ASSERT_TRUE(files.MovePointer(handle, kMoveFromStart, -16, position).Ok());
  EXPECT_EQ(position, 0xFFFFFFF0u);
  std::array<uint8_t, 16> buffer{};
  EXPECT_EQ(files.Read(handle, buffer.data(), 16).value, 16);
}

TEST_F(PosixDosFilesTest, AServedNameReachesItsDescriptorFromItsStartWithAPositionPerHandle) {
  const std::string path = Write("input", "skip:0123456789");
  const int descriptor = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(::unlink(path.c_str()), 0);  // no name left to open it by
  files.Serve("-", descriptor, 5);

  ASSERT_TRUE(files.FindFirst("-", dta.data()).Ok());
  EXPECT_EQ(DtaSize(), 10u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&dta[0x1E]), "-");
  const uint16_t first = files.Open("-", 0).value;
  const uint16_t second = files.Open("-", 0).value;
  ASSERT_NE(first, second);
  std::array<uint8_t, 4> buffer{};
  ASSERT_EQ(files.Read(first, buffer.data(), 4).value, 4);
  EXPECT_EQ((std::array<uint8_t, 4>{'0', '1', '2', '3'}), buffer);
  // The other handle, and the descriptor's own offset, are not moved by that read.
  ASSERT_EQ(files.Read(second, buffer.data(), 2).value, 2);
  EXPECT_EQ((std::array<uint8_t, 4>{'0', '1', '2', '3'}), buffer);
  EXPECT_EQ(::lseek(descriptor, 0, SEEK_CUR), 0);
  uint32_t position = 0;
  ASSERT_TRUE(files.MovePointer(first, kMoveFromEnd, -3, position).Ok());
  EXPECT_EQ(position, 7u);
  ASSERT_EQ(files.Read(first, buffer.data(), 4).value, 3);
  EXPECT_EQ((std::array<uint8_t, 4>{'7', '8', '9', '3'}), buffer);
  EXPECT_TRUE(files.Close(first).Ok());
  EXPECT_TRUE(files.Close(second).Ok());
  EXPECT_EQ(files.OpenHandles(), 0);
  // Every other name is a path, "-" of another folder too.
  EXPECT_EQ(files.FindFirst(PathOf("-").c_str(), dta.data()).error, kDosFileNotFound);
  ::close(descriptor);
}

TEST(DosErrorFor, PosixErrorsAsDosCodes) {
  EXPECT_EQ(DosErrorFor(ENOENT), kDosFileNotFound);
  EXPECT_EQ(DosErrorFor(ENOTDIR), kDosPathNotFound);
  EXPECT_EQ(DosErrorFor(EACCES), kDosAccessDenied);
  EXPECT_EQ(DosErrorFor(EPERM), kDosAccessDenied);
  EXPECT_EQ(DosErrorFor(EMFILE), kDosTooManyOpenFiles);
  EXPECT_EQ(DosErrorFor(EIO), kDosAccessDenied);
}

}  // namespace
}  // namespace vardex
