// Reading the terminal's description from its compiled file, and expanding its parameterised
// strings with libtinfo's tiparm, which needs no terminal of the library's set up.
#include "terminal/terminfo/description.h"

#include <term.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "terminal/terminfo/builtin_description.h"
#include "terminal/terminfo/compiled_description.h"
#include "terminal/terminfo/parameter_check.h"

namespace vardex {

namespace {

LoadedDescription gCurrent;

// A string without its padding ("$<5>", "$<2*/>"): a delay that terminal emulators do not need.
std::string WithoutPadding(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '$' && at + 1 < text.size() && text[at + 1] == '<') {
      const size_t end = text.find('>', at);
      if (end != std::string_view::npos) {
        at = end;
        continue;
      }
    }
    kept += text[at];
  }
  return kept;
}

std::string String(const char* name) {
  const char* text = DescriptionString(name);
  return text == nullptr ? std::string() : WithoutPadding(text);
}

// A string that vardex expands with this many numbers, none where its expansion could not be
// trusted or could be longer than any terminal's: the next-best means is then used, as for a
// terminal without it.
std::string Expandable(const char* name, int parameters) {
  std::string text = String(name);
  return ExpandableWith(text, parameters) ? text : std::string();
}

bool Flag(const char* name) {
  if (gCurrent.builtIn) {
    return std::find_if(kBuiltInFlags.begin(), kBuiltInFlags.end(), [&](const char* flag) {
             return std::strcmp(flag, name) == 0;
           }) != kBuiltInFlags.end();
  }
  return gCurrent.compiled.Flag(name);
}

int Number(const char* name) {
  int value = -1;
  if (gCurrent.builtIn) {
    for (const BuiltInNumber& number : kBuiltInNumbers) {
      if (std::strcmp(number.name, name) == 0) value = number.value;
    }
  } else {
    value = gCurrent.compiled.Number(name);
  }
  return value > 0 ? value : -1;
}

// A side of the size for a terminal that does not say its own, as the terminal library gives
// it: the variable, else the description's number, else otherwise.
int GivenSize(const char* variable, const char* capability, int otherwise) {
  const char* value = std::getenv(variable);
  if (value != nullptr) {
    const char* end = value + std::strlen(value);
    int number = 0;
    const auto [stop, error] = std::from_chars(value, end, number);
    if (error == std::errc() && stop == end && stop != value && number > 0) return number;
  }
  const int given = Number(capability);
  return given > 0 ? given : otherwise;
}

// The terminal types that speak what vardex needs of xterm with its 256 colours, as their
// names start.
constexpr std::array<std::string_view, 7> kXtermLike = {"kitty",   "alacritty", "foot",   "wezterm",
                                                        "ghostty", "st",        "contour"};

// The installed description nearest to a type that has none: xterm-256color for what says it
// has 256 colours or direct colour, or is an emulator like xterm; xterm for the rest.
const char* Nearest(std::string_view type) {
  if (type.find("256") != std::string_view::npos || type.find("direct") != std::string_view::npos) {
    return "xterm-256color";
  }
  std::string_view family = type;
  if (family.starts_with("xterm-")) family.remove_prefix(6);
  family = family.substr(0, family.find('-'));
  for (const std::string_view like : kXtermLike) {
    if (family == like) return "xterm-256color";
  }
  return "xterm";
}

// TERM as it may be shown: printable ASCII kept, other bytes and the backslash escaped, and no
// longer than a line.
std::string Shown(std::string_view type) {
  constexpr size_t kLongest = 40;
  std::string shown;
  for (const char c : type.substr(0, kLongest)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      shown += c;
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    }
  }
  if (type.size() > kLongest) shown += "...";
  return shown;
}

enum class Loading { Loaded, Unknown, Damaged, Printing };

// Only a file that is whole is used, and only the bytes that were checked.
Loading Load(const char* type) {
  CompiledDescription compiled(CompiledDescriptionOf(type));
  if (!compiled.Found()) return Loading::Unknown;
  if (!compiled.Whole()) return Loading::Damaged;
  // A printing or generic terminal is no screen to draw on.
  if (compiled.Printing()) return Loading::Printing;
  gCurrent = {std::move(compiled), false};
  return Loading::Loaded;
}

}  // namespace

bool LoadDescription(const char* type) {
  return Load(type) == Loading::Loaded;
}

void UseBuiltInDescription() {
  gCurrent = {{}, true};
}

LoadedDescription ExchangeDescription(LoadedDescription description) {
  return std::exchange(gCurrent, std::move(description));
}

DescriptionChoice ChooseDescription(const char* type) {
  if (type == nullptr || type[0] == '\0') {
    return {Failure{"TERM is not set, so the terminal type is not known"}, {}};
  }
  switch (Load(type)) {
    case Loading::Loaded:
      return {};
    case Loading::Damaged:
      return {Failure{"the description of the terminal type in TERM is damaged"}, {}};
    case Loading::Printing:
      return {Failure{"the terminal type in TERM cannot place the cursor"}, {}};
    case Loading::Unknown:
      // Not a terminal that could be stood in for: one that cannot place the cursor.
      if (std::strcmp(type, "dumb") == 0) {
        return {Failure{"the terminal type in TERM cannot place the cursor"}, {}};
      }
      break;
  }
  const std::string said = "vardex: TERM '" + Shown(type) + "' is not known here; drawn as ";
  const char* nearest = Nearest(type);
  const char* other = std::strcmp(nearest, "xterm") == 0 ? "xterm-256color" : "xterm";
  for (const char* standIn : {nearest, other}) {
    if (Load(standIn) == Loading::Loaded) return {{}, said + standIn + "\n", true};
  }
  UseBuiltInDescription();
  return {{}, said + "the built-in " + kBuiltInType + " description\n", true};
}

const char* DescriptionString(const char* name) {
  if (gCurrent.builtIn) {
    for (const BuiltInString& string : kBuiltInStrings) {
      if (std::strcmp(string.name, name) == 0) return string.value;
    }
    return nullptr;
  }
  return gCurrent.compiled.String(name);
}

Description CurrentDescription() {
  Description d;
  d.cursorAddress = Expandable("cup", 2);
  d.columnAddress = Expandable("hpa", 1);
  d.rowAddress = Expandable("vpa", 1);
  d.cursorRight = Expandable("cuf", 1);
  d.cursorRight1 = String("cuf1");
  d.cursorLeft1 = String("cub1");
  d.cursorDown1 = String("cud1");
  d.carriageReturn = String("cr");
  d.cursorHome = String("home");
  d.clearScreen = String("clear");
  d.clearToEnd = String("el");
  d.eraseCharacters = Expandable("ech", 1);
  d.exitAttributes = String("sgr0");
  d.bold = String("bold");
  d.reverse = String("rev");
  d.underline = String("smul");
  d.blink = String("blink");
  d.foreground = Expandable("setaf", 1);
  d.background = Expandable("setab", 1);
  d.clearBelow = String("ed");
  d.scrollRegion = Expandable("csr", 2);
  d.scrollForward = String("ind");
  d.scrollReverse = String("ri");
  d.scrollForwardBy = Expandable("indn", 1);
  d.scrollReverseBy = Expandable("rin", 1);
  d.insertLine1 = String("il1");
  d.deleteLine1 = String("dl1");
  d.insertLines = Expandable("il", 1);
  d.deleteLines = Expandable("dl", 1);
  d.repeatCharacter = Expandable("rep", 2);
  d.insertChar1 = String("ich1");
  d.insertChars = Expandable("ich", 1);
  d.enterInsert = String("smir");
  d.leaveInsert = String("rmir");
  d.marginsOff = String("rmam");
  d.marginsOn = String("smam");
  d.cursorNormal = String("cnorm");
  d.enterAlternate = String("smcup");
  d.leaveAlternate = String("rmcup");
  d.keypadOn = String("smkx");
  d.keypadOff = String("rmkx");
  d.mouseMode = Expandable("XM", 1);
  d.beep = String("bel");
  if (d.beep.empty()) d.beep = String("flash");
  d.autoMargins = Flag("am");
  d.newlineGlitch = Flag("xenl");
  d.moveInStandout = Flag("msgr");
  d.eraseInColour = Flag("bce");
  d.colours = Number("colors");
  d.givenRows = GivenSize("LINES", "lines", 24);
  d.givenColumns = GivenSize("COLUMNS", "cols", 80);
  return d;
}

std::string Expand(const std::string& text, int first, int second) {
  // A backstop: the description's strings were checked when read.
  if (text.empty() || !ExpandableWith(text, 2)) return {};
  const char* expanded = tiparm(text.c_str(), first, second);
  return expanded == nullptr ? std::string() : WithoutPadding(expanded);
}

Expansions::Expansions(std::string text, int firstBound, int secondBound)
    : text_(std::move(text)), firstBound_(firstBound), secondBound_(secondBound) {}

std::string_view Expansions::Of(int first, int second) {
  constexpr size_t kLongest = 0xFE;
  if (first < 0 || first >= firstBound_ || second < 0 || second >= secondBound_) {
    once_ = Expand(text_, first, second);
    return once_;
  }
  // Each row made on its first use: most pairs of a large table are never wanted, and the
  // repeats' table of every character and count would take 40 KB at once.
  if (kept_.empty()) kept_.resize(static_cast<size_t>(firstBound_));
  std::unique_ptr<uint32_t[]>& row = kept_[static_cast<size_t>(first)];
  if (!row) row = std::make_unique<uint32_t[]>(static_cast<size_t>(secondBound_));
  uint32_t& entry = row[static_cast<size_t>(second)];
  if (entry == 0) {
    std::string made = Expand(text_, first, second);
    if (made.size() > kLongest) {
      once_ = std::move(made);
      return once_;
    }
    entry = static_cast<uint32_t>(made_.size() << 8 | (made.size() + 1));
    made_ += made;
  }
  return {made_.data() + (entry >> 8), (entry & 0xFF) - 1};
}

}  // namespace vardex
