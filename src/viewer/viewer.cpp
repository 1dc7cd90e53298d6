// The run: start-up around the loader, the scan's totals, and the command form's texts.
#include "viewer/viewer.h"

#include <algorithm>
#include <cstring>

#include "state/decimal_format.h"
#include "state/messages.h"
#include "state/size_text.h"
#include "state/startup.h"
#include "state/usage_text.h"
#include "state/window.h"

namespace vardex {

namespace {

constexpr int kFileNameFieldLength = 29;
constexpr uint16_t kHexWidth = 512;

}  // namespace

Viewer::Viewer(Pc& pc, uint32_t startOffset)
    : pc_(pc), screen_(pc), engine_(screen_), loader_(pc, startOffset) {}

void Viewer::Run() {
  if (StartUp()) RunLoop({Ending::Redraw});
}

std::span<uint8_t> Viewer::CommandField() {
  return forms.cmdForm.Field(kCommandField).Text();
}

std::span<uint8_t> Viewer::MessageArea() {
  return forms.cmdForm.Field(kMessageField).Text();
}

void Viewer::SetMessage(const char* text) {
  std::memcpy(MessageArea().data(), text, kMessageLength);
}

std::span<uint8_t> Viewer::Buffer() {
  // Never more than the machine has at that segment, also before the buffer is allocated.
  std::span<uint8_t> block = pc_.Memory(state.bufferSegment);
  return block.first(std::min(block.size(), size_t{state.bufferParas} * 16));
}

std::span<const uint8_t> Viewer::Portion() {
  const std::span<uint8_t> buffer = Buffer();
  return buffer.first(std::min<size_t>(buffer.size(), state.portionLen));
}

bool Viewer::StartUp() {
  const uint16_t pspSegment = pc_.PspSegment();

  uint8_t major = 0;
  uint8_t minor = 0;
  pc_.DosGetVersion(major, minor);
  if (major < 2) {
    PrintStartupText(pc_, kDosVersionTooOld);
    Terminate(kStatusFailure);
    return false;
  }
  if (!TakeFileName(pc_, pspSegment, state)) {
    PrintStartupText(pc_, {kUsageText});
    Terminate(kStatusNormal);
    return false;
  }
  if (!LoadFirstPortion()) {
    Terminate(kStatusFailure);
    return false;
  }
  if (state.hexMode) engine_.ShowForm(forms.sizeForm);
  return true;
}

bool Viewer::LoadFirstPortion() {
  if (!Loaded(loader_.FindAndOpen(state))) return false;

  // The title line has room for 29 characters: a longer name keeps its end, where the file's
  // own name is.
  std::span<uint8_t> nameField = forms.frameForm.Field(kFileNameField).Text();
  std::fill(nameField.begin(), nameField.end(), ' ');
  const int shown = std::min<int>(state.fileNameLen, kFileNameFieldLength);
  std::copy_n(state.fileName.begin() + (state.fileNameLen - shown), shown, nameField.begin());

  if (!Loaded(FitMemoryAndAllocate(pc_, pc_.PspSegment(), state))) return false;
  screen_.SetupVideo();
  AssignFormAttributes(forms, engine_, screen_.Attrs());
  if (!Loaded(loader_.MoveToStartPortion(state)) || !Loaded(loader_.ReadPortion(state, Buffer()))) {
    return false;
  }
  TakePortion();
  // Without a start offset the window stays where start-up put it.
  if (loader_.StartOffset() != 0) OpenOnByte(state, Portion(), loader_.StartOffset());
  return true;
}

bool Viewer::LoadNextPortion() {
  LoadResult failure;
  const bool loaded = loader_.LoadNext(state, Buffer(), failure);
  // A NEXT that had nothing to load prints nothing; one that failed prints its start-up text.
  if (!loaded) {
    if (failure) Loaded(failure);
    return false;
  }
  Loaded(std::nullopt);
  TakePortion();
  return true;
}

bool Viewer::Loaded(const LoadResult& result) {
  WriteSizeText(state.fileSize, forms.sizeForm.Field(kFileSizeField).Text());
  if (result) {
    PrintStartupText(pc_, *result);
    return false;
  }
  return true;
}

void Viewer::TakePortion() {
  if (state.moreToRead) SetMessage(state.storageReduced ? kFileLargerThanStorage : kFileExceeds64K);
  ScanPortion();
}

void Viewer::ScanPortion() {
  const PortionMeasures measures = state.lines.Scan(Portion());
  state.lineCount = measures.lineCount;
  state.width = measures.width;
  if (!state.nextLoad && state.width >= kHexWidth) state.hexMode = true;

  std::span<uint8_t> positionText = forms.frameForm.Field(kPositionField).Text();
  FormatDecimalTail(state.lineCount, positionText.subspan(kLineTotalAt, kTotalDigits));
  FormatDecimalTail(state.width, positionText.subspan(kWidthTotalAt, kTotalDigits));

  if (!(state.nextLoad && state.hexMode)) engine_.ShowForm(forms.frameForm);
}

void Viewer::Terminate(uint8_t status) {
  pc_.DosTerminate(status);
}

}  // namespace vardex
