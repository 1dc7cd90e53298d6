// Finding, opening and reading the file one portion at a time, for start-up and for NEXT.
#include "state/portion_loader.h"

namespace vardex {

namespace {

constexpr uint8_t kFindHiddenAndSystem = 0x06;
constexpr uint8_t kReadOnly = 0;

constexpr char kFileNotFound[] = "VX05: File not found.";
constexpr char kInvalidFilename[] = "VX02: Invalid filename.";
constexpr char kOpenFailed[] = "VX06: DOS OPEN service failed - return code ??.";
constexpr char kReadFailed[] = "VX07: DOS READ service failed - return code ??.";
constexpr char kFileIsEmpty[] = "VX08: File is empty.";

}  // namespace

bool MoreDataFollows(uint16_t count, uint16_t capacity, uint32_t fileSize) {
  return count == capacity && fileSize != count;
}

bool PortionLoader::LoadNext(ViewerState& state, std::span<uint8_t> buffer, LoadResult& failure) {
  state.nextLoad = true;
  if (state.moreToRead) {
    failure = ReadPortion(state, buffer);
  } else if (state.fileExceeds) {
    failure = FindAndOpen(state);
    if (!failure) failure = ReadPortion(state, buffer);
  } else {
    return false;
  }
  return !failure;
}

// A start offset past the first portion: the first read begins at the portion that holds it,
// and the loader carries on as if NEXT had brought every portion before.
LoadResult PortionLoader::MoveToStartPortion(ViewerState& state) {
  state.capacity = PortionCapacity(state.bufferParas);
  const uint32_t portionsBefore = startOffset_ / state.capacity;
  if (portionsBefore == 0) return std::nullopt;

  uint32_t position = 0;
  const DosResult moved = pc_.DosMoveFilePointer(
      handle_, kMoveFromStart, static_cast<int32_t>(portionsBefore * state.capacity), position);
  // Moving the pointer is where reading this portion begins; its failure is the read's.
  if (!moved.Ok()) return StartupText{kReadFailed, moved.error};
  // The portions before are there, so the file is larger than one portion and NEXT comes round
  // to portion 1 after the last. A further portion is expected: should the file have shrunk
  // below it since the offset was measured, the read finds nothing and starts over at portion 1.
  state.portionNo = static_cast<uint16_t>(portionsBefore);
  freshOpening_ = false;
  state.fileExceeds = true;
  state.moreToRead = true;
  return std::nullopt;
}

LoadResult PortionLoader::FindAndOpen(ViewerState& state) {
  // A failed read after an earlier new opening leaves that handle open; it is not needed again.
  if (open_) {
    pc_.DosClose(handle_);
    open_ = false;
  }

  const char* name = reinterpret_cast<const char*>(state.fileName.data());
  pc_.DosSetTransferArea(transferArea_.data());
  if (!pc_.DosFindFirst(name, kFindHiddenAndSystem).Ok()) return StartupText{kFileNotFound};

  const uint8_t* size = transferArea_.data() + kDtaFileSizeOffset;
  state.fileSize = uint32_t{size[0]} | uint32_t{size[1]} << 8 | uint32_t{size[2]} << 16 |
                   uint32_t{size[3]} << 24;

  const DosResult opened = pc_.DosOpen(name, kReadOnly);
  if (!opened.Ok()) {
    if (opened.error == kDosFileNotFound) return StartupText{kFileNotFound};
    if (opened.error == kDosPathNotFound) return StartupText{kInvalidFilename};
    return StartupText{kOpenFailed, opened.error};
  }
  handle_ = opened.value;
  open_ = true;
  freshOpening_ = true;
  return std::nullopt;
}

LoadResult PortionLoader::ReadPortion(ViewerState& state, std::span<uint8_t> buffer) {
  state.capacity = PortionCapacity(state.bufferParas);

  // A failed read leaves the buffer as it was, so the portion held stays in view whole.
  const DosResult read = pc_.DosRead(handle_, buffer.data(), state.capacity);
  if (!read.Ok()) return StartupText{kReadFailed, read.error};

  if (read.value == 0) {
    if (state.moreToRead) {
      // The portion before ended exactly at the end of the file: start again from its start.
      pc_.DosClose(handle_);
      open_ = false;
      state.moreToRead = false;
      if (LoadResult failure = FindAndOpen(state)) return failure;
      return ReadPortion(state, buffer);
    }
    return StartupText{kFileIsEmpty};
  }

  state.portionLen = read.value;
  // Numbered from the last opening; counted only when bytes arrive, so a failure after a new
  // opening keeps the number of the portion still in the buffer.
  const uint16_t portionNo = freshOpening_ ? 1 : static_cast<uint16_t>(state.portionNo + 1);
  if (portionNo < kLastPortion && MoreDataFollows(read.value, state.capacity, state.fileSize)) {
    state.fileExceeds = true;
    state.moreToRead = true;
  } else {
    pc_.DosClose(handle_);
    open_ = false;
    state.moreToRead = false;
  }

  state.portionNo = portionNo;
  freshOpening_ = false;
  return std::nullopt;
}

}  // namespace vardex
