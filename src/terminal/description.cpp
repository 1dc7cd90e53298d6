// Reading the terminal's description through libtinfo, and expanding its parameterised strings.
#include "terminal/description.h"

#include <term.h>

#include <utility>

// libtinfo has it, but only curses.h, whose screen is not used, declares it; the name is the
// library's.
extern "C" int use_extended_names(bool enable);  // NOLINT(readability-identifier-naming)

namespace vardex {

namespace {

// A string without its padding ("$<5>", "$<2*/>"): a delay that terminal emulators do not need.
std::string WithoutPadding(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '$' && at + 1 < text.size() && text[at + 1] == '<') {
      const size_t end = text.find('>', at);
      // A "$<" that no ">" closes is not padding, so its characters are kept as they stand.
      if (end != std::string_view::npos) {
        // Stops on the ">", and the loop's own step then passes it: in "ab$<5>c" at goes from 2 to
        // 5, then to 6, giving "abc".
        at = end;
        continue;
      }
    }
    kept += text[at];
  }
  return kept;
}

std::string String(const char* name) {
  const char* text = tigetstr(name);
  // tigetstr answers null for an absent capability and -1 for a name that is no string capability;
  // both become an empty string.
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return {};
  return WithoutPadding(text);
}

bool Flag(const char* name) {
  return tigetflag(name) > 0;
}

int Number(const char* name) {
  // Zero and the library's negative answers all become -1, so callers test one value.
  const int value = tigetnum(name);
  return value > 0 ? value : -1;
}

}  // namespace

bool LoadDescription(const char* type, int fd) {
  // Must come before setupterm, which heeds this setting while it reads the entry.
  use_extended_names(true);
  int error = 0;
  // Given a place for the error code, setupterm returns on failure; with a null pointer it would
  // print a message and exit the program.
  return setupterm(type, fd, &error) == 0;
}

// Reads the library's current terminal, so LoadDescription must have succeeded first.
Description CurrentDescription() {
  Description d;
  d.cursorAddress = String("cup");
  d.columnAddress = String("hpa");
  d.rowAddress = String("vpa");
  d.cursorRight = String("cuf");
  d.cursorRight1 = String("cuf1");
  d.cursorLeft1 = String("cub1");
  d.cursorDown1 = String("cud1");
  d.carriageReturn = String("cr");
  d.cursorHome = String("home");
  d.clearScreen = String("clear");
  d.clearToEnd = String("el");
  d.eraseCharacters = String("ech");
  d.exitAttributes = String("sgr0");
  d.bold = String("bold");
  d.reverse = String("rev");
  d.underline = String("smul");
  d.blink = String("blink");
  d.foreground = String("setaf");
  d.background = String("setab");
  d.clearBelow = String("ed");
  d.scrollRegion = String("csr");
  d.scrollForward = String("ind");
  d.scrollReverse = String("ri");
  d.scrollForwardBy = String("indn");
  d.scrollReverseBy = String("rin");
  d.insertLine1 = String("il1");
  d.deleteLine1 = String("dl1");
  d.insertLines = String("il");
  d.deleteLines = String("dl");
  d.repeatCharacter = String("rep");
  d.insertChar1 = String("ich1");
  d.insertChars = String("ich");
  d.enterInsert = String("smir");
  d.leaveInsert = String("rmir");
  d.marginsOff = String("rmam");
  d.marginsOn = String("smam");
  d.cursorNormal = String("cnorm");
  d.enterAlternate = String("smcup");
  d.leaveAlternate = String("rmcup");
  d.keypadOn = String("smkx");
  d.keypadOff = String("rmkx");
  d.beep = String("bel");
  if (d.beep.empty()) d.beep = String("flash");
  d.autoMargins = Flag("am");
  d.newlineGlitch = Flag("xenl");
  d.moveInStandout = Flag("msgr");
  d.eraseInColour = Flag("bce");
  d.colours = Number("colors");
  d.givenRows = Number("lines");
  d.givenColumns = Number("cols");
  return d;
}

std::string Expand(const std::string& text, int first, int second) {
  if (text.empty()) return {};
  const char* expanded = tiparm(text.c_str(), first, second);
  // tiparm's result lies in a buffer the library reuses, so it is copied out here.
  return expanded == nullptr ? std::string() : WithoutPadding(expanded);
}

Expansions::Expansions(std::string text, int firstBound, int secondBound)
    : text_(std::move(text)), firstBound_(firstBound), secondBound_(secondBound) {}

// The view returned points into once_ or made_. A later call may overwrite the one or reallocate
// the other, so use it before calling again.
std::string_view Expansions::Of(int first, int second) {
  // An entry's low byte holds the length plus one, so 254 is the longest that fits.
  constexpr size_t kLongest = 0xFE;
  if (first < 0 || first >= firstBound_ || second < 0 || second >= secondBound_) {
    once_ = Expand(text_, first, second);
    return once_;
  }
  // Made on first use: most pairs of a large table are never wanted.
  if (kept_.empty()) kept_.resize(static_cast<size_t>(firstBound_) * secondBound_);
  uint32_t& entry = kept_[static_cast<size_t>(first) * secondBound_ + second];
  // Zero means not made yet; an empty expansion is stored with low byte 1, so it is not expanded
  // again.
  if (entry == 0) {
    std::string made = Expand(text_, first, second);
    if (made.size() > kLongest) {
      once_ = std::move(made);
      return once_;
    }
    // The offset goes above the low byte and is taken before the append: 6 bytes placed at offset
    // 10 give 10 * 256 + 7 = 2567.
    entry = static_cast<uint32_t>(made_.size() << 8 | (made.size() + 1));
    made_ += made;
  }
  return {made_.data() + (entry >> 8), (entry & 0xFF) - 1};
}

}  // namespace vardex
