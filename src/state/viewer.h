// One run of the viewer: its state, its forms and the action tables' operations, over the
// Screen and form engine it owns on the PC it runs on. Each group of operations is implemented
// in the file named above it. The program makes exactly one Viewer; a test makes a fresh one
// per case.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/pc.h"
#include "screen/form_engine.h"
#include "screen/forms.h"
#include "screen/screen.h"
#include "screen/screen_form.h"
#include "state/ending.h"
#include "state/viewer_state.h"

namespace vardex {

class Viewer {
 public:
  // startOffset: the file offset of the byte the viewer opens on (0: the start of the file).
  explicit Viewer(Pc& pc, uint32_t startOffset = 0);
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  // Runs the program from the command tail to its end (F10 or a start-up failure).
  void Run();

  ViewerState state;
  Forms forms;

  // The PC the run is on.
  Pc& Machine() { return pc_; }
  // The display, keyboard and sound services the run draws and reads keys through.
  Screen& Display() { return screen_; }
  // The form engine on that screen.
  FormEngine& Engine() { return engine_; }

  // The command form's texts, which the rest of the viewer reads and writes in place.
  std::span<uint8_t> CommandField();  // 40 characters
  std::span<uint8_t> MessageArea();   // 25 characters
  void SetMessage(const char* text);  // copies 25 characters into the message area
  // The portion buffer: bufferParas × 16 bytes at bufferSegment.
  std::span<uint8_t> Buffer();

  // --- state/startup.cpp ---
  // Steps 1 to 12 of start-up; false when the program has already ended.
  bool StartUp();
  // Status 0 after F10 and the usage text, 1 after a coded start-up text: a script can tell a
  // file that could not be shown.
  static constexpr uint8_t kStatusNormal = 0;
  static constexpr uint8_t kStatusFailure = 1;

  // --- state/portion_loader.cpp ---
  bool LoadNextPortion();  // NEXT

  // --- state/line_index.cpp ---
  void ScanPortion();
  // The offset and located length of line n; false when the portion has no such line.
  bool LocateLine(uint16_t n, uint16_t& offset, uint16_t& length);

  // --- views/text_view.cpp, views/hex_view.cpp ---
  void DrawTextView(uint16_t firstLine, uint16_t firstColumn);
  void DrawHexView();

  // --- commands/command_loop.cpp ---
  Outcome Help();  // F7
  Outcome End();   // F10

  // --- commands/command_parsing.cpp ---
  Outcome ParseCommand();
  Outcome RepeatCommand();
  // Takes the next blank-separated word of text into cmdWord and sets the resume point.
  bool NextWord(const uint8_t* text, uint16_t length);
  // NextWord from the resume point of the last word taken.
  bool NextWordFromResume();
  using Action = Outcome (Viewer::*)();
  // The action of the command-table entry cmdWord selects, or nullptr; sets cmdLetter.
  Action LookUpCommand();
  void UpperCaseWord();
  uint16_t ParseCount(const uint8_t* text, uint16_t length) const;

  // --- commands/navigation.cpp (the moves themselves are rules over the state alone) ---
  Outcome ScrollByCount();
  Outcome TogglePageHalf();

  // --- commands/option_commands.cpp ---
  Outcome Tabs();
  Outcome Hex();
  Outcome Case();
  Outcome Xlat();
  Outcome Next();

  // --- commands/search.cpp ---
  Outcome FindWord();    // FIND sss
  Outcome RepeatFind();  // F9
  // Searches from a start position; on success the match is recorded and brought into view,
  // on failure the message area holds the not-found text.
  bool FindNext(uint16_t start, uint16_t startColumn);

 private:
  // --- state/startup.cpp ---
  // Fits the program's memory and allocates the buffer (start-up steps 6 and 7).
  bool FitMemoryAndAllocate();
  void EndProgram(uint8_t status);
  // Prints a start-up text (CR LF, text, CR LF); "??" in it becomes the DOS code.
  void PrintStartupText(const char* text, uint8_t code = 0);

  // --- state/portion_loader.cpp ---
  bool LoadFirstPortion();  // start-up steps 4 to 10
  // Moves the file pointer to the portion that holds startOffset, for the first read.
  bool MoveToStartPortion();
  bool FindAndOpen();
  bool ReadPortion();

  // --- state/start_window.cpp ---
  // Puts the window of both forms on the byte at startOffset, after the first read.
  void OpenOnStartByte();

  // --- commands/command_loop.cpp ---
  // Sets portionLen16 and runs the loop from Redraw until the program ends.
  void EnterLoop();
  // Performs endings until one needs the next input's action; returns when the program ends.
  void RunLoop(Outcome first);
  Outcome Redraw();
  Outcome Prompt();
  void ClearCommandField();

  // --- commands/command_parsing.cpp ---
  Outcome DispatchWord();

  // --- commands/navigation.cpp ---
  Outcome GoToLine();

  // --- commands/option_commands.cpp ---
  // A state already in force: the command field is emptied, no beep, no redraw.
  Outcome QuietEnding();

  // --- commands/search.cpp ---
  Outcome FindSlash();  // "/sss"
  Outcome FindHex();    // "'hxhx"
  Outcome StartFind();
  bool FindNextInText(uint16_t start, uint16_t startColumn);
  bool FindNextInHex(uint16_t start);
  // The leftmost occurrence of the find string wholly inside count bytes from offset.
  bool MatchInRange(uint16_t offset, uint16_t count, uint16_t& matchOffset);
  // The display column of the text match at searchCol in the line starting at lineStart.
  uint32_t MatchColumn(uint16_t lineStart);

  Pc& pc_;
  const uint32_t startOffset_;
  Screen screen_;
  FormEngine engine_;
  std::array<uint8_t, kDiskTransferAreaBytes> transferArea_{};  // where find-first puts the entry
  bool fileOpen_ = false;      // fileHandle is open, whether or not a further portion is expected
  bool freshOpening_ = false;  // opened since the last read that delivered bytes
  const uint8_t* scanText_ = nullptr;  // the text the resume point lies in
};

}  // namespace vardex
