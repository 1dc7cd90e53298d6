// The terminal's description as vardex reads it: parameterised strings expanded once and kept,
// always what tiparm makes of them; a compiled file looked at before the library reads it; the
// strings it cannot trust left out; a stand-in for a terminal type that is not installed; and
// the built-in description, which is xterm-256color's.
#include "terminal/description.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_folder.h"
#include "terminal/compiled_description.h"
#include "terminal/description_keys.h"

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
    before_ = cur_term;
    for (const char* name : {"TERMINFO", "TERMINFO_DIRS", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name,
                          value == nullptr ? std::nullopt : std::optional<std::string>(value));
    }
    ::setenv("TERMINFO", folder.c_str(), 1);
    ::setenv("HOME", folder.c_str(), 1);
    ::unsetenv("TERMINFO_DIRS");
    devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  }
  void TearDown() override {
    Forget();
    ::set_curterm(before_);
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    ::close(devNull);
    std::filesystem::remove_all(folder);
  }

  // Frees the terminal a description was loaded into.
  void Forget() const {
    if (cur_term != nullptr && cur_term != before_) ::del_curterm(cur_term);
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
  // A compiled file of the folder's own.
  void Place(const std::string& type, const std::string& bytes) const {
    std::filesystem::create_directories(folder / type.substr(0, 1));
    std::ofstream(folder / type.substr(0, 1) / type, std::ios::binary) << bytes;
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
  int devNull = -1;

 private:
  TERMINAL* before_ = nullptr;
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
  const CompiledLook sound = LookAt(file);
  EXPECT_TRUE(sound.found && sound.whole && sound.extendedWhole && !sound.printing);
  // An extended name cancelled: the library would take it for a pointer.
  file[2782] = '\xFE';
  file[2783] = '\xFF';
  const CompiledLook damaged = LookAt(file);
  EXPECT_TRUE(damaged.whole);
  EXPECT_FALSE(damaged.extendedWhole);

  Place("xterm-256color", file);
  ASSERT_TRUE(LoadDescription("xterm-256color", devNull));
  const std::vector<DescriptionKey> keys = CurrentDescriptionKeys();
  EXPECT_TRUE(HasKey(keys, "kcuu1"));
  EXPECT_FALSE(HasKey(keys, "kUP5"));
  EXPECT_EQ(CurrentDescription().cursorAddress, "\033[%i%p1%d;%p2%dH");
}

TEST_F(TerminalDescriptionFolder, OnlyAWholeFileReachesTheLibrary) {
  const std::string file = Installed("xterm");
  if (file.empty()) GTEST_SKIP() << "xterm is not installed";
  // Cut anywhere, a file is never taken as whole where its standard part is cut.
  const size_t standardEnd = 12 + 0x100;  // well inside the names and strings
  for (size_t size = 0; size < file.size(); ++size) {
    const CompiledLook look = LookAt(std::string_view(file).substr(0, size));
    if (size < standardEnd) {
      EXPECT_FALSE(look.whole) << size;
    }
  }
  // A string offset before its table is damage; such a type is refused, not drawn.
  std::string damaged = file;
  const size_t firstString = FirstStringOffset(file);
  damaged[firstString] = '\x00';
  damaged[firstString + 1] = '\xFF';  // -256
  EXPECT_FALSE(LookAt(damaged).whole);
  // A table without strings, which the library does not read: it would take the table for an
  // extended part.
  std::string tableOnly = file.substr(0, 12);
  tableOnly[2] = 2;  // the names: "x" and its end
  tableOnly[3] = 0;
  for (size_t count = 4; count < 10; ++count) tableOnly[count] = '\0';
  tableOnly += std::string("x\0", 2) + std::string(file.substr(12 + 0x100, 64));
  tableOnly[10] = 64;
  tableOnly[11] = 0;
  EXPECT_FALSE(LookAt(tableOnly).whole);
  // Names that are empty, which the library frees twice.
  std::string unnamed = file;
  unnamed[12] = '\0';
  EXPECT_FALSE(LookAt(unnamed).whole);
  Place("xterm", damaged);
  EXPECT_FALSE(LoadDescription("xterm", devNull));
  EXPECT_EQ(ChooseDescription("xterm", devNull).refusal,
            "the description of the terminal type in TERM is damaged");
}

TEST_F(TerminalDescriptionFolder, StringsItCannotExpandAreAbsent) {
  ASSERT_TRUE(Compile(
      "hostile|strings with parameters vardex does not pass,\n"
      "\tcolors#8, cup=\\E[%i%p1%d;%p2%sH, hpa=\\E[%p1%lG, vpa=\\E[%p2%dd, cuf=\\E[%p1%dC,\n"
      "\tech=\\E[%p1%9999dX, setaf=\\E[3%p1%dm, setab=\\E[4%p1%sm, el=\\E[K,\n"))
      << "tic failed";
  ASSERT_TRUE(LoadDescription("hostile", devNull));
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
    const DescriptionChoice choice = ChooseDescription(c.type.c_str(), devNull);
    EXPECT_EQ(choice.refusal, "") << c.type;
    EXPECT_TRUE(choice.standIn) << c.type;
    EXPECT_EQ(choice.note,
              "vardex: TERM '" + c.type + "' is not known here; drawn as " + c.drawnAs + "\n");
    EXPECT_EQ(CurrentDescription().colours, c.drawnAs == "xterm" ? 8 : 256) << c.type;
    Forget();
  }
  // TERM is shown without its control bytes, and cut.
  const std::string hostile = "\033]2;owned\007\\" + std::string(100, 'x');
  EXPECT_EQ(ChooseDescription(hostile.c_str(), devNull).note,
            "vardex: TERM '\\x1b]2;owned\\x07\\x5c" + std::string(29, 'x') +
                "...' is not known here; drawn as xterm\n");
  Forget();
  EXPECT_NE(ChooseDescription("", devNull).refusal, "");
  // dumb is refused where it is not installed, and cannot place the cursor where it is.
  const DescriptionChoice dumb = ChooseDescription("dumb", devNull);
  EXPECT_TRUE(!dumb.refusal.empty() || CurrentDescription().cursorAddress.empty());
  EXPECT_EQ(dumb.note, "");
  EXPECT_EQ(ChooseDescription(nullptr, devNull).refusal,
            "TERM is not set, so the terminal type is not known");
}

TEST_F(TerminalDescriptionFolder, TheBuiltInDescriptionIsXterm256colorsOwn) {
  if (!LoadDescription("xterm-256color", devNull))
    GTEST_SKIP() << "xterm-256color is not installed";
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
  // A description of the library's own made current takes over.
  ASSERT_TRUE(LoadDescription("xterm", devNull));
  EXPECT_EQ(CurrentDescription().colours, 8);
}

}  // namespace
}  // namespace vardex
