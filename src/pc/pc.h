// The PC the viewer is written against: the DOS, BIOS, memory and port services it uses,
// named after the services they stand for. A simulated machine (tests) and a terminal
// machine (users) implement it; nothing above this layer knows which one it runs on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vardex {

// One key as the BIOS delivers it: its character (00h for keys without one) and its scan code.
struct KeyStroke {
  uint8_t character = 0;
  uint8_t scan = 0;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// The result of a DOS call: error 0 means success, and then value holds what the call returns
// (a handle, a byte count, a segment). On failure error holds the DOS error code and value
// what DOS reports with it (the largest free block for allocation error 8).
struct DosResult {
  uint8_t error = 0;
  uint16_t value = 0;
  bool Ok() const { return error == 0; }
};

// DOS error codes the viewer meets.
inline constexpr uint8_t kDosInvalidFunction = 1;
inline constexpr uint8_t kDosFileNotFound = 2;
inline constexpr uint8_t kDosPathNotFound = 3;
inline constexpr uint8_t kDosTooManyOpenFiles = 4;
inline constexpr uint8_t kDosAccessDenied = 5;
inline constexpr uint8_t kDosInvalidHandle = 6;
inline constexpr uint8_t kDosMemoryBlocksDestroyed = 7;
inline constexpr uint8_t kDosInsufficientMemory = 8;
inline constexpr uint8_t kDosInvalidBlock = 9;
inline constexpr uint8_t kDosNoMoreFiles = 18;

// Origins of a move of the file pointer (function 42h).
inline constexpr uint8_t kMoveFromStart = 0;
inline constexpr uint8_t kMoveFromCurrent = 1;
inline constexpr uint8_t kMoveFromEnd = 2;

// Segments with a fixed meaning on the PC.
inline constexpr uint16_t kBiosDataSegment = 0x0040;
inline constexpr uint16_t kMonoVideoSegment = 0xB000;
inline constexpr uint16_t kColourVideoSegment = 0xB800;
// The video modes the viewer meets: 80x25 colour text, and the monochrome adapter's.
inline constexpr uint8_t kColourTextMode = 3;
inline constexpr uint8_t kMonochromeMode = 7;

// Offsets in the BIOS data area.
inline constexpr uint16_t kBdaShiftState = 0x17;      // byte: kShiftInsert, kShiftCapsLock
inline constexpr uint16_t kBdaTypeAheadHead = 0x1A;   // word: next key to be read
inline constexpr uint16_t kBdaTypeAheadTail = 0x1C;   // word: next free place
inline constexpr uint16_t kBdaTypeAheadStart = 0x1E;  // the ring's first word
inline constexpr uint16_t kBdaTypeAheadEnd = 0x3E;    // one past the ring's last word

// Bits of the shift-state byte.
inline constexpr uint8_t kShiftInsert = 0x80;
inline constexpr uint8_t kShiftCapsLock = 0x40;

// I/O ports.
inline constexpr uint16_t kPortTimerChannel2 = 0x42;
inline constexpr uint16_t kPortTimerControl = 0x43;
inline constexpr uint16_t kPortSpeaker = 0x61;
inline constexpr uint16_t kPortColourSelect = 0x3D9;
inline constexpr uint16_t kPortColourStatus = 0x3DA;
// Port 61h bits 0 (timer 2 gate) and 1 (speaker data): both set, the speaker sounds.
inline constexpr uint8_t kSpeakerOn = 0x03;

// Sizes of the PC's fixed areas.
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenCells = kScreenRows * kScreenColumns;
inline constexpr int kVideoPageBytes = 2 * kScreenCells;
// Where a cell's character sits in the text page (cells, rows and columns counted from 0); its
// attribute is the byte after it.
constexpr size_t CellByte(int cell) {
  return 2 * static_cast<size_t>(cell);
}
constexpr size_t CellByte(int row, int column) {
  return CellByte(row * kScreenColumns + column);
}
inline constexpr int kDiskTransferAreaBytes = 43;
inline constexpr uint16_t kDtaFileSizeOffset = 0x1A;
inline constexpr uint16_t kPspTailLength = 0x80;
inline constexpr uint16_t kPspTailText = 0x81;
// Characters the command tail holds at most: with the carriage return after them, the tail
// fills the prefix to its last byte (FFh) and never past it.
inline constexpr int kPspTailMax = 126;

class Pc {
 public:
  virtual ~Pc() = default;

  // --- DOS (INT 21h) ---

  // 30h: the DOS version; the viewer needs major version 2 or later.
  virtual void DosGetVersion(uint8_t& major, uint8_t& minor) = 0;
  // 09h: writes text to standard output up to, not including, the first '$'.
  virtual void DosPrintString(const char* text) = 0;
  // 1Ah: the 43-byte disk transfer area that find-first fills; it stays the caller's.
  virtual void DosSetTransferArea(uint8_t* area) = 0;
  // 4Eh: finds the first directory entry matching a zero-terminated name whose attributes fit
  // the mask (06h: hidden and system files too; never directories or volume labels). On
  // success the transfer area holds the entry, its 32-bit size at offset 1Ah.
  virtual DosResult DosFindFirst(const char* name, uint8_t attributeMask) = 0;
  // 3Dh: opens a zero-terminated name with an access code (0: read only); value is the handle.
  virtual DosResult DosOpen(const char* name, uint8_t access) = 0;
  // 3Fh: reads up to count bytes into buffer; value is the number read (0 at end of file).
  // A read that fails leaves the buffer as it was, so the portion held stays whole.
  virtual DosResult DosRead(uint16_t handle, uint8_t* buffer, uint16_t count) = 0;
  // 42h: moves a handle's file pointer by a signed offset from an origin (kMoveFrom...) and
  // gives the new position, counted from the start of the file. As on DOS the pointer is a
  // 32-bit number: a move before the start is not refused but wraps to a position far past the
  // end, where reads find the end of the file. Error 6 for a handle that is not open, then 1 for
  // an origin that is none of the three.
  virtual DosResult DosMoveFilePointer(uint16_t handle, uint8_t origin, int32_t offset,
                                       uint32_t& position) = 0;
  // 3Eh: closes a handle.
  virtual DosResult DosClose(uint16_t handle) = 0;
  // 4Ah: sets the size in paragraphs of the block at segment; on error 8 value is the
  // largest size the block can have.
  virtual DosResult DosSetBlock(uint16_t segment, uint16_t paragraphs) = 0;
  // 48h: allocates a block of paragraphs; value is its segment, or on error 8 the size of
  // the largest free block.
  virtual DosResult DosAllocate(uint16_t paragraphs) = 0;
  // 08h: waits for one character from the console without echo; an extended key gives 00h,
  // and the next call its scan code.
  virtual uint8_t DosConsoleInput() = 0;
  // 4Ch: ends the program with an exit status. The viewer does nothing after this call;
  // the machine records the status and gives the console back.
  virtual void DosTerminate(uint8_t status) = 0;

  // --- Memory ---

  // The segment of the program segment prefix: the command tail's length at 80h, its
  // characters from 81h (at most 126), then a carriage return.
  virtual uint16_t PspSegment() = 0;
  // The bytes that begin at a segment: the program segment prefix (256 bytes), an allocated
  // block (its paragraphs × 16), the BIOS data area (256 bytes at 0040h) or the text page of
  // video memory (4,000 bytes at B800h or B000h). Any other segment gives an empty span.
  virtual std::span<uint8_t> Memory(uint16_t segment) = 0;

  // --- BIOS video (INT 10h) ---

  // 0Fh: the current video mode and its number of character columns.
  virtual void BiosGetVideoMode(uint8_t& mode, uint8_t& columns) = 0;
  // 00h: sets a video mode (the viewer sets only mode 3, 80×25 colour text).
  virtual void BiosSetVideoMode(uint8_t mode) = 0;
  // 06h: scrolls a window up by lines (0 blanks it) and fills with attribute; rows and
  // columns count from 0.
  virtual void BiosScrollUp(uint8_t lines, uint8_t attribute, uint8_t topRow, uint8_t leftColumn,
                            uint8_t bottomRow, uint8_t rightColumn) = 0;
  // 02h: puts the hardware cursor of a display page at a row and column counted from 0.
  virtual void BiosSetCursor(uint8_t page, uint8_t row, uint8_t column) = 0;

  // --- BIOS keyboard (INT 16h and the BIOS data area) ---

  // 00h: waits for a key and returns its character and scan code. The shift-state byte and
  // the type-ahead pointers live in the BIOS data area (Memory(0040h)); moving the head to
  // the tail there discards every waiting key.
  virtual KeyStroke BiosReadKey() = 0;

  // --- I/O ports ---

  // Reads a port: 3DAh (bit 0 set during retrace), 61h (speaker gate).
  virtual uint8_t PortIn(uint16_t port) = 0;
  // Writes a port: 3D9h (border colour), 43h and 42h (timer channel 2), 61h (bits 0 and 1 set
  // sound the speaker).
  virtual void PortOut(uint16_t port, uint8_t value) = 0;
};

}  // namespace vardex
