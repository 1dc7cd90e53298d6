// Everything the viewer knows about the run, in one record; the adapter in use and its
// attributes are the Screen's. Widths follow the PC original: 16-bit fields are uint16_t and
// wrap where the arithmetic is 16-bit.
#pragma once

#include <array>
#include <cstdint>

#include "screen/screen.h"

namespace vardex {

inline constexpr int kCommandFieldLength = 40;
inline constexpr int kMessageLength = 25;
inline constexpr int kFindStringMax = 40;
inline constexpr int kFileNameBytes = 129;
inline constexpr uint16_t kFullBufferParas = 4096;

struct ViewerState {
  // Positions.
  uint16_t topLine = 1;
  uint16_t leftCol = 1;
  uint16_t hexTop = 0;

  // Portion metrics.
  uint16_t lineCount = 0;
  uint16_t width = 0;
  uint16_t widthRaw = 0;
  uint16_t savedWidth = 0;
  uint16_t portionLen = 0;
  uint16_t portionLen16 = 0;
  uint16_t portionNo = 0;
  uint16_t capacity = 0;
  uint16_t bufferParas = 0;
  uint16_t bufferSegment = 0;

  // File and program facts.
  std::array<uint8_t, kFileNameBytes> fileName{};
  uint16_t fileNameLen = 0;
  uint32_t fileSize = 0;
  uint16_t fileHandle = 0;
  uint16_t pspSegment = 0;

  // Scroll amounts and constants.
  static constexpr uint16_t kHexRowBytes = 16;
  // The hex window: the data area's rows of 16 bytes.
  static constexpr uint16_t kHexWindowBytes = kViewRows * kHexRowBytes;
  uint16_t hexPageBytes = kHexWindowBytes;
  uint16_t textPageLines = kViewRows;
  uint16_t sideCols = kScreenColumns;
  static constexpr uint16_t kTabWidth = 8;

  // Viewer flags.
  bool repeatFind = false;
  bool hexMode = false;
  bool caseBlind = true;
  bool tabsOff = false;
  bool tabsBlocked = false;
  bool matchShown = false;
  bool halfScroll = false;

  // Further flags.
  bool hexFindString = false;
  bool xlatPrt = true;

  // Loader flags.
  bool nextLoad = false;
  bool fileExceeds = false;
  bool moreToRead = false;
  bool storageReduced = false;

  // Search state.
  uint16_t searchPos = 0;
  uint16_t searchCol = 0;
  std::array<uint8_t, kFindStringMax> findString{};
  uint16_t findLen = 0;

  // Command text. The command field and the message area are the texts of the command
  // form's first two fields (Viewer::CommandField, Viewer::MessageArea).
  std::array<uint8_t, kCommandFieldLength> lastCommand = BlankCommand();
  std::array<uint8_t, kCommandFieldLength> cmdWord{};
  uint16_t cmdWordLen = 0;
  uint8_t cmdLetter = 0;
  uint16_t scanPos = 0;
  uint16_t scanLeft = 0;

  // The line locator's one-entry cache.
  uint16_t cachedLine = 1;
  uint16_t cachedOffset = 0;

 private:
  static constexpr std::array<uint8_t, kCommandFieldLength> BlankCommand() {
    std::array<uint8_t, kCommandFieldLength> blanks{};
    blanks.fill(' ');
    return blanks;
  }
};

}  // namespace vardex
