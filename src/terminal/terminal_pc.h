// The PC users run: DOS calls served by POSIX, the text page and the keyboard served by the
// controlling terminal through its terminfo description. The terminal is opened only when the
// display is first used and is given back, in the modes it had, on every way out.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios_data_area.h"
#include "platform/pc.h"
#include "platform/posix_dos_files.h"
#include "terminal/held_output.h"

namespace vardex {

// The 80x25 text page and the hardware cursor, as the terminal shows them.
struct TextPage {
  std::array<uint8_t, kVideoPageBytes> cells{};
  int cursorRow = 0;  // counted from 0
  int cursorColumn = 0;
};

class TerminalPc final : public Pc {
 public:
  // The file argument the shell passed (none: an empty command tail), placed in the command
  // tail after one blank in the PC's characters (decoded in the current LC_CTYPE locale).
  explicit TerminalPc(const std::optional<std::string>& fileArgument = std::nullopt);
  ~TerminalPc() override;
  TerminalPc(const TerminalPc&) = delete;
  TerminalPc& operator=(const TerminalPc&) = delete;

  // The status DosTerminate recorded (0 until then); 1 instead of 0 when standard output
  // could not be written.
  int ExitStatus() const { return exitStatus_ == 0 && outputFailed_ ? 1 : exitStatus_; }
  // Why the file could not be viewed, when a text the viewer printed followed a file call that
  // failed or read nothing: the system's reason ("No such file or directory", "Permission
  // denied", ...) or a plain one ("file is empty", "not a regular file"). Empty when no text
  // did; the last such text's when several did.
  const std::string& FileReason() const { return fileReason_; }

  // DOS calls on the file argument reach this open regular file, from byte start on, rather
  // than a path: standard input, or its copy, which has no name. It stays open meanwhile.
  void ServeArgumentFrom(int descriptor, uint64_t start) {
    files_.Serve(servedPath_, descriptor, start);
  }
  // A line for standard error that the viewer's screen would cover: written when the terminal
  // is given back, or when the program ends without having taken it.
  void HoldErrorLine(std::string_view line) { heldErrorLines_ += line; }

  // --- Pc ---
  void DosGetVersion(uint8_t& major, uint8_t& minor) override;
  void DosPrintString(const char* text) override;
  void DosSetTransferArea(uint8_t* area) override;
  DosResult DosFindFirst(const char* name, uint8_t attributeMask) override;
  DosResult DosOpen(const char* name, uint8_t access) override;
  DosResult DosRead(uint16_t handle, uint8_t* buffer, uint16_t count) override;
  DosResult DosMoveFilePointer(uint16_t handle, uint8_t origin, int32_t offset,
                               uint32_t& position) override;
  DosResult DosClose(uint16_t handle) override;
  DosResult DosSetBlock(uint16_t segment, uint16_t paragraphs) override;
  DosResult DosAllocate(uint16_t paragraphs) override;
  uint8_t DosConsoleInput() override;
  void DosTerminate(uint8_t status) override;
  uint16_t PspSegment() override;
  std::span<uint8_t> Memory(uint16_t segment) override;
  void BiosGetVideoMode(uint8_t& mode, uint8_t& columns) override;
  void BiosSetVideoMode(uint8_t mode) override;
  void BiosScrollUp(uint8_t lines, uint8_t attribute, uint8_t topRow, uint8_t leftColumn,
                    uint8_t bottomRow, uint8_t rightColumn) override;
  void BiosSetCursor(uint8_t page, uint8_t row, uint8_t column) override;
  KeyStroke BiosReadKey() override;
  uint8_t PortIn(uint16_t port) override;
  void PortOut(uint16_t port, uint8_t value) override;

 private:
  class Display;  // the terminal side

  Display& Screen();  // opens the terminal on first use
  void CloseScreen();
  std::optional<KeyStroke> TakeTerminalKey(bool wait);
  uint16_t headLeft_ = kBdaTypeAheadStart;  // the ring's head as the last key read left it
  bool terminalEmpty_ = false;              // the last look at the terminal found no key waiting
  void Teletype(uint8_t character);
  // Writes to standard output; a failure is said on standard error, once.
  void Print(std::string_view text);
  // The path a DOS file call on name reaches: the whole argument for the placed name.
  const char* Served(const char* name) const;
  // Keeps why a file call on path failed (error: the errno it left), or forgets the last
  // reason when the call went well.
  void NoteFileCall(const DosResult& result, int error, const char* path);

  std::array<uint8_t, 256> psp_{};
  BiosDataArea biosData_;
  TextPage page_;
  std::map<uint16_t, std::vector<uint8_t>> blocks_;  // allocated blocks by segment
  uint16_t nextSegment_;
  uint16_t freeParagraphs_;
  uint8_t* transferArea_;
  // The name the tail carries for the file argument, and the path DOS calls on it reach.
  std::string placedName_;
  std::string servedPath_;
  PosixDosFiles files_;
  std::string fileTrouble_;  // the reason of the last file call, empty when it went well
  std::string fileReason_;   // the trouble behind the last text printed
  uint8_t videoMode_ = 3;
  std::optional<uint8_t> consoleScan_;  // an extended key's scan code, for the next 08h call
  HeldOutput heldOutput_;  // printed while the screen was up; written out once it is given back
  std::string heldErrorLines_;
  int exitStatus_ = 0;
  bool outputFailed_ = false;
  uint8_t speaker_ = 0x30;
  std::unique_ptr<Display> display_;
};

}  // namespace vardex
