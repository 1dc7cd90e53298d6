// One run of the viewer: its state and forms, the parts it is made of (the loader, the word
// scanner, the Screen and form engine it owns on the PC it runs on), the command loop and the
// actions the two tables point at. The program makes exactly one Viewer; a test makes a fresh
// one per case.
#pragma once

#include <cstdint>
#include <span>

#include "commands/word_scanner.h"
#include "pc/pc.h"
#include "screen/form_engine.h"
#include "screen/forms.h"
#include "screen/screen.h"
#include "state/ending.h"
#include "state/portion_loader.h"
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
  vardex::Screen& Screen() { return screen_; }
  // The form engine on that screen.
  FormEngine& Engine() { return engine_; }

  // The command form's texts, which the actions read and write in place.
  std::span<uint8_t> CommandField();  // 40 characters
  std::span<uint8_t> MessageArea();   // 25 characters
  // The portion buffer: bufferParas × 16 bytes at bufferSegment.
  std::span<uint8_t> Buffer();
  // The portion held: its first portionLen bytes.
  std::span<const uint8_t> Portion();

  // Start-up in its fixed order up to the first screen; false when the program has already
  // ended.
  bool StartUp();
  // NEXT's load: the following portion, or portion 1 again after the last; false when the
  // whole file is held already or the load failed.
  bool LoadNextPortion();
  // Measures the portion just read: the totals on the title line, and on the first load the
  // choice of the hex form.
  void ScanPortion();

  // The actions of the two tables; each returns the ending it finishes with.
  using Action = Outcome (Viewer::*)();
  // The action of the command-table entry a command word selects, or nullptr.
  static Action LookUpCommand(std::span<const uint8_t> word);
  Outcome ParseCommand();    // Enter
  Outcome RepeatCommand();   // F5
  Outcome Help();            // F7
  Outcome TogglePageHalf();  // F8
  Outcome RepeatFind();      // F9
  Outcome Quit();            // F10
  Outcome FindWord();        // FIND sss
  Outcome ScrollByCount();   // UP, DOWN, LEFT, RIGHT n
  Outcome Tabs();
  Outcome Hex();
  Outcome Case();
  Outcome Xlat();
  Outcome Next();

 private:
  // Start-up's steps from the file's opening to its first portion; false after a failure's
  // start-up text.
  bool LoadFirstPortion();
  // After a loader step: the size text, and the text of a failure printed.
  bool Loaded(const LoadResult& result);
  // After a read that delivered bytes: the warning of a further portion, and the scan.
  void TakePortion();
  // Ends the program through DOS with an exit status.
  void Terminate(uint8_t status);

  // The loop: performs endings, outcome's first, until one needs the next input's action,
  // until the program ends.
  void RunLoop(Outcome outcome);
  Outcome Redraw();
  Outcome Prompt();
  void ClearCommandField();
  void SetMessage(const char* text);  // copies 25 characters into the message area

  Outcome DispatchWord();
  Outcome GoToLine();
  Outcome FindSlash();  // "/sss"
  Outcome FindHex();    // "'hxhx"
  // A state already in force: the command field is emptied, no beep, no redraw.
  Outcome QuietEnding();
  // The parameter word of the current command, upper-cased; empty when there is none.
  std::span<const uint8_t> TakeParameter();

  Pc& pc_;
  vardex::Screen screen_;
  FormEngine engine_;
  PortionLoader loader_;
  WordScanner words_;
  uint8_t commandLetter_ = 0;  // the command word's first letter, upper-cased: UP, DOWN, ...
};

}  // namespace vardex
