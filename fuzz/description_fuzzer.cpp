// A terminal description from outside: the input is written as a compiled description file
// into a private TERMINFO folder, then set up as the terminal machine sets one up (the file
// found, read and checked, the choice, the description, the key table), a few keys decoded
// and two page updates made against it. No input may crash it, hang it, make an expansion
// beyond its bound or an update without bound.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/text_page.h"
#include "terminal/keys/description_keys.h"
#include "terminal/keys/key_decoder.h"
#include "terminal/keys/key_table.h"
#include "terminal/output/colours.h"
#include "terminal/output/page_writer.h"
#include "terminal/terminfo/description.h"
#include "terminal/terminfo/parameter_check.h"

// Last: its capability macros (lines, columns, ...) would rename what the headers above declare.
#include <term.h>

namespace {

// terminfo's largest compiled entry, and a bound no update of an 80x25 page comes near
// whatever its strings: 4,000 cells, each with a few moves and changes of look.
constexpr size_t kMaxInput = 32768;
constexpr size_t kLongestUpdate = 4 << 20;

struct Folder {
  std::filesystem::path file;
  int devNull = -1;
};

const Folder& Private() {
  static const Folder* folder = [] {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("vardex-description-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "x");
    // Only the private folder holds the name; nothing else is searched first.
    ::setenv("TERMINFO", root.c_str(), 1);
    ::setenv("HOME", root.c_str(), 1);
    ::unsetenv("TERMINFO_DIRS");
    std::atexit([] { std::filesystem::remove_all(Private().file.parent_path().parent_path()); });
    return new Folder{root / "x" / "xfuzz", ::open("/dev/null", O_RDWR | O_CLOEXEC)};
  }();
  return *folder;
}

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

vardex::TextPage Page(std::string_view text) {
  vardex::TextPage page;
  vardex::ClearTextPage(page.cells, 0x17);
  for (size_t i = 0; i < text.size() && 2 * i + 1 < page.cells.size(); ++i) {
    page.cells[2 * i] = static_cast<uint8_t>(text[i]);
    page.cells[2 * i + 1] = static_cast<uint8_t>(0x10 + i % 0x70);
  }
  page.cursorRow = 1;
  page.cursorColumn = 11;
  return page;
}

// tiparm keeps each string it has expanded until the library's last terminal is deleted: one
// of the system's made and deleted lets each input's strings go.
void ForgetExpansions(const Folder& folder) {
  int error = 0;
  if (::setupterm("dumb", folder.devNull, &error) == 0) ::del_curterm(cur_term);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return -1;
  const Folder& folder = Private();
  {
    std::FILE* out = std::fopen(folder.file.c_str(), "wb");
    Check(out != nullptr, "the private description cannot be written");
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  // Chosen as the display chooses; the type is always found, so nothing stands in for it.
  if (vardex::ChooseDescription("xfuzz").refusal) return 0;
  const vardex::Description description = vardex::CurrentDescription();
  const std::vector<vardex::DescriptionKey> keys = vardex::CurrentDescriptionKeys();
  // Every string with parameters that is there stays within its bound for any numbers.
  for (const std::string* text :
       {&description.cursorAddress, &description.columnAddress, &description.rowAddress,
        &description.cursorRight, &description.eraseCharacters, &description.foreground,
        &description.background, &description.scrollRegion, &description.scrollForwardBy,
        &description.scrollReverseBy, &description.insertLines, &description.deleteLines,
        &description.repeatCharacter, &description.insertChars}) {
    for (const int number : {0, 79, 255, -1, INT_MIN, INT_MAX}) {
      Check(vardex::Expand(*text, number, number).size() <= vardex::kLongestExpansion,
            "an expansion beyond its bound");
    }
  }

  vardex::KeyDecoder decoder{vardex::KeyTable(keys)};
  for (size_t i = 0; i < keys.size() && i < 8; ++i) decoder.Add(keys[i].sequence);
  decoder.Add("a\033[A\033OP\033");
  decoder.Timeout();
  while (decoder.Next()) {
  }
  Check(!decoder.Waiting(), "key bytes left waiting after the delay");

  for (const vardex::ColourDepth depth :
       {vardex::DepthForColours(description.colours, false), vardex::ColourDepth::Monochrome}) {
    vardex::PageWriter writer(description, depth, true);
    std::string update;
    writer.Update(Page("VARDEX  file"), {25, 80}, update);
    Check(update.size() < kLongestUpdate, "a first update without bound");
    update.clear();
    writer.Update(Page("VARDEX  other\x01\xB0\xDB"), {25, 80}, update);
    Check(update.size() < kLongestUpdate, "an update without bound");
  }
  ForgetExpansions(folder);
  return 0;
}
