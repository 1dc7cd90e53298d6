// The simulated machine's behaviour that the viewer's tests rely on.
#include "simulated/simulated_pc.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/pc_keys.h"

namespace vardex {
namespace {

// Reads a word of the BIOS data area, which stores the low byte first.
uint16_t Word(SimulatedPc& pc, uint16_t offset) {
  auto bda = pc.Memory(kBiosDataSegment);
  return static_cast<uint16_t>(bda[offset] | (bda[offset + 1] << 8));
}

// What FlushTypeAhead does: the tail word copied into the head word.
void Flush(SimulatedPc& pc) {
  // Memory gives a view of the machine's own bytes, so these assignments change the ring itself.
  // Equal head and tail mean an empty ring, and both bytes of the word have to be copied for that.
  auto bda = pc.Memory(kBiosDataSegment);
  bda[kBdaTypeAheadHead] = bda[kBdaTypeAheadTail];
  bda[kBdaTypeAheadHead + 1] = bda[kBdaTypeAheadTail + 1];
}

TEST(SimulatedPcKeyboard, TypedAheadKeysWaitInTheRingAndAFlushDiscardsThem) {
  SimulatedPc pc;
  pc.Type("a");
  pc.TypeAhead("bc");
  pc.Type("d");
  // The keys typed ahead are not in the ring yet: they enter it when the key scripted before them
  // is read.
  EXPECT_EQ(Word(pc, kBdaTypeAheadHead), Word(pc, kBdaTypeAheadTail));

  EXPECT_EQ(pc.BiosReadKey(), CharacterKey('a'));
  // A waiting key takes one word, so two keys put the tail 4 bytes after the head. The plain
  // subtraction works because the ring has not wrapped here.
  EXPECT_EQ(Word(pc, kBdaTypeAheadTail) - Word(pc, kBdaTypeAheadHead), 4);  // b and c waiting
  Flush(pc);
  EXPECT_EQ(pc.BiosReadKey(), CharacterKey('d'));
  // With the script used up, a read throws instead of waiting for a key that can never come, so a
  // test cannot hang.
  EXPECT_THROW(pc.BiosReadKey(), KeyScriptEnded);
}

TEST(SimulatedPcKeyboard, UnflushedTypeAheadIsReadInOrderAndTheRingWraps) {
  SimulatedPc pc;
  // Four bursts of 10 keys through a ring of 15 places: the head and tail go round twice.
  std::string expected;
  // The Enter of a burst is reached after the ten keys of the burst before it have been read, so
  // the ring never has to hold more than 10 of its 15.
  for (int burst = 0; burst < 4; ++burst) {
    std::string ahead(10, 'x');
    // The letters run on from burst to burst, so a key repeated or out of order is noticed: burst
    // 2, i = 6 gives 26 % 26 = 0 and starts again at 'a'.
    for (int i = 0; i < 10; ++i) ahead[i] = static_cast<char>('a' + (burst * 10 + i) % 26);
    pc.Type("<Enter>");
    pc.TypeAhead(ahead);
    // Enter is read as a carriage return, ahead of the keys typed after it.
    expected += "\r" + ahead;
  }
  for (char key : expected) ASSERT_EQ(pc.BiosReadKey().character, key);
  EXPECT_EQ(pc.KeysLeft(), 0);
  EXPECT_THROW(pc.BiosReadKey(), KeyScriptEnded);
}

TEST(SimulatedPcKeyboard, AFullRingLosesTheKeysTypedAheadIntoIt) {
  const std::string ahead = "abcdefghijklmnopqrs<Ins>";  // 20 keys; the ring holds 15
  SimulatedPc kept;
  kept.Type("<Enter>");
  kept.TypeAhead(ahead);
  kept.Type("z");
  EXPECT_EQ(kept.BiosReadKey().character, character::kEnter);
  // The first 15 keys are single letters, so the first 15 characters of the notation are also the
  // keys that fit: a to o. The letters p to s and the Ins are lost.
  for (char key : ahead.substr(0, 15)) ASSERT_EQ(kept.BiosReadKey().character, key);
  EXPECT_EQ(kept.BiosReadKey().character, 'z');
  EXPECT_TRUE(kept.InsertOn());  // the lost Ins still toggled Insert as it was pressed

  SimulatedPc flushed;
  flushed.Type("<Enter>");
  flushed.TypeAhead(ahead);
  flushed.Type("z");
  flushed.BiosReadKey();
  // An overfull ring must still be emptied by the flush, so that the next key is the z typed later
  // and none of the letters.
  Flush(flushed);
  EXPECT_EQ(flushed.BiosReadKey().character, 'z');
}

TEST(SimulatedPcKeyboard, InsToggleAndShiftStateByte) {
  SimulatedPc pc;
  pc.SetCapsLock(true);
  // Caps Lock is bit 0x40 of the shift state byte and Insert is bit 0x80, so both together read as
  // 0xC0 below.
  EXPECT_EQ(pc.Memory(kBiosDataSegment)[kBdaShiftState], 0x40);
  pc.Type("<Ins>a<Ins>");
  EXPECT_EQ(pc.BiosReadKey(), key::kIns);
  EXPECT_TRUE(pc.InsertOn());
  EXPECT_EQ(pc.Memory(kBiosDataSegment)[kBdaShiftState], 0xC0);
  // An ordinary letter leaves Insert on; the second Ins switches it off.
  pc.BiosReadKey();
  EXPECT_TRUE(pc.InsertOn());
  pc.BiosReadKey();
  EXPECT_FALSE(pc.InsertOn());
}

TEST(SimulatedPcKeyboard, DosConsoleInputGivesExtendedKeysInTwoCalls) {
  SimulatedPc pc;
  pc.Type("<F1>q");
  // The zero announces an extended key, and the next call gives its scan code. A caller that stops
  // after the zero would take 0x3B for a typed character.
  EXPECT_EQ(pc.DosConsoleInput(), 0x00);
  EXPECT_EQ(pc.DosConsoleInput(), 0x3B);
  EXPECT_EQ(pc.DosConsoleInput(), 'q');
  EXPECT_THROW(pc.DosConsoleInput(), KeyScriptEnded);
}

TEST(SimulatedPcKeyboard, BadNotationIsRefusedLoudly) {
  SimulatedPc pc;
  // The script is checked when it is typed, so a misspelt key fails at the line that holds it and
  // not at some later read.
  EXPECT_THROW(pc.Type("<NoSuchKey>"), std::invalid_argument);
}

TEST(SimulatedPcDos, FindFirstFillsTheTransferAreaAndOpenReadCloseWork) {
  SimulatedPc pc;
  pc.WriteFile(".hidden", "hello");
  std::array<uint8_t, kDiskTransferAreaBytes> area{};
  // The transfer area has to be set before the search, because DosFindFirst writes what it finds
  // there.
  pc.DosSetTransferArea(area.data());
  // The mask 0x06 admits hidden and system files besides the ordinary ones.
  ASSERT_TRUE(pc.DosFindFirst(".hidden", 0x06).Ok());
  uint32_t size;
  // Copied byte by byte because the size field need not be aligned for a uint32_t.
  std::memcpy(&size, &area[kDtaFileSizeOffset], 4);
  EXPECT_EQ(size, 5u);

  DosResult open = pc.DosOpen(".hidden", 0);
  ASSERT_TRUE(open.Ok());
  // Handles 0 to 4 belong to the standard devices of DOS, so the first file gets 5.
  EXPECT_EQ(open.value, 5);
  EXPECT_EQ(pc.OpenHandles(), 1);
  std::array<uint8_t, 8> buffer{};
  // The 5 bytes come as 3 and then 2, though 8 are asked for the second time. The read after that
  // gives 0 without an error, which is how the end of a file is told.
  EXPECT_EQ(pc.DosRead(open.value, buffer.data(), 3).value, 3);
  EXPECT_EQ(pc.DosRead(open.value, buffer.data(), 8).value, 2);
  // The second read fills the buffer from its beginning again, so just its first two bytes belong
  // to that read.
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 2), "lo");
  EXPECT_EQ(pc.DosRead(open.value, buffer.data(), 8).value, 0);
  EXPECT_TRUE(pc.DosClose(open.value).Ok());
  EXPECT_EQ(pc.OpenHandles(), 0);
  // A closed handle is refused for closing and reading alike.
  EXPECT_EQ(pc.DosClose(open.value).error, kDosInvalidHandle);
  EXPECT_EQ(pc.DosRead(open.value, buffer.data(), 8).error, kDosInvalidHandle);
}

TEST(SimulatedPcDos, ErrorCodesOfFindFirstAndOpen) {
  SimulatedPc pc;
  pc.WriteFile("dir/file", "x");
  struct Case {
    const char* name;
    uint8_t findError;
    uint8_t openError;
  };
  // A missing last part gives "file not found", while a missing folder, or a file used as a
  // folder, gives "path not found". A folder itself is passed over by the search, as the mask 0x06
  // does not ask for folders, and cannot be opened.
  for (Case c : {Case{"missing", kDosFileNotFound, kDosFileNotFound},
                 Case{"nodir/file", kDosPathNotFound, kDosPathNotFound},
                 Case{"dir/file/below", kDosPathNotFound, kDosPathNotFound},
                 Case{"dir", kDosNoMoreFiles, kDosAccessDenied}}) {
    EXPECT_EQ(pc.DosFindFirst(c.name, 0x06).error, c.findError) << c.name;
    EXPECT_EQ(pc.DosOpen(c.name, 0).error, c.openError) << c.name;
  }
  // The failed openings have used up no handle.
  EXPECT_EQ(pc.OpenHandles(), 0);
}

TEST(SimulatedPcDos, InjectedOpenAndReadErrors) {
  SimulatedPc pc;
  pc.WriteFile("f", "abcdef");
  pc.FailNextOpen(kDosTooManyOpenFiles);
  EXPECT_EQ(pc.DosOpen("f", 0).error, kDosTooManyOpenFiles);
  DosResult open = pc.DosOpen("f", 0);
  ASSERT_TRUE(open.Ok());

  // The second argument is the number of reads let through first: the first read works, the second
  // fails with 30 and the third works again.
  pc.FailRead(30, 1);
  std::array<uint8_t, 2> buffer{};
  EXPECT_TRUE(pc.DosRead(open.value, buffer.data(), 2).Ok());
  // Known bytes replace the "ab" just read, so that a failed read writing into the buffer would be
  // noticed.
  buffer = {'y', 'y'};
  DosResult failed = pc.DosRead(open.value, buffer.data(), 2);
  EXPECT_EQ(failed.error, 30);
  EXPECT_EQ(buffer[0], 'y');  // a failed read leaves the buffer alone
  EXPECT_EQ(pc.DosRead(open.value, buffer.data(), 2).value, 2);
  // The failed read has not moved the file pointer either: reading goes on at 'c', right after
  // "ab".
  EXPECT_EQ(buffer[0], 'c');
}

TEST(SimulatedPcDos, AnInjectedMoveErrorFailsOneMoveAndCallsAreCounted) {
  SimulatedPc pc;
  pc.WriteFile("a.txt", "abcdef");
  const uint16_t handle = pc.DosOpen("a.txt", 0).value;
  // An odd starting value shows that the failing move leaves the caller's position unchanged.
  uint32_t position = 7;
  pc.FailNextMoveFilePointer(kDosInvalidHandle);
  EXPECT_EQ(pc.DosMoveFilePointer(handle, kMoveFromStart, 4, position).error, kDosInvalidHandle);
  EXPECT_EQ(position, 7u);
  ASSERT_TRUE(pc.DosMoveFilePointer(handle, kMoveFromStart, 4, position).Ok());
  EXPECT_EQ(position, 4u);
  std::array<uint8_t, 4> buffer{};
  // From position 4 of a 6-byte file 2 bytes are left, e and f, although 4 are asked for.
  EXPECT_EQ(pc.DosRead(handle, buffer.data(), 4).value, 2);
  EXPECT_EQ(buffer[0], 'e');
  // The move that failed is counted as well.
  EXPECT_EQ(pc.Calls(DosCall::MoveFilePointer), 2);
  EXPECT_EQ(pc.Calls(DosCall::Read), 1);
  EXPECT_EQ(pc.Calls(DosCall::Open), 1);
}

TEST(SimulatedPcDos, InjectedFindFirstErrorHidesAFileThatIsThere) {
  SimulatedPc pc;
  pc.WriteFile("f", "x");
  std::array<uint8_t, kDiskTransferAreaBytes> area{};
  pc.DosSetTransferArea(area.data());
  pc.FailNextFindFirst(kDosNoMoreFiles);
  EXPECT_EQ(pc.DosFindFirst("f", 0x06).error, kDosNoMoreFiles);
  EXPECT_TRUE(pc.DosFindFirst("f", 0x06).Ok());  // only the next one fails
}

TEST(SimulatedPcDos, InjectedAllocateErrorFailsOneRequest) {
  SimulatedPc pc;
  // Far more than the 16 paragraphs asked for below, so the refusals can come from the injected
  // errors alone.
  pc.SetFreeParagraphs(5000);
  pc.FailNextAllocate(kDosMemoryBlocksDestroyed);
  EXPECT_EQ(pc.DosAllocate(16).error, kDosMemoryBlocksDestroyed);
  pc.FailNextAllocate(kDosInsufficientMemory);
  DosResult refused = pc.DosAllocate(16);
  EXPECT_EQ(refused.error, kDosInsufficientMemory);
  EXPECT_EQ(refused.value, 5000);          // the largest free block, as DOS reports it with error 8
  ASSERT_TRUE(pc.DosAllocate(5000).Ok());  // nothing was taken by the refused requests
}

TEST(SimulatedPcDos, ActionsRunBeforeTheNthCallOfTheirKind) {
  SimulatedPc pc;
  pc.WriteFile("f", "abcdef");
  std::vector<std::string> seen;
  // Calls are counted by kind: the opening in between does not count as a read. The lambdas hold
  // references to the test's own variables, so they must run before it ends.
  pc.BeforeDosCall(DosCall::Read, 2, [&] {
    seen.push_back("read 2");
    pc.WriteFile("f", "ab");  // the file shrinks between the first and the second read
  });
  pc.BeforeDosCall(DosCall::Open, 2, [&] {
    seen.push_back("open 2");
    // An action may schedule another: the read after this opening fails.
    pc.BeforeDosCall(DosCall::Read, 3, [&] { pc.FailRead(kDosAccessDenied); });
  });

  DosResult open = pc.DosOpen("f", 0);
  ASSERT_TRUE(open.Ok());
  std::array<uint8_t, 8> buffer{};
  EXPECT_EQ(pc.DosRead(open.value, buffer.data(), 2).value, 2);
  // The action is set for the second read, so the first one must not set it off.
  EXPECT_TRUE(seen.empty());
  // The first read left the file pointer at 2, and the file now ends there, so nothing is left to
  // read.
  EXPECT_EQ(pc.DosRead(open.value, buffer.data(), 8).value, 0);  // the open file ends at 2
  EXPECT_EQ(seen, std::vector<std::string>{"read 2"});
  ASSERT_TRUE(pc.DosClose(open.value).Ok());

  open = pc.DosOpen("f", 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"read 2", "open 2"}));
  // This is the third read overall, counted on through the closing and reopening of the file. The
  // action sets the failure just before the read, so that same read fails.
  EXPECT_EQ(pc.DosRead(open.value, buffer.data(), 8).error, kDosAccessDenied);
  // The new handle starts at 0 and the failed read did not advance it, so both bytes of "ab" are
  // read.
  EXPECT_EQ(pc.DosRead(open.value, buffer.data(), 8).value, 2);  // every action ran once
}

TEST(SimulatedPcDos, ActionsCanDeleteOrReplaceTheFileBetweenCalls) {
  SimulatedPc pc;
  pc.WriteFile("gone", "x");
  pc.WriteFile("folder", "x");
  pc.BeforeDosCall(DosCall::FindFirst, 2, [&] {
    std::filesystem::remove(pc.Folder() / "gone");
    // The file has to go first, because a folder cannot be created under a name that a file still
    // has.
    std::filesystem::remove(pc.Folder() / "folder");
    std::filesystem::create_directory(pc.Folder() / "folder");
  });
  std::array<uint8_t, kDiskTransferAreaBytes> area{};
  pc.DosSetTransferArea(area.data());
  EXPECT_TRUE(pc.DosFindFirst("gone", 0x06).Ok());
  // The action runs before this second search looks, so the search already finds the changed
  // folder.
  EXPECT_EQ(pc.DosFindFirst("gone", 0x06).error, kDosFileNotFound);
  EXPECT_EQ(pc.DosFindFirst("folder", 0x06).error, kDosNoMoreFiles);
  EXPECT_EQ(pc.DosOpen("folder", 0).error, kDosAccessDenied);
}

TEST(SimulatedPcDos, HandlesAreReusedAndFilesOnlyRead) {
  SimulatedPc pc;
  pc.WriteFile("f", "x");
  // Handles 5 to 9 are taken in turn, so closing 7 leaves a gap in the middle.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(pc.DosOpen("f", 0).value, 5 + i);
  ASSERT_TRUE(pc.DosClose(7).Ok());
  EXPECT_EQ(pc.DosOpen("f", 0).value, 7);  // the lowest free handle is used again
  // Access mode 2 asks for reading and writing, which is refused. The refusal takes no handle, so
  // 5 stay open.
  EXPECT_FALSE(pc.DosOpen("f", 2).Ok());
  EXPECT_EQ(pc.OpenHandles(), 5);
}

TEST(SimulatedPcDos, AllocationAndSetBlock) {
  SimulatedPc pc;
  pc.SetFreeParagraphs(5000);
  DosResult first = pc.DosAllocate(4096);
  ASSERT_TRUE(first.Ok());
  // Sizes are in paragraphs of 16 bytes, and the new block reads as zero.
  EXPECT_EQ(pc.Memory(first.value).size(), 4096u * 16);
  EXPECT_EQ(pc.Memory(first.value)[100], 0);
  DosResult second = pc.DosAllocate(4096);
  EXPECT_EQ(second.error, kDosInsufficientMemory);
  // 5000 - 4096 = 904 paragraphs are left, and one of them goes to the header: 903. Asking for
  // exactly that number must then succeed.
  EXPECT_EQ(second.value, 903);  // what is left has a header of its own
  DosResult rest = pc.DosAllocate(903);
  ASSERT_TRUE(rest.Ok());
  EXPECT_NE(rest.value, first.value);

  EXPECT_TRUE(pc.DosSetBlock(pc.PspSegment(), 100).Ok());
  pc.FailSetBlock(kDosMemoryBlocksDestroyed);
  EXPECT_EQ(pc.DosSetBlock(pc.PspSegment(), 100).error, kDosMemoryBlocksDestroyed);
}

TEST(SimulatedPcDos, CommandTailPrintAndTerminate) {
  SimulatedPc pc;
  // The tail is 201 characters long, more than the prefix can hold, so that it has to be cut.
  pc.SetCommandTail(" " + std::string(200, 'n'));
  auto psp = pc.Memory(pc.PspSegment());
  // The carriage return takes the prefix's last byte.
  EXPECT_EQ(psp.size(), 256u);
  // The text runs from 0x81 to 0xFE, which is 126 bytes, the leading blank included. The carriage
  // return is not counted.
  EXPECT_EQ(psp[kPspTailLength], 126);
  EXPECT_EQ(psp[kPspTailText], ' ');
  EXPECT_EQ(psp[0xFF], '\r');

  // The dollar sign ends the string and is not printed, nor is anything after it.
  pc.DosPrintString("\r\nVX05: File not found.\r\n$ignored");
  EXPECT_EQ(pc.Stdout(), "\r\nVX05: File not found.\r\n");
  pc.DosTerminate(0);
  // The first exit status stands; a later call does not replace it.
  pc.DosTerminate(3);
  EXPECT_EQ(pc.ExitStatus(), 0);
}

TEST(SimulatedPcVideo, PageRowsAndAttributesReadAsText) {
  SimulatedPc pc;
  EXPECT_FALSE(pc.DisplayTouched());
  EXPECT_EQ(pc.RowText(1), std::string(80, ' '));  // a zero page shows blanks
  auto page = pc.Memory(kColourVideoSegment);
  // 80 columns by 25 rows with two bytes to a cell, the character and then its attribute.
  ASSERT_EQ(page.size(), 4000u);
  const char* text = "Hi\x10";
  for (size_t i = 0; i < 3; ++i) {
    // Cell 80 is the first of row 2, so its character is at byte 160 and its attribute at 161.
    page[2 * (80 + i)] = static_cast<uint8_t>(text[i]);
    page[2 * (80 + i) + 1] = 0x1F;
  }
  EXPECT_TRUE(pc.DisplayTouched());
  // Character 0x10 is shown as the PC's glyph for it, a triangle, so the row still has 2 + 1 + 77
  // = 80 characters.
  EXPECT_EQ(pc.RowText(2), "Hi\u25BA" + std::string(77, ' '));
  EXPECT_EQ(pc.RowAttrs(2, {{0x1F, 'B'}}), "BBB" + std::string(77, '?'));
  EXPECT_EQ(pc.CharAt(2, 2), 'i');
  EXPECT_EQ(pc.AttrAt(2, 3), 0x1F);
}

// A page written at the other adapter's segment never reaches the screen.
TEST(SimulatedPcVideo, OnlyTheAdapterInUseHasVideoMemory) {
  SimulatedPc colour;
  EXPECT_EQ(colour.Memory(kColourVideoSegment).size(), 4000u);
  EXPECT_TRUE(colour.Memory(kMonoVideoSegment).empty());
  SimulatedPc mono;
  // The mode decides which adapter is present, so it is set before the memory is asked for.
  mono.SetVideoMode(7, 80);
  EXPECT_EQ(mono.Memory(kMonoVideoSegment).size(), 4000u);
  EXPECT_TRUE(mono.Memory(kColourVideoSegment).empty());
  mono.Memory(kMonoVideoSegment)[0] = 'M';
  EXPECT_EQ(mono.CharAt(1, 1), 'M');
}

TEST(SimulatedPcVideo, SetModeClearsAndScrollUpBlanksOrScrolls) {
  SimulatedPc pc;
  pc.SetVideoMode(1, 40);
  uint8_t mode, columns;
  pc.BiosGetVideoMode(mode, columns);
  EXPECT_EQ(columns, 40);
  EXPECT_TRUE(pc.DisplayTouched());
  pc.BiosSetVideoMode(3);
  pc.BiosGetVideoMode(mode, columns);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(columns, 80);
  EXPECT_EQ(pc.ModesSet(), std::vector<uint8_t>{3});
  // Setting a mode fills the page with attribute 0x07, checked here in the last cell.
  EXPECT_EQ(pc.AttrAt(25, 80), 0x07);

  // Scrolling by 0 lines blanks the whole window. BIOS rows and columns start at 0, so 24 and 79
  // are the last ones.
  pc.BiosScrollUp(0, 0x17, 0, 0, 24, 79);
  EXPECT_EQ(pc.RowAttrs(25, {{0x17, 'n'}}), std::string(80, 'n'));
  auto page = pc.Memory(kColourVideoSegment);
  page[480] = 'A';  // row 4
  page[640] = 'B';  // row 5
  // The window is rows 4 and 5, columns 1 to 10. Row 5 moves up over the 'A', and the freed row
  // gets the new attribute inside the window only, so its other 70 cells keep 0x17.
  pc.BiosScrollUp(1, 0x70, 3, 0, 4, 9);
  EXPECT_EQ(pc.CharAt(4, 1), 'B');
  EXPECT_EQ(pc.CharAt(5, 1), ' ');
  EXPECT_EQ(pc.RowAttrs(5, {{0x70, 'r'}, {0x17, 'n'}}),
            std::string(10, 'r') + std::string(70, 'n'));

  pc.BiosSetCursor(0, 24, 79);
  // The BIOS call counts from 0, while CursorRow and CursorColumn count from 1.
  EXPECT_EQ(pc.CursorRow(), 25);
  EXPECT_EQ(pc.CursorColumn(), 80);
}

TEST(SimulatedPcVideo, PrintedTextsGoOverThePageOnceTheDisplayIsInUse) {
  SimulatedPc pc;
  pc.DosPrintString("usage\r\n$");
  // Printing before the display is in use goes to the standard output alone.
  EXPECT_FALSE(pc.DisplayTouched());
  pc.BiosSetVideoMode(3);
  // Column 79, so that "abc" crosses the end of the row: a and b fill row 1, and c starts row 2.
  pc.BiosSetCursor(0, 0, 78);
  pc.DosPrintString("abc\a\r\n$");
  EXPECT_EQ(pc.Stdout(), "usage\r\nabc\a\r\n");
  EXPECT_EQ(pc.RowText(1), std::string(78, ' ') + "ab");
  EXPECT_EQ(pc.RowText(2), "c" + std::string(79, ' '));
  // The bell sounds and takes no cell. The line end after it moves the cursor from row 2 to the
  // start of row 3.
  EXPECT_EQ(pc.Beeps(), 1);
  EXPECT_EQ(pc.CursorRow(), 3);
  EXPECT_EQ(pc.CursorColumn(), 1);
}

TEST(SimulatedPcPorts, RetraceSpeakerAndBeeps) {
  SimulatedPc pc;
  // A wait for this bit to be set ends at its first read.
  EXPECT_EQ(pc.PortIn(kPortColourStatus) & 1, 1);
  uint8_t kept = pc.PortIn(kPortSpeaker);
  pc.PortOut(kPortSpeaker, kept | 3);
  pc.PortOut(kPortSpeaker, kept | 3);  // still sounding: the same beep
  pc.PortOut(kPortSpeaker, kept);
  pc.PortOut(kPortSpeaker, kept | 1);  // gate alone gives no sound
  pc.PortOut(kPortSpeaker, kept | 3);
  // A beep begins when both low bits become set after not having been. The first and the last
  // speaker write do that; the repeated write and the gate alone do not.
  EXPECT_EQ(pc.Beeps(), 2);
  EXPECT_EQ(pc.PortIn(kPortSpeaker), kept | 3);
  pc.PortOut(kPortColourSelect, 1);
  EXPECT_EQ(pc.PortWrites().back(), (PortWrite{kPortColourSelect, 1}));
  // Five speaker writes and one border write: the log keeps repeated values too.
  EXPECT_EQ(pc.PortWrites().size(), 6u);
}

}  // namespace
}  // namespace vardex
