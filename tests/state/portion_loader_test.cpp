// The portion loader: the more-data rule, the trip through a file's portions with NEXT, a start
// at a later portion, files that change between portions, and failures that keep the earlier
// portion in view.
#include "state/portion_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/forms.h"
#include "simulated/simulated_pc.h"
#include "state/messages.h"
#include "viewer/viewer.h"

namespace vardex {
namespace {

// File bytes that tell their offset apart from their neighbours'.
std::string Pattern(size_t size) {
  // The vector of values repeats only after 251 bytes, which divides none of the buffer sizes used
  // here. In a full buffer, portion 2 starts at offset 65520 with the value 65520 % 251 = 9, where
  // portion 1 starts with 0, so bytes from the wrong portion fail the comparison.
  std::string bytes(size, '\0');
  for (size_t k = 0; k < size; ++k) bytes[k] = static_cast<char>(k % 251);
  return bytes;
}

TEST(MoreDataRule, OnlyAFullPortionOfAFileOfAnotherSizeHasASuccessor) {
  struct Case {
    uint16_t count;
    uint16_t capacity;
    uint32_t fileSize;
    bool more;
  };
  // Each row is count read, buffer capacity, size of the whole file. The rule knows no portion
  // number, so the last portion of a file of 131040 bytes also counts as having a successor; only
  // the next read finds the end.
  constexpr Case kCases[] = {
      {65520, 65520, 65520, false},      // the file is exactly one portion
      {65520, 65520, 65521, true},       // one byte more
      {65520, 65520, 131040, true},      // the size of the whole file, not of what is left
      {1, 65520, 65521, false},          // a short read ends the file
      {65520, 65520, 0x0001FFF0, true},  // upper 16 bits set, lower 16 bits equal the count
      {65520, 65520, 0xFFFFFFFF, true},  // 4 GiB or more, as the machines report it
      {16, 16, 40, true},                // the smallest buffer
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(MoreDataFollows(c.count, c.capacity, c.fileSize), c.more) << c.fileSize;
  }
}

class PortionLoaderTest : public ::testing::Test {
 protected:
  // Everything the start depends on must be in place before StartUp: the file, the free memory
  // that sets the buffer size, and the command tail. A failed ASSERT here leaves this helper only,
  // and the test that called it goes on.
  void Start(const std::string& name, const std::string& bytes, uint16_t freeParas = 40000) {
    // FilePortion cuts its expected bytes from this copy, so a test that rewrites the file and
    // then uses FilePortion must assign it again.
    file = bytes;
    pc.WriteFile(name, bytes);
    pc.SetFreeParagraphs(freeParas);
    pc.SetCommandTail(name);
    ASSERT_TRUE(viewer.StartUp()) << pc.Stdout();
  }

  bool Next() {
    // Blanked before the load, so that a warning left by the load before cannot pass for one of
    // this load.
    std::ranges::fill(viewer.MessageArea(), ' ');
    return viewer.LoadNextPortion();
  }

  std::string Message() {
    std::span<uint8_t> text = viewer.MessageArea();
    return {text.begin(), text.end()};
  }

  // Six characters from the fixed column on. A size of up to six digits appears right-aligned, as
  // in "    10"; of a longer one only the last six digits are seen.
  std::string SizeSlot() {
    std::span<uint8_t> text = viewer.forms.sizeForm.Field(kFileSizeField).Text();
    return {text.begin() + kFileSizeAt, text.begin() + kFileSizeAt + 6};
  }

  std::string Portion() {
    // Cut at portionLen, because a short portion need not overwrite what a longer one left further
    // on in the buffer.
    const uint8_t* bytes = viewer.Buffer().data();
    return {bytes, bytes + state.portionLen};
  }

  // The bytes a portion of the file as written should hold.
  std::string FilePortion(uint16_t portionNo, uint16_t length) {
    // Portions count from 1, so portion 3 of a full buffer starts at 2 * 65520 = 131040. A start
    // past the end of the file makes substr throw.
    return file.substr(size_t{portionNo - 1u} * state.capacity, length);
  }

  // The order of these members matters: the viewer is built on the machine, and state refers into
  // the viewer.
  SimulatedPc pc;
  Viewer viewer{pc};
  ViewerState& state = viewer.state;
  std::string file;
};

// What must hold after one load. The number and length also select the file bytes the buffer is
// compared with. In the tables below a portion with a warning leaves the file open, and one
// without leaves it closed.
struct Expect {
  bool loaded;
  uint16_t portionNo;
  uint16_t portionLen;
  const char* message;  // nullptr for none
  int openHandles;
};

// One load of a trip through a file: its result, the portion held and the warning it left.
void ExpectLoad(Viewer& run, const SimulatedPc& machine, const std::string& bytes, bool loaded,
                const Expect& want) {
  EXPECT_EQ(loaded, want.loaded);
  EXPECT_EQ(run.state.portionNo, want.portionNo);
  EXPECT_EQ(run.state.portionLen, want.portionLen);
  // The whole area of 25 characters is compared. When no message is wanted it must still be all
  // blank, which works only because the callers blank it before each load.
  const std::span<uint8_t> message = run.MessageArea();
  EXPECT_EQ(std::string(message.begin(), message.end()),
            want.message ? want.message : std::string(25, ' '));
  EXPECT_EQ(machine.OpenHandles(), want.openHandles);
  const uint8_t* held = run.Buffer().data();
  // The length held comes from the viewer, the expected bytes from the table, so a wrong
  // portionLen shows up here as well.
  EXPECT_EQ(std::string(held, held + run.state.portionLen),
            bytes.substr(size_t{want.portionNo - 1u} * run.state.capacity, want.portionLen));
}

struct Trip {
  const char* name;
  size_t size;
  uint16_t freeParas;
  std::vector<Expect> steps;  // start-up, then one NEXT each
};

TEST(PortionLoader, NextWalksThroughThePortionsAndStartsAgain) {
  constexpr const char* kWarning = kFileExceeds64K;
  constexpr const char* kStorage = kFileLargerThanStorage;
  // The buffer size follows from the free paragraphs: 40000 give the full 65520 bytes, 2048 give
  // 2048 * 16 - 16 = 32752. With 65504 = 2 * 32752 bytes, the file fills two reduced portions
  // exactly. A full last portion still warns and keeps the file open, since its size differs from
  // the count read. NEXT returns false only where the whole file fitted the buffer at start-up.
  const Trip kTrips[] = {
      {"smaller than the buffer",
       100,
       40000,
       {{true, 1, 100, nullptr, 0}, {false, 1, 100, nullptr, 0}}},
      {"exactly one portion",
       65520,
       40000,
       {{true, 1, 65520, nullptr, 0}, {false, 1, 65520, nullptr, 0}}},
      {"one byte more",
       65521,
       40000,
       {{true, 1, 65520, kWarning, 1}, {true, 2, 1, nullptr, 0}, {true, 1, 65520, kWarning, 1}}},
      {"exactly two portions",
       131040,
       40000,
       {{true, 1, 65520, kWarning, 1},
        {true, 2, 65520, kWarning, 1},
        {true, 1, 65520, kWarning, 1}}},
      {"two portions of a reduced buffer",
       65504,
       2048,
       {{true, 1, 32752, kStorage, 1},
        {true, 2, 32752, kStorage, 1},
        {true, 1, 32752, kStorage, 1}}},
      {"a reduced buffer and a small file",
       1000,
       2048,
       {{true, 1, 1000, nullptr, 0}, {false, 1, 1000, nullptr, 0}}},
  };
  for (const Trip& trip : kTrips) {
    SCOPED_TRACE(trip.name);
    // A new machine and viewer for each trip, so that open handles and the portion number do not
    // carry over from the trip before.
    SimulatedPc machine;
    Viewer run(machine);
    const std::string bytes = Pattern(trip.size);
    machine.WriteFile("data.bin", bytes);
    machine.SetFreeParagraphs(trip.freeParas);
    machine.SetCommandTail("data.bin");
    for (size_t step = 0; step < trip.steps.size(); ++step) {
      SCOPED_TRACE(step);
      const Expect& want = trip.steps[step];
      std::ranges::fill(run.MessageArea(), ' ');
      const bool loaded = step == 0 ? run.StartUp() : run.LoadNextPortion();
      ExpectLoad(run, machine, bytes, loaded, want);
    }
    // A reduced buffer is recorded even when the file is small enough to fit it, as in the last
    // trip.
    EXPECT_EQ(run.state.storageReduced, trip.freeParas < kFullBufferParas);
  }
}

struct StartTrip {
  const char* name;
  // Any byte of the wanted portion will do: the portion is startOffset / capacity + 1. With 40000
  // and a buffer of 32752 bytes that is 1 + 1 = 2.
  uint32_t startOffset;
  size_t size;
  uint16_t freeParas;
  int moves;                  // moves of the file pointer at start-up: none, or the one
  std::vector<Expect> steps;  // start-up, then one NEXT each
};

TEST(PortionLoader, AStartOffsetIsReachedByOneMoveAndNextGoesOnFromThere) {
  constexpr const char* kWarning = kFileExceeds64K;
  constexpr const char* kStorage = kFileLargerThanStorage;
  constexpr uint32_t kFull = 65520;
  // Offsets sit at the edges of portions: 65519 is still in portion 1, 65520 is the first byte of
  // portion 2, and 3 * 65520 - 1 is the last byte of portion 3. In the last trip 65534 * 16 + 5
  // falls in portion 65535, and the ten bytes after that portion are never shown.
  const StartTrip kTrips[] = {
      {"in the first portion",
       kFull - 1,
       2 * kFull + 10,
       40000,
       0,
       {{true, 1, 65520, kWarning, 1}, {true, 2, 65520, kWarning, 1}}},
      {"the first byte of portion 2",
       kFull,
       2 * kFull + 10,
       40000,
       1,
       {{true, 2, 65520, kWarning, 1}, {true, 3, 10, nullptr, 0}, {true, 1, 65520, kWarning, 1}}},
      // The last portion, short: no warning, yet NEXT comes round to portion 1.
      {"in the last portion",
       2 * kFull + 9,
       2 * kFull + 10,
       40000,
       1,
       {{true, 3, 10, nullptr, 0}, {true, 1, 65520, kWarning, 1}, {true, 2, 65520, kWarning, 1}}},
      // The file ends with a full portion: the NEXT after it reads nothing and starts again.
      {"in a full last portion",
       3 * kFull - 1,
       3 * size_t{kFull},
       40000,
       1,
       {{true, 3, 65520, kWarning, 1}, {true, 1, 65520, kWarning, 1}}},
      {"a reduced buffer",
       40000,
       70000,
       2048,
       1,
       {{true, 2, 32752, kStorage, 1}, {true, 3, 70000 - 2 * 32752, nullptr, 0}}},
      // Portion 65,535 is the last a 16-bit number counts: the file is taken to end there,
      // without a warning, and NEXT comes round to portion 1 rather than to a portion 0.
      {"the last portion numbered, of a buffer of 16 bytes",
       65534 * 16 + 5,
       65535 * 16 + 10,
       2,
       1,
       {{true, 65535, 16, nullptr, 0}, {true, 1, 16, kStorage, 1}, {true, 2, 16, kStorage, 1}}},
  };
  for (const StartTrip& trip : kTrips) {
    SCOPED_TRACE(trip.name);
    SimulatedPc machine;
    // The offset is given in bytes, not as a portion number, because the buffer size is settled
    // only at start-up, from the free memory set below.
    Viewer run(machine, trip.startOffset);
    const std::string bytes = Pattern(trip.size);
    machine.WriteFile("data.bin", bytes);
    machine.SetFreeParagraphs(trip.freeParas);
    machine.SetCommandTail("data.bin");
    for (size_t step = 0; step < trip.steps.size(); ++step) {
      SCOPED_TRACE(step);
      const Expect& want = trip.steps[step];
      std::ranges::fill(run.MessageArea(), ' ');
      const bool loaded = step == 0 ? run.StartUp() : run.LoadNextPortion();
      if (step == 0) {
        // The portions before are never read.
        EXPECT_EQ(machine.Calls(DosCall::Read), 1);
        // Portion 1 needs no move, since a newly opened file already stands at its first byte.
        EXPECT_EQ(machine.Calls(DosCall::MoveFilePointer), trip.moves);
      }
      ExpectLoad(run, machine, bytes, loaded, want);
    }
    // Moves serve only the start.
    EXPECT_EQ(machine.Calls(DosCall::MoveFilePointer), trip.moves);
  }
}

TEST(PortionLoader, AFailedMoveToTheStartPortionIsAFailedRead) {
  SimulatedPc machine;
  machine.WriteFile("data.bin", Pattern(200000));
  machine.SetCommandTail("data.bin");
  machine.FailNextMoveFilePointer(kDosInvalidHandle);
  // Offset 150000 lies in portion 3 (150000 / 65520 = 2), so a move is needed and the prepared
  // failure is met. An offset below 65520 would make no move and test nothing.
  Viewer run(machine, 150000);
  EXPECT_FALSE(run.StartUp());
  EXPECT_EQ(machine.Stdout(), "\r\nVX07: DOS READ service failed - return code  6.\r\n");
  EXPECT_EQ(machine.ExitStatus(), 1);
  // Reading on after the failed move would fetch the bytes of portion 1 under the number of
  // portion 3.
  EXPECT_EQ(machine.Calls(DosCall::Read), 0);
}

TEST(PortionLoader, AFileThatShrankBelowTheStartOffsetIsShownFromItsStart) {
  SimulatedPc machine;
  machine.WriteFile("data.bin", Pattern(200000));
  machine.SetCommandTail("data.bin");
  // After the offset was measured, before the viewer reads.
  machine.BeforeDosCall(DosCall::Open, 1, [&] { machine.WriteFile("data.bin", "short"); });
  Viewer run(machine, 150000);
  ASSERT_TRUE(run.StartUp()) << machine.Stdout();
  // Portion 3 was asked for, but five bytes hold only portion 1. The whole file now fits the
  // buffer, so its handle is closed too.
  EXPECT_EQ(run.state.portionNo, 1);
  EXPECT_EQ(run.state.portionLen, 5);
  EXPECT_EQ(machine.OpenHandles(), 0);
}

TEST_F(PortionLoaderTest, AFileThatShrinksIsReadAgainFromItsStart) {
  // One byte more than a portion, so the file is still open after start-up and stands at offset
  // 65520, far beyond the ten bytes written next.
  Start("data.bin", Pattern(65521));
  pc.WriteFile("data.bin", "0123456789");
  ASSERT_TRUE(Next());
  EXPECT_EQ(state.portionNo, 1);
  EXPECT_EQ(Portion(), "0123456789");
  EXPECT_EQ(SizeSlot(), "    10");
  EXPECT_EQ(pc.OpenHandles(), 0);
  EXPECT_EQ(Message(), std::string(25, ' '));
  // Once larger than the buffer, always: every NEXT opens it again.
  ASSERT_TRUE(Next());
  // A file this small at start-up would make NEXT return false. Here it loads portion 1 again and
  // again, because the file once exceeded the buffer.
  EXPECT_EQ(state.portionNo, 1);
  EXPECT_EQ(Portion(), "0123456789");
}

TEST_F(PortionLoaderTest, AFileThatGrowsIsMeasuredAtItsNewOpening) {
  Start("data.bin", Pattern(65521));
  // Portion 2 is the single last byte, after which the file is closed. The NEXT after the rewrite
  // therefore has to open it again, and that is where the new size is taken.
  ASSERT_TRUE(Next());
  EXPECT_EQ(state.portionNo, 2);
  file = Pattern(140000);
  pc.WriteFile("data.bin", file);
  ASSERT_TRUE(Next());
  EXPECT_EQ(state.fileSize, 140000u);
  EXPECT_EQ(SizeSlot(), "140000");
  EXPECT_EQ(Message(), kFileExceeds64K);
  ASSERT_TRUE(Next());
  ASSERT_TRUE(Next());
  EXPECT_EQ(state.portionNo, 3);
  // Two more steps reach the end: 140000 - 2 * 65520 = 8960 bytes in portion 3.
  EXPECT_EQ(Portion(), FilePortion(3, 140000 - 2 * 65520));
  EXPECT_EQ(pc.OpenHandles(), 0);
}

TEST_F(PortionLoaderTest, AFailedReadKeepsThePortionInView) {
  Start("data.bin", std::string(65520, 'a') + "\n" + std::string(100, 'b'));
  const uint16_t lineCount = state.lineCount;
  const uint16_t width = state.width;
  // The failure is spent on one read; the second NEXT below succeeds without any reset.
  pc.FailRead(kDosAccessDenied);
  EXPECT_FALSE(Next());
  EXPECT_EQ(pc.Stdout(), "\r\nVX07: DOS READ service failed - return code  5.\r\n");
  EXPECT_EQ(state.portionNo, 1);
  // The buffer, the portion number and the measured line count and width belong together. If a
  // failed load changed just some of them, the screen would describe bytes it does not hold.
  EXPECT_EQ(Portion(), std::string(65520, 'a'));
  EXPECT_EQ(state.lineCount, lineCount);
  EXPECT_EQ(state.width, width);
  EXPECT_TRUE(state.moreToRead);
  // The file stays open and the next NEXT goes on where the last read ended.
  ASSERT_TRUE(Next());
  EXPECT_EQ(state.portionNo, 2);
  EXPECT_EQ(Portion(), std::string("\n").append(100, 'b'));
}

TEST_F(PortionLoaderTest, AFailureAfterANewOpeningKeepsThePortionNumberAndNoHandleLeaks) {
  Start("data.bin", Pattern(65521));
  ASSERT_TRUE(Next());
  ASSERT_EQ(state.portionNo, 2);

  // The file was closed after portion 2, so this NEXT opens it successfully and only then fails to
  // read.
  pc.FailRead(kDosAccessDenied);
  EXPECT_FALSE(Next());
  EXPECT_EQ(state.portionNo, 2);  // the hex offsets of the portion held stay true
  EXPECT_EQ(Portion(), FilePortion(2, 1));
  // One handle stays open after the failure. The count is still one after the second failure
  // below, so repeated failures do not pile up handles.
  EXPECT_EQ(pc.OpenHandles(), 1);

  pc.WriteFile("data.bin", "");
  EXPECT_FALSE(Next());
  // Standard output still holds the earlier VX07 text, so only its last 24 characters, the length
  // of this message with both line ends, are compared.
  EXPECT_EQ(pc.Stdout().substr(pc.Stdout().size() - 24), "\r\nVX08: File is empty.\r\n");
  EXPECT_EQ(state.portionNo, 2);
  EXPECT_EQ(pc.OpenHandles(), 1);

  pc.WriteFile("data.bin", "hello");
  ASSERT_TRUE(Next());
  EXPECT_EQ(state.portionNo, 1);
  EXPECT_EQ(Portion(), "hello");
  EXPECT_EQ(pc.OpenHandles(), 0);
}

TEST_F(PortionLoaderTest, AFileThatHasGoneIsReportedAndThePortionStays) {
  Start("data.bin", Pattern(65521));
  ASSERT_TRUE(Next());
  // Removed while the viewer has it closed, after the last portion. A handle still open could go
  // on reading a removed file on Unix-like systems, and the name would not be looked up.
  std::filesystem::remove(pc.Folder() / "data.bin");
  EXPECT_FALSE(Next());
  EXPECT_EQ(pc.Stdout(), "\r\nVX05: File not found.\r\n");
  EXPECT_EQ(state.portionNo, 2);
  EXPECT_EQ(Portion(), FilePortion(2, 1));
  EXPECT_FALSE(state.moreToRead);
  EXPECT_EQ(pc.OpenHandles(), 0);
}

TEST_F(PortionLoaderTest, AHiddenFileIsFoundLikeAnyOther) {
  Start(".hidden", "dot file\n");
  EXPECT_EQ(Portion(), "dot file\n");
}

TEST_F(PortionLoaderTest, TheSizeTextHoldsTheWholeSize) {
  Start("mega.bin", std::string(1048576, 'x'));
  // The whole field is compared because a size of seven digits does not fit the six columns of
  // SizeSlot.
  const std::span<uint8_t> text = viewer.forms.sizeForm.Field(kFileSizeField).Text();
  EXPECT_EQ(std::string(text.begin(), text.end()), "           File size is 1048576 Bytes     ");
}

TEST_F(PortionLoaderTest, AFileOf4GiBOrMoreNeverSeemsToFitOnePortion) {
  // 4 GiB + 65,520 bytes: taken modulo 2^32 the size would equal one full portion.
  const std::filesystem::path path = pc.WriteFile("huge.bin", "");
  // With an error_code the call reports failure instead of throwing, so a file system that refuses
  // such a size skips the test.
  std::error_code error;
  std::filesystem::resize_file(path, (uint64_t{1} << 32) + 65520, error);
  if (error) GTEST_SKIP() << "no sparse file of 4 GiB here: " << error.message();
  pc.SetCommandTail("huge.bin");
  ASSERT_TRUE(viewer.StartUp()) << pc.Stdout();
  EXPECT_EQ(state.fileSize, 0xFFFFFFFFu);
  // The size held is 4294967295, and the slot shows its last six digits.
  EXPECT_EQ(SizeSlot(), "967295");
  EXPECT_EQ(state.portionLen, 65520);
  EXPECT_TRUE(state.moreToRead);
  EXPECT_EQ(Message(), kFileExceeds64K);
  ASSERT_TRUE(Next());
  EXPECT_EQ(state.portionNo, 2);
}

TEST(PortionLoader, NothingPastTheReachIsReadAndNextComesRoundToPortionOne) {
  constexpr uint64_t kLastPortionAt = uint64_t{65534} * 65520;
  // The reach is 65535 * 65520 = 4293853200 bytes, which still fits in 32 bits, so the cast of the
  // start offset below loses nothing.
  constexpr uint64_t kReach = kLastPortionAt + 65520;
  SimulatedPc machine;
  const std::filesystem::path path = machine.WriteFile("huge.bin", "first");
  std::error_code error;
  std::filesystem::resize_file(path, uint64_t{5} << 30, error);
  if (error) GTEST_SKIP() << "no sparse file of 5 GiB here: " << error.message();
  {
    // Opened for both reading and writing, so the file is not cut to nothing. The block closes the
    // stream, which puts the marks in the file before the viewer reads it.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(kLastPortionAt));
    file << "last";
    file.seekp(static_cast<std::streamoff>(kReach));
    file << "past";
  }
  machine.SetCommandTail("huge.bin");
  Viewer run(machine, static_cast<uint32_t>(kReach - 1));
  const auto held = [&] { return std::string(run.Buffer().begin(), run.Buffer().begin() + 4); };
  ASSERT_TRUE(run.StartUp()) << machine.Stdout();
  EXPECT_EQ(run.state.portionNo, 65535);
  EXPECT_EQ(run.state.portionLen, 65520);
  EXPECT_EQ(held(), "last");
  // The portion is full and the file is larger, which would otherwise mean more data, but a
  // portion 65536 has no 16-bit number.
  EXPECT_FALSE(run.state.moreToRead);
  EXPECT_EQ(machine.OpenHandles(), 0);
  EXPECT_EQ(std::string(run.MessageArea().begin(), run.MessageArea().end()), std::string(25, ' '));

  ASSERT_TRUE(run.LoadNextPortion());
  EXPECT_EQ(run.state.portionNo, 1);
  EXPECT_EQ(held(), "firs");
  EXPECT_EQ(std::string(run.MessageArea().begin(), run.MessageArea().end()), kFileExceeds64K);
  // One read at start-up and one for portion 1: NEXT made no attempt to read the bytes marked
  // "past".
  EXPECT_EQ(machine.Calls(DosCall::Read), 2);
}

}  // namespace
}  // namespace vardex
