// The PC users run: DOS calls served by POSIX, the text page and the keyboard served by the
// controlling terminal through its terminfo description. The terminal is opened only when the
// display is first used and is given back, in the modes it had, on every way out.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/failure.h"
#include "host/held_output.h"
#include "host/posix_dos_files.h"
#include "pc/pc_core.h"
#include "terminal/keys/sequence_keys.h"

namespace vardex {

class TerminalPc final : public PcCore {
 public:
  // Thrown out of the PC's services when the machine cannot go on: there is no terminal to
  // show the page on, or it has gone away. The reason is on standard error by then; what was
  // held for standard output and standard error follows as the machine is destroyed, and the
  // program ends with status 1. Only main catches it.
  // Thrown, not returned: the PC's services that need the terminal have no failure to give.
  struct Halted {};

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
  // denied", ...) or a plain one ("file is empty", "not a regular file"). None when no text
  // did; the last such text's when several did.
  const std::optional<Failure>& FileReason() const { return fileReason_; }

  // DOS calls on the file argument reach this open regular file, from byte start on, rather
  // than a path: standard input, or its copy, which has no name. It stays open meanwhile.
  void ServeArgumentFrom(int descriptor, uint64_t start) {
    files_.Serve(servedPath_, descriptor, start);
  }
  // The terminal reports the mouse: a notch of the wheel is three Down or Up keys, taken as one
  // move, and a press of the left button on a label of the bottom row is its function key.
  void ReportMouse() { mouse_ = true; }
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
  void DosTerminate(uint8_t status) override;
  KeyStroke BiosReadKey() override;

 private:
  class Display;  // the terminal side

  void UseDisplay() override { Screen(); }
  void Sound() override;

  Display& Screen();  // opens the terminal on first use
  void CloseScreen();
  // Gives the terminal back, says why the machine cannot go on and throws Halted.
  [[noreturn]] void Halt(const std::string& reason);
  // A key on its way to the viewer; a move of the wheel is its first key and continuations.
  struct ArrivedKey {
    KeyStroke key;
    bool continuation = false;
  };
  std::optional<ArrivedKey> TakeTerminalKey(bool wait);
  // The keys of what the mouse did, and of what came with it, into arrived_.
  void Arrive(MouseEvent event);
  // The function key of the label at a cell of the bottom row, counted from 1.
  std::optional<KeyStroke> LabelKeyAt(int row, int column) const;
  void PushRing(const ArrivedKey& key);
  std::optional<ArrivedKey> PopRing();
  uint16_t headLeft_ = kBdaTypeAheadStart;  // the ring's head as the last key read left it
  bool terminalEmpty_ = false;              // the last look at the terminal found no key waiting
  bool mouse_ = false;
  std::deque<ArrivedKey> arrived_;  // taken from the terminal, not yet in the ring
  std::deque<ArrivedKey> ring_;     // what the ring holds, as it was pushed
  // Writes to standard output; a failure is said on standard error, once.
  void Print(std::string_view text);
  // The path a DOS file call on name reaches: the whole argument for the placed name.
  const char* Served(const char* name) const;
  // Keeps why a file call on path failed, or forgets the last reason when the call went well;
  // gives the call's DOS result back.
  DosResult NoteFileCall(const PosixDosResult& result, const char* path);

  uint8_t* transferArea_;
  BiosDataArea& biosData_ = BiosData();  // where the keyboard's keys wait
  // The name the tail carries for the file argument, and the path DOS calls on it reach.
  std::string placedName_;
  std::string servedPath_;
  PosixDosFiles files_;
  std::optional<Failure> fileTrouble_;  // the reason of the last file call, none when it went well
  std::optional<Failure> fileReason_;   // the trouble behind the last text printed
  HeldOutput heldOutput_;  // printed while the screen was up; written out once it is given back
  std::string heldErrorLines_;
  int exitStatus_ = 0;
  bool outputFailed_ = false;
  std::unique_ptr<Display> display_;
};

}  // namespace vardex
