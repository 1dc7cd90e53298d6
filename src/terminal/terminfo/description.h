// What the terminal's description says about drawing on it: the strings the output sends and
// the flags that decide how, read once from its compiled file so that composing an update
// needs nothing but this record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/failure.h"
#include "terminal/terminfo/compiled_description.h"

namespace vardex {

// Each string as the description gives it, padding left out; empty where the terminal has
// none. Strings with parameters are expanded with Expand.
struct Description {
  std::string cursorAddress;    // cup: row, column
  std::string columnAddress;    // hpa: column
  std::string rowAddress;       // vpa: row
  std::string cursorRight;      // cuf: count
  std::string cursorRight1;     // cuf1
  std::string cursorLeft1;      // cub1
  std::string cursorDown1;      // cud1
  std::string carriageReturn;   // cr
  std::string cursorHome;       // home
  std::string clearScreen;      // clear: the whole screen, the cursor home
  std::string clearToEnd;       // el: from the cursor to the end of the row
  std::string eraseCharacters;  // ech: count, from the cursor on
  std::string exitAttributes;   // sgr0
  std::string bold;
  std::string reverse;    // rev
  std::string underline;  // smul
  std::string blink;
  std::string foreground;       // setaf: colour
  std::string background;       // setab: colour
  std::string clearBelow;       // ed: from the cursor to the end of the screen
  std::string scrollRegion;     // csr: top row, bottom row
  std::string scrollForward;    // ind: at the region's bottom, its rows up one
  std::string scrollReverse;    // ri: at the region's top, its rows down one
  std::string scrollForwardBy;  // indn: count
  std::string scrollReverseBy;  // rin: count
  std::string insertLine1;      // il1
  std::string deleteLine1;      // dl1
  std::string insertLines;      // il: count
  std::string deleteLines;      // dl: count
  std::string repeatCharacter;  // rep: character, count
  std::string insertChar1;      // ich1
  std::string insertChars;      // ich: count
  std::string enterInsert;      // smir
  std::string leaveInsert;      // rmir
  std::string marginsOff;       // rmam
  std::string marginsOn;        // smam
  std::string cursorNormal;     // cnorm
  std::string enterAlternate;   // smcup
  std::string leaveAlternate;   // rmcup
  std::string keypadOn;         // smkx
  std::string keypadOff;        // rmkx
  std::string mouseMode;        // XM: 1 turns xterm's mouse reports on, 0 off
  std::string beep;             // bel, else flash
  bool autoMargins = false;     // am: writing the last column wraps
  bool newlineGlitch = false;   // xenl: ... unless the next character comes first
  bool moveInStandout = false;  // msgr: moving keeps renditions intact
  bool eraseInColour = false;   // bce: erased cells take the background colour
  int colours = -1;             // colors, -1 when it has none
  // The size for a terminal that does not say its own: LINES and COLUMNS, else the
  // description's lines and cols, else 24 by 80, as the terminal library gives it.
  int givenRows = 24;
  int givenColumns = 80;
  friend bool operator==(const Description&, const Description&) = default;
};

// Makes the description of a terminal type current: its compiled file, found where the
// terminal library looks for it, read once and checked, and read from those bytes alone; false
// when the type is not known or its file is damaged. A file whose extended part is damaged is
// read without it.
bool LoadDescription(const char* type);

// Makes the description built into the program current: xterm-256color's, for a system
// without a terminfo database.
void UseBuiltInDescription();

// The description for the terminal type in TERM, made current: the type's own, else the
// nearest installed one, else the built-in one.
struct DescriptionChoice {
  std::optional<Failure> refusal;  // why there is none to draw with; none when one is current
  std::string note;      // for standard error once the screen is given back: what stood in
  bool standIn = false;  // the description is another type's, not the terminal's own
};
DescriptionChoice ChooseDescription(const char* type);

// What is current: a compiled file's description, or the built-in one.
struct LoadedDescription {
  CompiledDescription compiled;  // none before one is loaded
  bool builtIn = false;
};
// Makes description current and gives back the one that was, so that another terminal's
// strings can be read meanwhile.
LoadedDescription ExchangeDescription(LoadedDescription description);

// The description current, with each string that has parameters checked: it is there only
// where it takes the numbers vardex passes and its expansion can take no more than
// kLongestExpansion bytes; those it cannot trust are absent.
Description CurrentDescription();

// The string of a capability of the current description as it holds it (with its padding,
// the NUL bytes of keys as 80h), nullptr when it has none.
const char* DescriptionString(const char* name);

// A string with parameters filled in (tiparm), padding left out; empty for an empty string.
std::string Expand(const std::string& text, int first, int second = 0);

// A string with parameters whose expansions are made once: those for parameters under the
// bounds are kept, so that an update, once they are made, costs no tiparm.
class Expansions {
 public:
  Expansions() = default;
  // Keeps the expansions for first in [0, firstBound) and second in [0, secondBound).
  Expansions(std::string text, int firstBound, int secondBound = 1);

  bool Empty() const { return text_.empty(); }
  // Expand(text, first, second), good until the next call.
  std::string_view Of(int first, int second = 0);

 private:
  std::string text_;
  int firstBound_ = 0;
  int secondBound_ = 0;
  // Per first parameter a row, per second an entry: 0 until made, then where its expansion is
  // in made_: offset << 8 | (size + 1).
  std::vector<std::unique_ptr<uint32_t[]>> kept_;
  std::string made_;
  std::string once_;  // an expansion not kept
};

}  // namespace vardex
