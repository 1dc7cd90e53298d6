// The command tail's file name, the memory arrangement and the start-up texts.
#include "state/startup.h"

#include <algorithm>
#include <array>

#include "state/decimal_format.h"
#include "state/usage_text.h"

namespace vardex {

namespace {

constexpr char kSetBlockFailed[] = "VX03: DOS SETBLOCK service failed - return code ??.";
constexpr char kAllocateFailed[] = "VX04: DOS ALLOCATE service failed - return code ??.";

// The program keeps its segment prefix, its code and data and its 512-byte stack, plus 10
// paragraphs of room; the rest of memory goes back to DOS before the buffer is allocated.
constexpr uint16_t kProgramParagraphs = 0x0180 + 10;

// Below two paragraphs the buffer would hold no portion at all (capacity 0), or, with none, the
// capacity would wrap to 65,520 bytes that the block does not have.
constexpr uint16_t kMinBufferParas = 2;

}  // namespace

bool TakeFileName(Pc& pc, uint16_t pspSegment, ViewerState& state) {
  std::span<uint8_t> psp = pc.Memory(pspSegment);
  const int tailLength = std::min<int>(psp[kPspTailLength], kPspTailMax);
  const uint8_t* tail = psp.data() + kPspTailText;
  int start = 0;
  while (start < tailLength && tail[start] == ' ') ++start;
  if (start == tailLength) return false;

  // Only the blank separates; the name goes to DOS exactly as typed.
  int end = start;
  while (end < tailLength && tail[end] != ' ') ++end;
  std::copy(tail + start, tail + end, state.fileName.begin());
  state.fileNameLen = static_cast<uint16_t>(end - start);
  return true;
}

LoadResult FitMemoryAndAllocate(Pc& pc, uint16_t pspSegment, ViewerState& state) {
  const DosResult shrunk = pc.DosSetBlock(pspSegment, kProgramParagraphs);
  if (!shrunk.Ok()) return StartupText{kSetBlockFailed, shrunk.error};

  DosResult allocated = pc.DosAllocate(kFullBufferParas);
  state.bufferParas = kFullBufferParas;
  if (allocated.error == kDosInsufficientMemory) {
    state.bufferParas = allocated.value;
    state.storageReduced = true;
    if (state.bufferParas < kMinBufferParas) {
      return StartupText{kAllocateFailed, kDosInsufficientMemory};
    }
    allocated = pc.DosAllocate(state.bufferParas);
  }
  if (!allocated.Ok()) return StartupText{kAllocateFailed, allocated.error};
  state.bufferSegment = allocated.value;
  return std::nullopt;
}

void PrintStartupText(Pc& pc, StartupText text) {
  char digits[9];
  FormatDecimal9(text.code, digits);

  // CR LF, the text with "??" replaced by the code's last two digits, CR LF, and the '$' that
  // ends a DOS string.
  std::array<char, 2 + sizeof(kUsageText) + 2 + 1> line{};
  size_t at = 0;
  line[at++] = '\r';
  line[at++] = '\n';
  // Each step writes at most two characters and keeps room for the CR LF and '$' after them.
  for (const char* c = text.text; *c != '\0' && at + 5 <= line.size(); ++c) {
    if (c[0] == '?' && c[1] == '?') {
      line[at++] = digits[7];
      line[at++] = digits[8];
      ++c;
    } else {
      line[at++] = *c;
    }
  }
  line[at++] = '\r';
  line[at++] = '\n';
  line[at++] = '$';
  pc.DosPrintString(line.data());
}

}  // namespace vardex
