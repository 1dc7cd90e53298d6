// The DOS arena's rules: a header paragraph before every block, first fit, free neighbours
// joined.
#include "pc/dos_arena.h"

#include <algorithm>

namespace vardex {

namespace {

// Models DOS memory as a list in address order, where a block's segment plus its paragraphs plus
// one header gives the next block's segment. The list stays empty until the first request fixes
// the size of the program's block; later requests split and join neighbours so that no gap
// appears. Sums are made in 32 bits, since a segment plus a size can pass FFFFh.
constexpr uint32_t kHeader = 1;  // paragraphs
// Where the program's block ends when it allocates before sizing its block.
constexpr uint32_t kLoadedEnd = 0x1000;
constexpr size_t kParagraphBytes = 16;

uint16_t Reported(uint32_t paragraphs) {
  return static_cast<uint16_t>(std::min<uint32_t>(paragraphs, 0xFFFF));
}

}  // namespace

DosArena::DosArena(uint16_t programSegment, uint16_t freeParagraphs)
    : programSegment_(programSegment), freeParagraphs_(freeParagraphs) {}

void DosArena::LayOut(uint32_t programParagraphs) {
  blocks_.push_back({programSegment_, programParagraphs, true, {}});
  const uint32_t freeSegment = programSegment_ + programParagraphs + kHeader;
  // A program block that ends at A000h leaves no paragraph for another header; one that ends a
  // paragraph earlier is followed by a free block of size 0.
  if (freeSegment > kConventionalMemoryEnd) return;
  const uint32_t room = kConventionalMemoryEnd - freeSegment;
  blocks_.push_back({freeSegment, std::min<uint32_t>(freeParagraphs_, room), false, {}});
}

void DosArena::LayOutAsLoaded() {
  if (!blocks_.empty()) return;
  // For a program at 0800h the block gets 7FFh paragraphs, which puts the next header at 0FFFh and
  // free memory at 1000h. The maximum keeps the subtraction below from wrapping for a program
  // loaded higher.
  const uint32_t loadedEnd = std::max<uint32_t>(kLoadedEnd, programSegment_ + kHeader);
  LayOut(loadedEnd - kHeader - programSegment_);
}

void DosArena::JoinFree() {
  for (size_t i = 0; i + 1 < blocks_.size();) {
    if (!blocks_[i].used && !blocks_[i + 1].used) {
      blocks_[i].paragraphs += kHeader + blocks_[i + 1].paragraphs;
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i + 1));
    } else {
      // Moves on only when nothing was joined, so a run of three free blocks becomes one.
      ++i;
    }
  }
}

DosResult DosArena::SetBlock(uint16_t segment, uint16_t paragraphs) {
  if (blocks_.empty() && segment == programSegment_) {
    if (programSegment_ + uint32_t{paragraphs} > kConventionalMemoryEnd) {
      return {kDosInsufficientMemory, Reported(kConventionalMemoryEnd - programSegment_)};
    }
    LayOut(paragraphs);
    return {};
  }
  LayOutAsLoaded();
  const auto found = std::ranges::find_if(
      blocks_, [segment](const Entry& entry) { return entry.used && entry.segment == segment; });
  if (found == blocks_.end()) return {kDosInvalidBlock, 0};
  const size_t at = static_cast<size_t>(found - blocks_.begin());
  const bool nextFree = at + 1 < blocks_.size() && !blocks_[at + 1].used;
  const uint32_t room =
      blocks_[at].paragraphs + (nextFree ? kHeader + blocks_[at + 1].paragraphs : 0);
  if (paragraphs > room) return {kDosInsufficientMemory, Reported(room)};

  // Growing past the present size implies a free neighbour, which is first swallowed whole; the
  // step below then returns the surplus. Growing 10h to 18h before a free 20h makes 31h, then
  // leaves a free block of 18h after its header.
  if (paragraphs > blocks_[at].paragraphs) {
    blocks_[at].paragraphs = room;
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(at + 1));
  }
  if (paragraphs < blocks_[at].paragraphs) {
    // What is given back takes a header of its own.
    const uint32_t rest = blocks_[at].paragraphs - paragraphs;
    blocks_[at].paragraphs = paragraphs;
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(at + 1),
                   {segment + paragraphs + kHeader, rest - kHeader, false, {}});
  }
  // The resize can move the bytes, so a span taken from Block earlier must be fetched again.
  if (segment != programSegment_) blocks_[at].bytes.resize(size_t{paragraphs} * kParagraphBytes);
  JoinFree();
  return {};
}

DosResult DosArena::Allocate(uint16_t paragraphs) {
  LayOutAsLoaded();
  const auto fits = std::ranges::find_if(blocks_, [paragraphs](const Entry& entry) {
    return !entry.used && entry.paragraphs >= paragraphs;
  });
  if (fits == blocks_.end()) return {kDosInsufficientMemory, LargestFree()};
  // Copied because the insert below can invalidate the iterator before the segment is returned.
  const uint32_t segment = fits->segment;
  const uint32_t rest = fits->paragraphs - paragraphs;
  fits->used = true;
  fits->paragraphs = paragraphs;
  fits->bytes.assign(size_t{paragraphs} * kParagraphBytes, 0);
  if (rest > 0) {
    blocks_.insert(fits + 1, {segment + paragraphs + kHeader, rest - kHeader, false, {}});
  }
  return {0, static_cast<uint16_t>(segment)};
}

uint16_t DosArena::LargestFree() {
  LayOutAsLoaded();
  uint32_t largest = 0;
  for (const Entry& entry : blocks_) {
    if (!entry.used) largest = std::max(largest, entry.paragraphs);
  }
  return Reported(largest);
}

std::span<uint8_t> DosArena::Block(uint16_t segment) {
  if (segment == programSegment_) return {};
  for (Entry& entry : blocks_) {
    if (entry.used && entry.segment == segment) return entry.bytes;
  }
  return {};
}

}  // namespace vardex
