// Finding, opening and reading the file one portion at a time, for start-up and for NEXT.
#include "state/portion_loader.h"

#include <algorithm>

#include "screen/forms.h"
#include "state/messages.h"
#include "state/size_text.h"
#include "state/viewer.h"

namespace vardex {

namespace {

constexpr uint8_t kFindHiddenAndSystem = 0x06;
constexpr uint8_t kReadOnly = 0;
constexpr int kFileNameFieldLength = 29;

constexpr char kFileNotFound[] = "VX05: File not found.";
constexpr char kInvalidFilename[] = "VX02: Invalid filename.";
constexpr char kOpenFailed[] = "VX06: DOS OPEN service failed - return code ??.";
constexpr char kReadFailed[] = "VX07: DOS READ service failed - return code ??.";
constexpr char kFileIsEmpty[] = "VX08: File is empty.";

}  // namespace

bool MoreDataFollows(uint16_t count, uint16_t capacity, uint32_t fileSize) {
  return count == capacity && fileSize != count;
}

bool Viewer::LoadFirstPortion() {
  if (!FindAndOpen()) return false;

  // The title line has room for 29 characters: a longer name keeps its end, where the file's
  // own name is.
  std::span<uint8_t> nameField = forms.frameForm.Field(kFileNameField).Text();
  std::fill(nameField.begin(), nameField.end(), ' ');
  const int shown = std::min<int>(state.fileNameLen, kFileNameFieldLength);
  std::copy_n(state.fileName.begin() + (state.fileNameLen - shown), shown, nameField.begin());

  if (!FitMemoryAndAllocate()) return false;
  screen_.SetupVideo();
  AssignFormAttributes(forms, engine_, screen_.Attrs());
  if (!MoveToStartPortion() || !ReadPortion()) return false;
  // Without a start offset the window stays where start-up put it.
  if (startOffset_ != 0) OpenOnStartByte();
  return true;
}

bool Viewer::LoadNextPortion() {
  state.nextLoad = true;
  if (state.moreToRead) return ReadPortion();
  if (!state.fileExceeds) return false;
  return FindAndOpen() && ReadPortion();
}

// A start offset past the first portion: the first read begins at the portion that holds it,
// and the loader carries on as if NEXT had brought every portion before.
bool Viewer::MoveToStartPortion() {
  state.capacity = PortionCapacity(state.bufferParas);
  const uint32_t portionsBefore = startOffset_ / state.capacity;
  if (portionsBefore == 0) return true;

  uint32_t position = 0;
  const DosResult moved =
      pc_.DosMoveFilePointer(state.fileHandle, kMoveFromStart,
                             static_cast<int32_t>(portionsBefore * state.capacity), position);
  // Moving the pointer is where reading this portion begins; its failure is the read's.
  if (!moved.Ok()) {
    PrintStartupText(kReadFailed, moved.error);
    return false;
  }
  // The portions before are there, so the file is larger than one portion and NEXT comes round
  // to portion 1 after the last. A further portion is expected: should the file have shrunk
  // below it since the offset was measured, the read finds nothing and starts over at portion 1.
  state.portionNo = static_cast<uint16_t>(portionsBefore);
  freshOpening_ = false;
  state.fileExceeds = true;
  state.moreToRead = true;
  return true;
}

bool Viewer::FindAndOpen() {
  // A failed read after an earlier new opening leaves that handle open; it is not needed again.
  if (fileOpen_) {
    pc_.DosClose(state.fileHandle);
    fileOpen_ = false;
  }

  const char* name = reinterpret_cast<const char*>(state.fileName.data());
  pc_.DosSetTransferArea(transferArea_.data());
  if (!pc_.DosFindFirst(name, kFindHiddenAndSystem).Ok()) {
    PrintStartupText(kFileNotFound);
    return false;
  }

  const uint8_t* size = transferArea_.data() + kDtaFileSizeOffset;
  state.fileSize = uint32_t{size[0]} | uint32_t{size[1]} << 8 | uint32_t{size[2]} << 16 |
                   uint32_t{size[3]} << 24;
  WriteSizeText(state.fileSize, forms.sizeForm.Field(kFileSizeText).Text());

  const DosResult opened = pc_.DosOpen(name, kReadOnly);
  if (!opened.Ok()) {
    if (opened.error == kDosFileNotFound) {
      PrintStartupText(kFileNotFound);
    } else if (opened.error == kDosPathNotFound) {
      PrintStartupText(kInvalidFilename);
    } else {
      PrintStartupText(kOpenFailed, opened.error);
    }
    return false;
  }
  state.fileHandle = opened.value;
  fileOpen_ = true;
  freshOpening_ = true;
  return true;
}

bool Viewer::ReadPortion() {
  state.capacity = PortionCapacity(state.bufferParas);

  // A failed read leaves the buffer as it was, so the portion held stays in view whole.
  const DosResult read = pc_.DosRead(state.fileHandle, Buffer().data(), state.capacity);
  if (!read.Ok()) {
    PrintStartupText(kReadFailed, read.error);
    return false;
  }

  if (read.value == 0) {
    if (state.moreToRead) {
      // The portion before ended exactly at the end of the file: start again from its start.
      pc_.DosClose(state.fileHandle);
      fileOpen_ = false;
      state.moreToRead = false;
      return FindAndOpen() && ReadPortion();
    }
    PrintStartupText(kFileIsEmpty);
    return false;
  }

  state.portionLen = read.value;
  // Numbered from the last opening; counted only when bytes arrive, so a failure after a new
  // opening keeps the number of the portion still in the buffer.
  const uint16_t portionNo = freshOpening_ ? 1 : static_cast<uint16_t>(state.portionNo + 1);
  if (portionNo < kLastPortion && MoreDataFollows(read.value, state.capacity, state.fileSize)) {
    state.fileExceeds = true;
    SetMessage(state.storageReduced ? kFileLargerThanStorage : kFileExceeds64K);
    state.moreToRead = true;
  } else {
    pc_.DosClose(state.fileHandle);
    fileOpen_ = false;
    state.moreToRead = false;
  }

  state.portionNo = portionNo;
  freshOpening_ = false;

  ScanPortion();
  return true;
}

}  // namespace vardex
