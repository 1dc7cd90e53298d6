// A headless PC for tests: everything a test sets up (DOS version, command tail, files,
// injected DOS errors, free memory, video mode, keyboard states, a key script) and everything
// it observes (the 2,000 cells, the cursor, standard output, the exit status, port writes,
// beeps, open handles).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/posix_dos_files.h"
#include "pc/pc_core.h"

namespace vardex {

// Thrown by the keyboard services when the key script has run out, so that a run ends
// cleanly instead of waiting for ever. Only the test harness catches it.
// Thrown, not returned: a key read has no "no key" to give, as the PC's would never return.
struct KeyScriptEnded {};

// The DOS calls whose order a test can hook into.
enum class DosCall { FindFirst, Open, Read, MoveFilePointer, Close, SetBlock, Allocate };
inline constexpr int kDosCallKinds = 7;

struct PortWrite {
  uint16_t port;
  uint8_t value;
  friend bool operator==(const PortWrite&, const PortWrite&) = default;
};

class SimulatedPc final : public PcCore {
 public:
  // DOS 3.30, video mode 3 with 80 columns, all conventional memory free after the program's
  // block, an empty command tail, Insert and Caps Lock off, an empty folder of its own as the
  // current directory.
  SimulatedPc();
  ~SimulatedPc() override;
  SimulatedPc(const SimulatedPc&) = delete;
  SimulatedPc& operator=(const SimulatedPc&) = delete;

  // --- set up ---
  void SetDosVersion(uint8_t major, uint8_t minor);
  void SetCommandTail(std::string_view tail) { PcCore::SetCommandTail(tail); }  // cut to 126
  // The machine's current directory: a temporary folder removed with the machine. Names
  // that DOS calls receive are taken relative to it.
  const std::filesystem::path& Folder() const { return folder_; }
  // Writes a file into the folder (subfolders are created); returns its path.
  std::filesystem::path WriteFile(std::string_view name, std::string_view bytes);
  // The next open (or the next read after `readsFirst` successful reads) fails with code.
  void FailNextOpen(uint8_t code);
  void FailRead(uint8_t code, int readsFirst = 0);
  // The next move of a file pointer fails with code, whatever its handle and origin.
  void FailNextMoveFilePointer(uint8_t code);
  // The next find-first fails with code (a DOS error code, never 0), whether or not the name
  // is there.
  void FailNextFindFirst(uint8_t code);
  // Free memory after the program's own block, in paragraphs: the largest block DOS can give
  // once the program has sized its own block, as much as conventional memory holds. Set before
  // the program runs.
  void SetFreeParagraphs(uint16_t paragraphs) { PcCore::SetFreeParagraphs(paragraphs); }
  void FailSetBlock(uint8_t code);
  // The next allocation fails with code (never 0); with error 8 it reports the free memory as
  // usual.
  void FailNextAllocate(uint8_t code);
  // Runs action just before the machine serves the nth call of a kind (counted from 1), so a
  // test can change a file between portions or make a later call fail.
  void BeforeDosCall(DosCall call, int nth, std::function<void()> action);
  void SetVideoMode(uint8_t mode, uint8_t columns);
  void SetInsert(bool on);
  void SetCapsLock(bool on);
  // Appends keys in the key notation ("down 5<Enter><PgDn>"); they arrive one at a time
  // whenever the viewer waits for a key.
  void Type(std::string_view keys);
  // Appends keys that are typed ahead: each is already in the type-ahead buffer when the key
  // before it has been read, so a flush discards it. The ring holds 15 keys; as on the PC, a
  // key typed ahead into a full ring is lost.
  void TypeAhead(std::string_view keys);

  // --- observe ---
  uint8_t CharAt(int row, int column) const;  // rows and columns count from 1
  uint8_t AttrAt(int row, int column) const;
  // A row's 80 characters as UTF-8 through the PC character set's glyphs.
  std::string RowText(int row) const;
  // The whole screen, 25 rows joined by '\n'.
  std::string ScreenText() const;
  // A row's 80 attributes, each written as the letter the legend gives it ('?' if none), so a
  // test compares "BBBBBBBBBBBnnnn..." with the row.
  std::string RowAttrs(int row, std::initializer_list<std::pair<uint8_t, char>> legend) const;
  int CursorRow() const { return Page().cursorRow + 1; }  // counted from 1
  int CursorColumn() const { return Page().cursorColumn + 1; }
  // Everything printed to standard output; once the display is in use, the texts are also
  // written over the page at the cursor.
  const std::string& Stdout() const { return stdout_; }
  std::optional<int> ExitStatus() const { return exitStatus_; }
  const std::vector<PortWrite>& PortWrites() const { return portWrites_; }
  const std::vector<uint8_t>& ModesSet() const { return modesSet_; }
  int Beeps() const { return beeps_; }
  int OpenHandles() const { return files_.OpenHandles(); }
  // How many calls of a kind the machine has served so far.
  int Calls(DosCall call) const { return callsSeen_[static_cast<size_t>(call)]; }
  bool InsertOn() const;
  int KeysLeft() const { return static_cast<int>(script_.size()); }
  // Whether the display has been touched (a video service called or the page written).
  bool DisplayTouched() const;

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
  void DosTerminate(uint8_t status) override;
  void BiosSetVideoMode(uint8_t mode) override;
  KeyStroke BiosReadKey() override;
  void PortOut(uint16_t port, uint8_t value) override;

 private:
  void UseDisplay() override { displayTouched_ = true; }
  void Sound() override { ++beeps_; }

  struct ScriptKey {
    KeyStroke key;
    bool typedAhead;
  };
  KeyStroke NextKey();
  // The BIOS keyboard interrupt: a key arriving at the keyboard enters the type-ahead ring.
  void EnterRing(KeyStroke key);
  void AppendKeys(std::string_view keys, bool typedAhead);
  // Counts a call of a kind and runs the actions scheduled before it.
  void Arrive(DosCall call);

  struct ScheduledAction {
    DosCall call;
    int nth;
    std::function<void()> action;
  };

  std::filesystem::path folder_;
  uint8_t dosMajor_ = 3;
  uint8_t dosMinor_ = 30;
  uint8_t* transferArea_ = nullptr;
  std::optional<uint8_t> setBlockError_;
  std::optional<uint8_t> allocateError_;
  std::optional<uint8_t> findFirstError_;
  std::optional<uint8_t> openError_;
  std::optional<uint8_t> readError_;
  int readsBeforeError_ = 0;
  std::optional<uint8_t> moveError_;
  PosixDosFiles files_;
  std::array<int, kDosCallKinds> callsSeen_{};
  std::vector<ScheduledAction> scheduled_;
  std::vector<uint8_t> modesSet_;
  bool displayTouched_ = false;
  std::deque<ScriptKey> script_;
  std::string stdout_;
  std::optional<int> exitStatus_;
  std::vector<PortWrite> portWrites_;
  int beeps_ = 0;
};

}  // namespace vardex
