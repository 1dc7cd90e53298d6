// Everything the viewer knows about the run, in one record; the adapter in use and its
// attributes are the Screen's, the file's handle the loader's, the command word the word
// scanner's. Widths follow the PC original: 16-bit fields are uint16_t and wrap where the
// arithmetic is 16-bit.
#pragma once

#include <array>
#include <cstdint>

#include "screen/screen.h"
#include "state/line_index.h"

namespace vardex {

inline constexpr int kCommandFieldLength = 40;
inline constexpr int kMessageLength = 25;
inline constexpr int kFindStringMax = 40;
inline constexpr int kFileNameBytes = 129;
inline constexpr uint16_t kFullBufferParas = 4096;

struct ViewerState {
  // The window.
  uint16_t topLine = 1;  // the text view's first line, from 1
  uint16_t leftCol = 1;  // the text view's first display column, from 1
  uint16_t hexTop = 0;   // the hex view's first offset in the portion, a multiple of 16

  // The portion held.
  uint16_t portionLen = 0;     // its bytes, 1 to capacity once read
  uint16_t portionNo = 0;      // from 1 at each opening of the file
  uint16_t capacity = 0;       // bytes a portion can hold: PortionCapacity(bufferParas)
  uint16_t bufferParas = 0;    // the buffer's paragraphs, 4,096 unless memory was short
  uint16_t bufferSegment = 0;  // where the buffer starts
  LineIndex lines;             // the portion's lines and what its scans keep
  uint16_t lineCount = 0;      // the portion's lines, from its scan
  uint16_t width = 0;  // the column total in force: the scan's width, the raw width after TABS OFF
  uint16_t savedWidth = 0;  // the width in force when TABS OFF was given, which TABS ON restores

  // The file.
  std::array<uint8_t, kFileNameBytes> fileName{};  // as the command tail gave it
  uint16_t fileNameLen = 0;
  uint32_t fileSize = 0;  // the directory's size at the last opening

  // Scroll amounts (F8 halves and restores them) and constants.
  static constexpr uint16_t kHexRowBytes = 16;
  // The hex window: the data area's rows of 16 bytes.
  static constexpr uint16_t kHexWindowBytes = kViewRows * kHexRowBytes;
  uint16_t hexPageBytes = kHexWindowBytes;  // PgUp and PgDn in hex mode
  uint16_t textPageLines = kViewRows;       // PgUp and PgDn in text mode
  uint16_t sideCols = kScreenColumns;       // F3 and F4

  // Modes.
  bool hexMode = false;     // the hex form is up
  bool halfScroll = false;  // F8 has halved the scroll amounts
  bool caseBlind = true;    // CASE U: text finds fold the portion's letters
  bool tabsOff = false;     // TABS OFF: tabs show as the character 09h
  bool xlatPrt = true;      // XLAT PRT: the hex view's characters through the printer-safe table

  // The loader.
  bool nextLoad = false;        // a NEXT has loaded, so a scan no longer chooses the form
  bool fileExceeds = false;     // the file is longer than one portion
  bool moreToRead = false;      // the open file holds a further portion
  bool storageReduced = false;  // memory was short, so the buffer is smaller than 64K

  // The find. searchPos is where F9 resumes: a line number in text mode, a portion offset in
  // hex mode; whatever switches the mode resets it to 0, so it is never read in the other unit.
  uint16_t searchPos = 0;
  uint16_t searchCol = 0;  // text mode: the match's first character in its line, from 1
  std::array<uint8_t, kFindStringMax> findString{};  // upper-cased when entered under CASE U
  uint16_t findLen = 0;                              // 0: no find string entered yet
  bool hexFindString = false;  // the find string was given in hex, so case never folds it
  bool repeatFind = false;     // the find running is F9's, which starts after the last match
  bool matchShown = false;     // the next drawing highlights the match at searchPos

  // The command line the next "=" or F5 repeats. The command field and the message area are
  // the texts of the command form's first two fields (Viewer::CommandField, MessageArea).
  std::array<uint8_t, kCommandFieldLength> lastCommand = BlankCommand();

 private:
  static constexpr std::array<uint8_t, kCommandFieldLength> BlankCommand() {
    std::array<uint8_t, kCommandFieldLength> blanks{};
    blanks.fill(' ');
    return blanks;
  }
};

}  // namespace vardex
