// A tmux server of a test's own with one pane (80x25 unless a test asks for another size;
// TERM=tmux-256color, a UTF-8 locale) that runs a command, so tests can drive a real terminal:
// send keys, resize it, read the screen as text, read a row's colours, and ask tmux about the
// pane.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vardex {

// One cell of a captured row: its text and the colours, boldness and reverse video it was
// drawn with. Colours are terminal colour numbers, -1 for the terminal's default.
struct StyledCell {
  std::string text;
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool reverse = false;
};

struct PaneSize {
  int columns = 80;
  int rows = 25;
};

class TmuxSession {
 public:
  // Whether tmux can be run here.
  static bool Available();

  // Starts the server and runs command (a shell command) in its pane of the given size, with
  // extra environment variables.
  explicit TmuxSession(const std::string& command,
                       const std::map<std::string, std::string>& environment = {},
                       PaneSize size = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys by tmux's names ("Enter", "F10", "C-Home", "NPage", "BSpace", "IC", "DC", ...).
  void SendKeys(const std::vector<std::string>& keys);
  // Text typed literally.
  void Type(const std::string& text);
  // Bytes sent to the pane as they are, as a terminal of another kind would send its keys.
  void SendBytes(const std::string& bytes);
  // The terminal changes size, as when the user resizes its window.
  void Resize(PaneSize size);

  // The pane's rows as text, joined by '\n', trailing blanks removed.
  std::string Screen() const;
  // One row, counted from 1, trailing blanks removed.
  std::string Row(int row) const;
  // One row's cells with their colours.
  std::vector<StyledCell> RowCells(int row) const;
  // A tmux format about the pane, e.g. "#{alternate_on}" or "#{cursor_x}".
  std::string Query(const std::string& format) const;

  // Polls the screen until the condition holds; false (with the last screen in lastScreen())
  // when it does not within the timeout.
  bool WaitFor(const std::function<bool(const std::string& screen)>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
  bool WaitForText(const std::string& text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Polls until screen row (from 1) reads expected, as Row gives it.
  bool WaitForRow(int row, const std::string& expected,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10));
  const std::string& LastScreen() const { return lastScreen_; }

 private:
  std::string Tmux(const std::vector<std::string>& arguments) const;

  std::string socket_;
  std::string configPath_;
  std::string lastScreen_;
};

// A string as one word for the shell.
std::string ShellQuote(const std::string& text);

}  // namespace vardex
