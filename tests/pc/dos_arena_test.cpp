// The DOS arena's rules, which both machines share: a header paragraph before each block, the
// largest free block with error 8, and the program's own block sized as DOS loaded it.
#include "pc/dos_arena.h"

#include <gtest/gtest.h>

namespace vardex {
namespace {

constexpr uint16_t kProgram = 0x0800;

TEST(DosArena, EachBlockFollowsAHeaderAndErrorEightGivesTheLargestFreeBlock) {
  DosArena arena(kProgram, 1000);
  ASSERT_TRUE(arena.SetBlock(kProgram, 0x100).Ok());  // DOS loaded the program into this block
  const DosResult first = arena.Allocate(600);
  ASSERT_TRUE(first.Ok());
  EXPECT_EQ(first.value, kProgram + 0x100 + 1);
  EXPECT_EQ(arena.Block(first.value).size(), 600u * 16);
  const DosResult empty = arena.Allocate(0);  // a block of no paragraphs still has its header
  ASSERT_TRUE(empty.Ok());
  EXPECT_EQ(empty.value, first.value + 600 + 1);
  EXPECT_TRUE(arena.Block(empty.value).empty());

  const DosResult refused = arena.Allocate(1000);
  EXPECT_EQ(refused.error, kDosInsufficientMemory);
  EXPECT_EQ(refused.value, 1000 - 600 - 1 - 1);  // the headers of what was left each time
  const DosResult rest = arena.Allocate(refused.value);
  ASSERT_TRUE(rest.Ok());
  EXPECT_EQ(rest.value, empty.value + 1);
  EXPECT_EQ(arena.Allocate(1).value, 0);       // nothing left, not even a header's room
  EXPECT_TRUE(arena.Block(kProgram).empty());  // the prefix is the machine's
  EXPECT_TRUE(arena.Block(first.value + 1).empty());
}

TEST(DosArena, SetBlockShrinksIntoAndGrowsFromTheFreeBlockAfter) {
  DosArena arena(kProgram, 500);
  ASSERT_TRUE(arena.SetBlock(kProgram, 0x100).Ok());
  const uint16_t block = arena.Allocate(100).value;
  arena.Block(block)[0] = 0xAB;
  EXPECT_EQ(arena.LargestFree(), 500 - 100 - 1);

  ASSERT_TRUE(arena.SetBlock(block, 40).Ok());  // the 60 given back join the free block
  EXPECT_EQ(arena.LargestFree(), 500 - 40 - 1);
  ASSERT_TRUE(arena.SetBlock(block, 300).Ok());
  EXPECT_EQ(arena.Block(block).size(), 300u * 16);
  EXPECT_EQ(arena.Block(block)[0], 0xAB);  // kept through the moves
  const DosResult tooLarge = arena.SetBlock(block, 600);
  EXPECT_EQ(tooLarge.error, kDosInsufficientMemory);
  EXPECT_EQ(tooLarge.value, 500);  // the whole free block, its header too
  EXPECT_EQ(arena.SetBlock(block + 1, 10).error, kDosInvalidBlock);

  // The program's block gives back what it does not keep; with a used block after it, it
  // cannot grow.
  ASSERT_TRUE(arena.SetBlock(kProgram, 0x80).Ok());
  const DosResult below = arena.Allocate(0x7F);  // first fit: what the program gave back
  EXPECT_EQ(below.value, kProgram + 0x80 + 1);
  const DosResult grow = arena.SetBlock(kProgram, 0x100);
  EXPECT_EQ(grow.error, kDosInsufficientMemory);
  EXPECT_EQ(grow.value, 0x80);
}

TEST(DosArena, FreeMemoryEndsWhereConventionalMemoryDoes) {
  DosArena all(kProgram, kAllConventionalMemory);
  ASSERT_TRUE(all.SetBlock(kProgram, 0x18A).Ok());
  EXPECT_EQ(all.LargestFree(), kConventionalMemoryEnd - (kProgram + 0x18A) - 1);

  DosArena tooLarge(kProgram, 100);
  const DosResult refused = tooLarge.SetBlock(kProgram, 0xFFFF);
  EXPECT_EQ(refused.error, kDosInsufficientMemory);
  EXPECT_EQ(refused.value, kConventionalMemoryEnd - kProgram);

  // Allocated before it sizes its block, the program holds the room up to 1000h.
  DosArena early(kProgram, 100);
  EXPECT_EQ(early.Allocate(10).value, 0x1000);
  EXPECT_EQ(early.LargestFree(), 100 - 10 - 1);
}

}  // namespace
}  // namespace vardex
