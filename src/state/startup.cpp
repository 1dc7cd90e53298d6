// Start-up in its fixed order (version, command tail, first portion, size form), the memory
// arrangement, the start-up texts and the end of the program.
#include <algorithm>
#include <array>
#include <cstring>

#include "state/decimal_format.h"
#include "state/usage_text.h"
#include "state/viewer.h"

namespace vardex {

namespace {

constexpr char kDosVersionTooOld[] = "VX01: DOS Version 2 or higher required.";
constexpr char kSetBlockFailed[] = "VX03: DOS SETBLOCK service failed - return code ??.";
constexpr char kAllocateFailed[] = "VX04: DOS ALLOCATE service failed - return code ??.";

// The program keeps its segment prefix, its code and data and its 512-byte stack, plus 10
// paragraphs of room; the rest of memory goes back to DOS before the buffer is allocated.
constexpr uint16_t kProgramParagraphs = 0x0180 + 10;

// Below two paragraphs the buffer would hold no portion at all (capacity 0), or, with none, the
// capacity would wrap to 65,520 bytes that the block does not have.
constexpr uint16_t kMinBufferParas = 2;

}  // namespace

bool Viewer::StartUp() {
  state.pspSegment = pc_.PspSegment();

  uint8_t major = 0;
  uint8_t minor = 0;
  pc_.DosGetVersion(major, minor);
  if (major < 2) {
    PrintStartupText(kDosVersionTooOld);
    EndProgram(kStatusFailure);
    return false;
  }

  std::span<uint8_t> psp = pc_.Memory(state.pspSegment);
  const int tailLength = std::min<int>(psp[kPspTailLength], kPspTailMax);
  const uint8_t* tail = psp.data() + kPspTailText;
  int start = 0;
  while (start < tailLength && tail[start] == ' ') ++start;
  if (start == tailLength) {
    PrintStartupText(kUsageText);
    EndProgram(kStatusNormal);
    return false;
  }

  // Only the blank separates; the name goes to DOS exactly as typed.
  int end = start;
  while (end < tailLength && tail[end] != ' ') ++end;
  std::copy(tail + start, tail + end, state.fileName.begin());
  state.fileNameLen = static_cast<uint16_t>(end - start);

  if (!LoadFirstPortion()) {
    EndProgram(kStatusFailure);
    return false;
  }
  if (state.hexMode) engine_.ShowForm(forms.sizeForm);
  return true;
}

bool Viewer::FitMemoryAndAllocate() {
  const DosResult shrunk = pc_.DosSetBlock(state.pspSegment, kProgramParagraphs);
  if (!shrunk.Ok()) {
    PrintStartupText(kSetBlockFailed, shrunk.error);
    return false;
  }

  DosResult allocated = pc_.DosAllocate(kFullBufferParas);
  state.bufferParas = kFullBufferParas;
  if (allocated.error == kDosInsufficientMemory) {
    state.bufferParas = allocated.value;
    state.storageReduced = true;
    if (state.bufferParas < kMinBufferParas) {
      PrintStartupText(kAllocateFailed, kDosInsufficientMemory);
      return false;
    }
    allocated = pc_.DosAllocate(state.bufferParas);
  }
  if (!allocated.Ok()) {
    PrintStartupText(kAllocateFailed, allocated.error);
    return false;
  }
  state.bufferSegment = allocated.value;
  return true;
}

void Viewer::EndProgram(uint8_t status) {
  pc_.DosTerminate(status);
}

void Viewer::PrintStartupText(const char* text, uint8_t code) {
  char digits[9];
  FormatDecimal9(code, digits);

  // CR LF, the text with "??" replaced by the code's last two digits, CR LF, and the '$' that
  // ends a DOS string.
  std::array<char, 2 + sizeof(kUsageText) + 2 + 1> line{};
  size_t at = 0;
  line[at++] = '\r';
  line[at++] = '\n';
  // Each step writes at most two characters and keeps room for the CR LF and '$' after them.
  for (const char* c = text; *c != '\0' && at + 5 <= line.size(); ++c) {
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
  pc_.DosPrintString(line.data());
}

}  // namespace vardex
