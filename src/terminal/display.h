// The terminal machine's screen and keyboard: the controlling terminal, driven from its
// terminfo description, which shows the text page and gives keys back as PC keystrokes. Only the
// terminal machine uses it.
#pragma once

#include <termios.h>

#include <memory>
#include <optional>
#include <string>

#include "host/failure.h"
#include "terminal/keys/key_decoder.h"
#include "terminal/output/colours.h"
#include "terminal/output/page_writer.h"
#include "terminal/terminal_pc.h"

namespace vardex {

class TerminalKeyReader;

// The controlling terminal, set up in the program's modes: each update sends in one write the
// cells that changed since the last, and keys come back as PC keystrokes.
class TerminalPc::Display {
 public:
  // The controlling terminal set up to show page, or why it cannot be (nothing is changed then);
  // with mouse, the terminal reports the mouse.
  static Result<std::unique_ptr<Display>> Open(const TextPage& page, bool mouse);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  ColourDepth Depth() const { return depth_; }
  // What stood in for the terminal type, for standard error once the screen is given back;
  // empty when the type's own description is drawn with.
  const std::string& Note() const { return note_; }
  void Update();
  // The update before the terminal is given back: none where the give-back leaves an alternate
  // screen, which would never show it.
  void LastUpdate();
  // The next key, or what the mouse did where it reports it; without waiting, nullopt when
  // none is pending. Waiting, nullopt means the terminal has gone away.
  std::optional<TerminalInput> NextInput(bool wait);
  void Bell();

 private:
  // Sets up the terminal on fd, whose modes are modes, as description says.
  Display(const TextPage& page, int fd, const termios& modes, Description description, bool utf8,
          bool mouse);

  TerminalSize ReadSize() const;
  // All of bytes in one write, as far as the terminal takes them. A terminal that fails a
  // write or takes nothing has gone: nothing more is sent, and the next wait for a key says so.
  void Send(const std::string& bytes);

  const TextPage& page_;
  int fd_ = -1;
  bool gone_ = false;
  bool mouse_ = false;
  ColourDepth depth_ = ColourDepth::Monochrome;
  std::unique_ptr<PageWriter> writer_;
  std::unique_ptr<TerminalKeyReader> keys_;
  TerminalSize size_;
  std::string pending_;  // the set-up's strings, sent with the first update
  std::string update_;   // the bytes of one update, its room kept from one to the next
  std::string note_;
};

}  // namespace vardex
