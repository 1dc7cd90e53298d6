// The terminal's description as vardex reads it: parameterised strings expanded once and kept,
// always what tiparm makes of them; a compiled file found as the library finds it, read once,
// checked, and read as the library reads it; the strings it cannot trust left out; a stand-in
// for a terminal type that is not installed; and the built-in description, which is
// xterm-256color's.
#include "terminal/terminfo/description.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/test_folder.h"
#include "terminal/keys/description_keys.h"
#include "terminal/keys/escape_sequence.h"
#include "terminal/terminfo/compiled_description.h"

// Last: its capability macros (lines, columns, ...) would rename much of the above.
#include <term.h>

namespace vardex {
namespace {

TEST(TerminalExpansions, AreWhatExpandMakesInAndOutOfTheirBounds) {
  // vt100's cup, with its padding, and xterm-256color's setaf.
  const std::string address = "\033[%i%p1%d;%p2%dH$<5>";
  const std::string colour = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  Expansions addresses(address, 25, 80);
  Expansions colours(colour, 256);
  // Twice over: made, then kept.
  for (int round = 0; round < 2; ++round) {
    for (int row = -1; row <= 26; ++row) {
      for (int column = -1; column <= 81; ++column) {
        EXPECT_EQ(addresses.Of(row, column), Expand(address, row, column));
      }
    }
    for (int number = -1; number <= 300; ++number) {
      EXPECT_EQ(colours.Of(number), Expand(colour, number));
    }
  }
  EXPECT_EQ(addresses.Of(0, 0), "\033[1;1H");
  EXPECT_EQ(addresses.Of(24, 79), "\033[25;80H");
  EXPECT_EQ(colours.Of(1), "\033[31m");
  EXPECT_EQ(colours.Of(9), "\033[91m");
  EXPECT_EQ(colours.Of(231), "\033[38;5;231m");
  EXPECT_FALSE(addresses.Empty());
  EXPECT_TRUE(Expansions().Empty());
  // A string it cannot trust is never handed to tiparm.
  EXPECT_EQ(Expand("\033[%p1%s", 1), "");
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Where a compiled description's first string offset is: after the header, the names, the
// flags (to an even boundary) and the numbers, of 16 bits or, in the newer format, 32.
size_t FirstStringOffset(const std::string& file) {
  const auto count = [&](size_t at) {
    return static_cast<size_t>(static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1])
                                                                    << 8);
  };
  const size_t numberSize = count(0) == 01036 ? 4 : 2;
  return 12 + count(2) + count(4) + (count(2) + count(4)) % 2 + count(6) * numberSize;
}

// Descriptions of the test's own in a private TERMINFO folder, searched before the system's;
// the environment and the terminal current before are put back afterwards.
class TerminalDescriptionFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = NewTestFolder("terminfo");
    before_ = ExchangeDescription({});
    for (const char* name : {"TERMINFO", "TERMINFO_DIRS", "HOME", "LINES", "COLUMNS"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name,
                          value == nullptr ? std::nullopt : std::optional<std::string>(value));
    }
    ::setenv("TERMINFO", folder.c_str(), 1);
    ::setenv("HOME", folder.c_str(), 1);
    for (const char* name : {"TERMINFO_DIRS", "LINES", "COLUMNS"}) ::unsetenv(name);
  }
  void TearDown() override {
    ExchangeDescription(std::move(before_));
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    std::filesystem::remove_all(folder);
  }

  // The system's compiled description of type, empty where it is not installed.
  static std::string Installed(const char* type) {
    for (const char* root : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
      const std::filesystem::path path =
          std::filesystem::path(root) / std::string(1, type[0]) / type;
      if (std::filesystem::exists(path)) return FileBytes(path);
    }
    return {};
  }
  // A compiled file of the folder's own, in place of any it had.
  void Place(const std::string& type, const std::string& bytes,
             const std::filesystem::path& in = {}) const {
    const std::filesystem::path letter = (in.empty() ? folder : in) / type.substr(0, 1);
    std::filesystem::create_directories(letter);
    std::filesystem::remove(letter / type);
    std::ofstream(letter / type, std::ios::binary) << bytes;
  }
  // Compiles terminfo source into the folder; false where tic cannot.
  bool Compile(const std::string& source) const {
    const std::filesystem::path file = folder / "source.ti";
    std::ofstream(file) << source;
    const std::string command =
        "tic -x -o '" + folder.string() + "' '" + file.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

  std::filesystem::path folder;

 private:
  LoadedDescription before_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool HasKey(const std::vector<DescriptionKey>& keys, const std::string& name) {
  for (const DescriptionKey& key : keys) {
    if (key.name == name) return true;
  }
  return false;
}

TEST_F(TerminalDescriptionFolder, ADamagedTableOfExtendedNamesIsLeftUnread) {
  std::string file = Installed("xterm-256color");
  if (file.size() < 2784) GTEST_SKIP() << "xterm-256color is not installed as expected";
  const CompiledDescription sound(file);
  EXPECT_TRUE(sound.Found() && sound.Whole() && sound.ExtendedWhole() && !sound.Printing());
  EXPECT_STREQ(sound.String("kUP5"), "\033[1;5A");
  // An extended name cancelled: the library would take it for a pointer.
  file[2782] = '\xFE';
  file[2783] = '\xFF';
  const CompiledDescription damaged(file);
  EXPECT_TRUE(damaged.Whole());
  EXPECT_FALSE(damaged.ExtendedWhole());
  EXPECT_EQ(damaged.String("kUP5"), nullptr);
  EXPECT_STREQ(damaged.String("kcuu1"), "\033OA");

  Place("xterm-256color", file);
  ASSERT_TRUE(LoadDescription("xterm-256color"));
  const std::vector<DescriptionKey> keys = CurrentDescriptionKeys();
  EXPECT_TRUE(HasKey(keys, "kcuu1"));
  EXPECT_FALSE(HasKey(keys, "kUP5"));
  EXPECT_EQ(CurrentDescription().cursorAddress, "\033[%i%p1%d;%p2%dH");
}

TEST_F(TerminalDescriptionFolder, OnlyAWholeFileIsRead) {
  const std::string file = Installed("xterm");
  if (file.empty()) GTEST_SKIP() << "xterm is not installed";
  // Cut anywhere, a file is never taken as whole where its standard part is cut.
  const size_t standardEnd = 12 + 0x100;  // well inside the names and strings
  for (size_t size = 0; size < file.size(); ++size) {
    const CompiledDescription cut(file.substr(0, size));
    if (size < standardEnd) {
      EXPECT_FALSE(cut.Whole()) << size;
      EXPECT_EQ(cut.String("cup"), nullptr) << size;
    }
  }
  // A string offset before its table is damage; such a type is refused, not drawn.
  std::string damaged = file;
  const size_t firstString = FirstStringOffset(file);
  damaged[firstString] = '\x00';
  damaged[firstString + 1] = '\xFF';  // -256
  EXPECT_FALSE(CompiledDescription(damaged).Whole());
  // A table without strings, which the library does not read: it would take the table for an
  // extended part.
  std::string tableOnly = file.substr(0, 12);
  tableOnly[2] = 2;  // the names: "x" and its end
  tableOnly[3] = 0;
  for (size_t count = 4; count < 10; ++count) tableOnly[count] = '\0';
  tableOnly += std::string("x\0", 2) + std::string(file.substr(12 + 0x100, 64));
  tableOnly[10] = 64;
  tableOnly[11] = 0;
  EXPECT_FALSE(CompiledDescription(tableOnly).Whole());
  // Names that are empty, which the library frees twice.
  std::string unnamed = file;
  unnamed[12] = '\0';
  EXPECT_FALSE(CompiledDescription(unnamed).Whole());
  Place("xterm", damaged);
  EXPECT_FALSE(LoadDescription("xterm"));
  EXPECT_EQ(ChooseDescription("xterm").refusal.value_or(Failure{}).reason,
            "the description of the terminal type in TERM is damaged");
}

TEST_F(TerminalDescriptionFolder, StringsItCannotExpandAreAbsent) {
  ASSERT_TRUE(Compile(
      "hostile|strings with parameters vardex does not pass,\n"
      "\tcolors#8, cup=\\E[%i%p1%d;%p2%sH, hpa=\\E[%p1%lG, vpa=\\E[%p2%dd, cuf=\\E[%p1%dC,\n"
      "\tech=\\E[%p1%9999dX, setaf=\\E[3%p1%dm, setab=\\E[4%p1%sm, el=\\E[K,\n"))
      << "tic failed";
  ASSERT_TRUE(LoadDescription("hostile"));
  const Description d = CurrentDescription();
  EXPECT_EQ(d.cursorAddress, "");
  EXPECT_EQ(d.columnAddress, "");
  EXPECT_EQ(d.rowAddress, "");
  EXPECT_EQ(d.cursorRight, "\033[%p1%dC");
  EXPECT_EQ(d.eraseCharacters, "");
  EXPECT_EQ(d.foreground, "\033[3%p1%dm");
  EXPECT_EQ(d.background, "");
  EXPECT_EQ(d.clearToEnd, "\033[K");
}

TEST_F(TerminalDescriptionFolder, AnUnknownTypeIsDrawnAsTheNearestInstalledOne) {
  if (Installed("xterm-256color").empty() || Installed("xterm").empty()) {
    GTEST_SKIP() << "xterm and xterm-256color are not both installed";
  }
  const struct {
    std::string type;
    std::string drawnAs;
  } kCases[] = {
      {"xterm-vardextest", "xterm"},
      {"vardextest", "xterm"},
      {"vardextest-256color", "xterm-256color"},
      {"vardextest-direct", "xterm-256color"},
      {"st-vardextest", "xterm-256color"},
      {"xterm-wezterm-vardextest", "xterm-256color"},
      {"foot-vardextest", "xterm-256color"},
      {"contour-vardextest", "xterm-256color"},
  };
  for (const auto& c : kCases) {
    const DescriptionChoice choice = ChooseDescription(c.type.c_str());
    EXPECT_FALSE(choice.refusal) << c.type;
    EXPECT_TRUE(choice.standIn) << c.type;
    EXPECT_EQ(choice.note,
              "vardex: TERM '" + c.type + "' is not known here; drawn as " + c.drawnAs + "\n");
    EXPECT_EQ(CurrentDescription().colours, c.drawnAs == "xterm" ? 8 : 256) << c.type;
  }
  // TERM is shown without its control bytes, and cut.
  const std::string hostile = "\033]2;owned\007\\" + std::string(100, 'x');
  EXPECT_EQ(ChooseDescription(hostile.c_str()).note,
            "vardex: TERM '\\x1b]2;owned\\x07\\x5c" + std::string(29, 'x') +
                "...' is not known here; drawn as xterm\n");
  EXPECT_TRUE(ChooseDescription("").refusal);
  // dumb is refused where it is not installed, and cannot place the cursor where it is.
  const DescriptionChoice dumb = ChooseDescription("dumb");
  EXPECT_TRUE(dumb.refusal || CurrentDescription().cursorAddress.empty());
  EXPECT_EQ(dumb.note, "");
  EXPECT_EQ(ChooseDescription(nullptr).refusal.value_or(Failure{}).reason,
            "TERM is not set, so the terminal type is not known");
}

TEST_F(TerminalDescriptionFolder, TheBuiltInDescriptionIsXterm256colorsOwn) {
  if (!LoadDescription("xterm-256color")) GTEST_SKIP() << "xterm-256color is not installed";
  const Description installed = CurrentDescription();
  const std::vector<DescriptionKey> installedKeys = CurrentDescriptionKeys();
  UseBuiltInDescription();
  EXPECT_EQ(CurrentDescription(), installed);
  const std::vector<DescriptionKey> keys = CurrentDescriptionKeys();
  ASSERT_EQ(keys.size(), installedKeys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].name, installedKeys[i].name);
    EXPECT_EQ(keys[i].sequence, installedKeys[i].sequence) << keys[i].name;
    EXPECT_EQ(keys[i].extended, installedKeys[i].extended) << keys[i].name;
  }
  EXPECT_EQ(Expand(CurrentDescription().cursorAddress, 2, 3), "\033[3;4H");
  // A description loaded afterwards takes over.
  ASSERT_TRUE(LoadDescription("xterm"));
  EXPECT_EQ(CurrentDescription().colours, 8);
}

// The library's reading of a description made current by setupterm, compared with this one's:
// every flag, number and string of terminfo's and every extended string, for each description
// the system has but the printing and generic ones, which are refused.
TEST_F(TerminalDescriptionFolder, EveryInstalledDescriptionReadsAsTheLibraryReadsIt) {
  std::vector<std::string> types;
  for (const char* root : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && entry.path().parent_path().filename() == name.substr(0, 1)) {
        types.push_back(name);
      }
    }
  }
  if (types.size() < 10) GTEST_SKIP() << "the system has no terminfo database";
  const auto valid = [](const char* text) {
    return text == nullptr || text == reinterpret_cast<const char*>(-1) ? nullptr : text;
  };
  const auto same = [](const char* a, const char* b) {
    return a == b || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
  };
  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  size_t compared = 0;
  for (const std::string& type : types) {
    SCOPED_TRACE(type);
    const CompiledDescription ours(CompiledDescriptionOf(type.c_str()));
    ASSERT_TRUE(ours.Whole());
    // The library refuses these, and leaves memory behind when it does.
    if (ours.Printing()) continue;
    int error = 0;
    ASSERT_EQ(::setupterm(type.c_str(), devNull, &error), 0);
    for (size_t i = 0; boolnames[i] != nullptr; ++i) {
      EXPECT_EQ(ours.Flag(boolnames[i]), ::tigetflag(boolnames[i]) > 0) << boolnames[i];
    }
    for (size_t i = 0; numnames[i] != nullptr; ++i) {
      // The library puts the size it finds in place of lines and cols.
      if (std::strcmp(numnames[i], "lines") == 0 || std::strcmp(numnames[i], "cols") == 0) {
        continue;
      }
      EXPECT_EQ(ours.Number(numnames[i]), std::max(::tigetnum(numnames[i]), -1)) << numnames[i];
    }
    for (size_t i = 0; strnames[i] != nullptr; ++i) {
      EXPECT_TRUE(same(ours.String(strnames[i]), valid(::tigetstr(strnames[i])))) << strnames[i];
    }
    const TERMTYPE& held = cur_term->type;
    for (size_t i = 0; i < held.ext_Strings; ++i) {
      const char* name = held.ext_Names[held.ext_Booleans + held.ext_Numbers + i];
      const char* text = held.Strings[held.num_Strings - held.ext_Strings + i];
      EXPECT_TRUE(same(ours.String(name), valid(text))) << name;
    }
    ::del_curterm(cur_term);
    ++compared;
  }
  ::close(devNull);
  EXPECT_GT(compared, types.size() / 2);
}

// Whatever is in the way that is not a regular file, the search goes on to the next folder at
// once, as for a missing file: nothing is opened that could wait, nor read as a description.
TEST_F(TerminalDescriptionFolder, WhatIsNotARegularFileIsPassedOverAtOnce) {
  const std::string installed = Installed("xterm-256color");
  if (installed.empty()) GTEST_SKIP() << "xterm-256color is not installed";
  // The next folder's own, told apart by its names.
  std::string file = installed;
  file[12] = 'X';
  const std::filesystem::path next = folder / "next";
  Place("xterm-256color", file, next);
  ::setenv("TERMINFO_DIRS", next.c_str(), 1);
  const std::filesystem::path entry = folder / "x" / "xterm-256color";
  std::filesystem::create_directories(entry.parent_path());
  const std::filesystem::path fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* what;
    std::function<void()> make;
  } kCases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); }},
      {"a link to a FIFO", [&] { std::filesystem::create_symlink(fifo, entry); }},
      {"a link to the terminal", [&] { std::filesystem::create_symlink("/dev/tty", entry); }},
      {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", entry); }},
      {"a folder", [&] { std::filesystem::create_directory(entry); }},
      {"an empty file", [&] { std::ofstream(entry.string()).flush(); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(entry);
    c.make();
    EXPECT_EQ(CompiledDescriptionOf("xterm-256color"), file);
  }
  // In TERMINFO_DIRS too: the system's folders come after it.
  ::setenv("TERMINFO", (folder / "none").c_str(), 1);
  ::setenv("TERMINFO_DIRS", folder.c_str(), 1);
  EXPECT_EQ(CompiledDescriptionOf("xterm-256color"), installed);
  // Where nothing else has the type, it is not known, and another stands in.
  ASSERT_EQ(::mkfifo((folder / "x" / "xvardex-fifo").c_str(), 0600), 0);
  EXPECT_EQ(CompiledDescriptionOf("xvardex-fifo"), "");
  EXPECT_TRUE(ChooseDescription("xvardex-fifo").standIn);
}

// The description used is made of the bytes that were checked and nothing else: a file
// changed after it was read changes nothing, and bytes changed in memory are what is drawn.
TEST_F(TerminalDescriptionFolder, TheBytesCheckedAreTheBytesUsed) {
  const std::string file = Installed("xterm-256color");
  if (file.empty()) GTEST_SKIP() << "xterm-256color is not installed";
  Place("xterm-256color", file);
  ASSERT_TRUE(LoadDescription("xterm-256color"));
  const Description read = CurrentDescription();
  const std::vector<DescriptionKey> keys = CurrentDescriptionKeys();
  std::string damaged = file;
  const size_t firstString = FirstStringOffset(file);
  damaged[firstString] = '\x00';
  damaged[firstString + 1] = '\xFF';
  Place("xterm-256color", damaged);
  EXPECT_EQ(CurrentDescription(), read);
  EXPECT_EQ(CurrentDescriptionKeys().size(), keys.size());

  // cup's H made f, in the bytes alone.
  std::string changed = file;
  const size_t cup = changed.find("\033[%i%p1%d;%p2%dH");
  ASSERT_NE(cup, std::string::npos);
  changed[cup + 15] = 'f';
  CompiledDescription compiled(changed);
  ASSERT_TRUE(compiled.Whole());
  ExchangeDescription({std::move(compiled), false});
  EXPECT_EQ(CurrentDescription().cursorAddress, "\033[%i%p1%d;%p2%df");
  EXPECT_EQ(Expand(CurrentDescription().cursorAddress, 0, 0), "\033[1;1f");
}

// The size for a terminal that does not say its own: LINES and COLUMNS, else the description's,
// else 24 by 80.
TEST_F(TerminalDescriptionFolder, TheGivenSizeIsTheLibrarysOwn) {
  ASSERT_TRUE(
      Compile("sized|given a size,\n\tlines#30, cols#100, cup=\\E[%i%p1%d;%p2%dH,\n"
              "unsized|given none,\n\tcup=\\E[%i%p1%d;%p2%dH,\n"))
      << "tic failed";
  const struct {
    const char* type;
    const char* linesSet;  // nullptr: unset
    const char* columnsSet;
    int rows;
    int cols;
  } kCases[] = {
      {"sized", nullptr, nullptr, 30, 100}, {"unsized", nullptr, nullptr, 24, 80},
      {"sized", "40", "132", 40, 132},      {"unsized", "40", nullptr, 40, 80},
      {"sized", "0", "-5", 30, 100},        {"sized", "40x", "", 30, 100},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.type) + " " + (c.linesSet ? c.linesSet : "-") + " " +
                 (c.columnsSet ? c.columnsSet : "-"));
    for (const auto& [name, value] :
         {std::pair{"LINES", c.linesSet}, std::pair{"COLUMNS", c.columnsSet}}) {
      if (value == nullptr) {
        ::unsetenv(name);
      } else {
        ::setenv(name, value, 1);
      }
    }
    ASSERT_TRUE(LoadDescription(c.type));
    EXPECT_EQ(CurrentDescription().givenRows, c.rows);
    EXPECT_EQ(CurrentDescription().givenColumns, c.cols);
  }
}

// A key string longer than any sequence a terminal sends is no key.
TEST_F(TerminalDescriptionFolder, AKeyLongerThanAnySequenceIsNone) {
  const std::string longest = "\\E[" + std::string(kLongestSequence - 2, '1');
  ASSERT_TRUE(Compile("longkeys|keys of every length,\n\tcup=\\E[%i%p1%d;%p2%dH, kf1=" + longest +
                      ", kf2=" + longest + "1, kf3=\\EOR,\n"))
      << "tic failed";
  ASSERT_TRUE(LoadDescription("longkeys"));
  const std::vector<DescriptionKey> keys = CurrentDescriptionKeys();
  EXPECT_TRUE(HasKey(keys, "kf1"));
  EXPECT_FALSE(HasKey(keys, "kf2"));
  EXPECT_TRUE(HasKey(keys, "kf3"));
}

}  // namespace
}  // namespace vardex
