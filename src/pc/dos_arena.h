// The DOS memory arena: blocks counted in 16-byte paragraphs, each after a header paragraph of
// its own (the memory control block), from the program's block up to the end of conventional
// memory at A000h.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pc/pc.h"

namespace vardex {

// Where conventional memory ends: video memory lies above.
inline constexpr uint16_t kConventionalMemoryEnd = 0xA000;
// Free paragraphs enough for all conventional memory above the program's block.
inline constexpr uint16_t kAllConventionalMemory = 0xFFFF;

class DosArena {
 public:
  // The program's block begins at programSegment (its prefix); freeParagraphs lie free after
  // it, as much as conventional memory holds. DOS loads the program into the block it first asks
  // for: its first change of its own block's size, or, should it allocate first, the room up to
  // segment 1000h.
  DosArena(uint16_t programSegment, uint16_t freeParagraphs);

  // 4Ah: a block's size becomes paragraphs. Shrinking gives the rest back; growing takes from
  // a free block right after it. Error 9 for a segment that holds no block, error 8 (value: the
  // largest size the block can have) when there is not room.
  DosResult SetBlock(uint16_t segment, uint16_t paragraphs);
  // 48h: the first free block that has room, split when larger; value is the new block's
  // segment, or with error 8 the largest free block's size.
  DosResult Allocate(uint16_t paragraphs);
  // What allocation error 8 reports.
  uint16_t LargestFree();
  // The bytes of a block allocated at segment (its paragraphs × 16, zeros when new); empty for
  // any other segment, the program's own block too, whose prefix the machine keeps.
  std::span<uint8_t> Block(uint16_t segment);

 private:
  struct Entry {
    uint32_t segment;  // of its first paragraph, after its header
    uint32_t paragraphs;
    bool used;
    std::vector<uint8_t> bytes;  // allocated blocks only
  };
  void LayOut(uint32_t programParagraphs);
  void LayOutAsLoaded();
  // Joins neighbouring free blocks, as DOS does when it walks the arena.
  void JoinFree();

  uint16_t programSegment_;
  uint16_t freeParagraphs_;
  std::vector<Entry> blocks_;  // in address order from the program's; empty until laid out
};

}  // namespace vardex
