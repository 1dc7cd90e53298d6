// terminfo's binary format (term(5)): a header of six counts, the names, the flags, the
// numbers, the string offsets and their table; then, after an even boundary, the extended
// part: five counts, its flags, numbers and string offsets, the offsets of its names, and one
// table holding its strings and, after them, its names.
#include "terminal/compiled_description.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace vardex {

namespace {

constexpr int kLegacyMagic = 0432;     // numbers of 16 bits
constexpr int kExtendedMagic = 01036;  // numbers of 32 bits
constexpr int kLegacyLimit = 4096;     // the largest entry of each, as the library reads it
constexpr int kExtendedLimit = 32768;
constexpr int kLongestNames = 512;  // the library reads no more of the terminal's names
constexpr int kStandardFlags = 44;  // terminfo's own capabilities of each kind
constexpr int kStandardNumbers = 39;
constexpr int kStandardStrings = 414;
constexpr size_t kGenericFlag = 6;   // gn, in terminfo's order of flags
constexpr size_t kHardCopyFlag = 7;  // hc

// The file's bytes read in order; a short read is the end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<std::string_view> Take(size_t count) {
    if (bytes_.size() - at_ < count) return std::nullopt;
    const std::string_view taken = bytes_.substr(at_, count);
    at_ += count;
    return taken;
  }
  std::optional<std::vector<int>> Shorts(size_t count) {
    const std::optional<std::string_view> taken = Take(count * 2);
    if (!taken) return std::nullopt;
    std::vector<int> values(count);
    for (size_t i = 0; i < count; ++i) {
      values[i] = static_cast<int16_t>(static_cast<uint8_t>((*taken)[2 * i]) |
                                       static_cast<uint8_t>((*taken)[2 * i + 1]) << 8);
    }
    return values;
  }
  bool EvenBoundary(int count) { return count % 2 == 0 || Take(1).has_value(); }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

constexpr int kAbsent = -1;
constexpr int kCancelled = -2;

// The string at offset in table: nullopt when it does not end inside the table.
std::optional<std::string_view> StringAt(std::string_view table, int offset) {
  if (offset < 0 || static_cast<size_t>(offset) >= table.size()) return std::nullopt;
  const size_t end = table.find('\0', static_cast<size_t>(offset));
  if (end == std::string_view::npos) return std::nullopt;
  return table.substr(static_cast<size_t>(offset), end - static_cast<size_t>(offset));
}

// Whether each string is absent, cancelled or ends inside the table; adds the size its
// strings take to used and their count to held.
bool StringsWhole(const std::vector<int>& offsets, size_t from, size_t count,
                  std::string_view table, size_t* used = nullptr, size_t* held = nullptr) {
  for (size_t i = from; i < from + count; ++i) {
    if (offsets[i] == kAbsent || offsets[i] == kCancelled) continue;
    const std::optional<std::string_view> value = StringAt(table, offsets[i]);
    if (!value) return false;
    if (used != nullptr) *used += value->size() + 1;
    if (held != nullptr) ++*held;
  }
  return true;
}

// Whether the extended part, from its header on, is whole.
bool ExtendedWhole(Reader& in, int limit, size_t numberSize) {
  const std::optional<std::vector<int>> counts = in.Shorts(5);
  if (!counts) return false;
  const int flags = (*counts)[0];
  const int numbers = (*counts)[1];
  const int strings = (*counts)[2];
  const int tableSize = (*counts)[4];
  if (flags < 0 || numbers < 0 || strings < 0 || (*counts)[3] < 0 || tableSize < 0 ||
      (*counts)[3] >= limit || tableSize >= limit || flags + numbers + strings >= limit / 2 ||
      strings + flags + numbers + strings >= limit / 2) {
    return false;
  }
  if (flags + numbers + strings == 0 && tableSize != 0) return false;
  const size_t names =
      static_cast<size_t>(flags) + static_cast<size_t>(numbers) + static_cast<size_t>(strings);
  if (!in.Take(static_cast<size_t>(flags)) || !in.EvenBoundary(flags) ||
      !in.Take(static_cast<size_t>(numbers) * numberSize)) {
    return false;
  }
  const std::optional<std::vector<int>> offsets = in.Shorts(static_cast<size_t>(strings) + names);
  if (!offsets) return false;
  const std::optional<std::string_view> table = in.Take(static_cast<size_t>(tableSize));
  if (!table) return false;
  // The names follow the strings that are there. The library frees a table that nothing
  // uses twice: the table holds what its strings and names take, and no more, as tic writes
  // it, and the count of what it holds is right.
  size_t used = 0;
  size_t held = 0;
  if (!StringsWhole(*offsets, 0, static_cast<size_t>(strings), *table, &used, &held)) {
    return false;
  }
  const std::string_view nameTable = table->substr(std::min(used, table->size()));
  for (size_t i = 0; i < names; ++i) {
    const std::optional<std::string_view> name =
        StringAt(nameTable, (*offsets)[static_cast<size_t>(strings) + i]);
    if (!name || name->empty()) return false;
    used += name->size() + 1;
  }
  return used == table->size() && held + names == static_cast<size_t>((*counts)[3]);
}

std::string FileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  // The library reads no more than its largest entry and a byte.
  std::string bytes(kExtendedLimit + 1, '\0');
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    filled += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(filled);
  return bytes;
}

// The folders the library searches, in its order; an empty entry of TERMINFO_DIRS is the
// system's first.
std::vector<std::string> Folders() {
  std::vector<std::string> folders;
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
  };
  const auto list = [&](std::string_view paths) {
    for (size_t from = 0; from <= paths.size();) {
      const size_t end = std::min(paths.find(':', from), paths.size());
      const std::string_view one = paths.substr(from, end - from);
      folders.emplace_back(one.empty() ? std::string_view("/etc/terminfo") : one);
      from = end + 1;
    }
  };
  if (const std::string own = variable("TERMINFO"); !own.empty()) folders.push_back(own);
  if (const std::string home = variable("HOME"); !home.empty()) {
    folders.push_back(home + "/.terminfo");
  }
  if (const std::string dirs = variable("TERMINFO_DIRS"); !dirs.empty()) list(dirs);
  list("/etc/terminfo:/lib/terminfo:/usr/share/terminfo");
  return folders;
}

}  // namespace

CompiledLook LookAt(std::string_view file) {
  CompiledLook look;
  look.found = !file.empty();
  Reader in(file);
  const std::optional<std::vector<int>> header = in.Shorts(6);
  if (!header) return look;
  const int magic = (*header)[0] & 0xFFFF;
  if (magic != kLegacyMagic && magic != kExtendedMagic) return look;
  const int limit = magic == kExtendedMagic ? kExtendedLimit : kLegacyLimit;
  const size_t numberSize = magic == kExtendedMagic ? 4 : 2;
  const int nameSize = (*header)[1];
  const int flags = (*header)[2];
  const int numbers = (*header)[3];
  const int strings = (*header)[4];
  const int tableSize = (*header)[5];
  if (nameSize < 1 || nameSize > kLongestNames || flags < 0 || numbers < 0 || strings < 0 ||
      tableSize < 0 || flags > kStandardFlags || numbers > kStandardNumbers ||
      strings > kStandardStrings || strings * 2 >= limit) {
    return look;
  }
  // Without strings the library reads no table, and would take the table's bytes for what
  // follows it.
  if (strings == 0 && tableSize != 0) return look;
  const std::optional<std::string_view> names = in.Take(static_cast<size_t>(nameSize));
  // The names are one string that fills their field: the library frees an empty one twice.
  if (!names || names->size() < 2 || names->find('\0') != names->size() - 1) return look;
  const std::optional<std::string_view> flagBytes = in.Take(static_cast<size_t>(flags));
  if (!flagBytes || !in.EvenBoundary(nameSize + flags) ||
      !in.Take(static_cast<size_t>(numbers) * numberSize)) {
    return look;
  }
  const std::optional<std::vector<int>> offsets = in.Shorts(static_cast<size_t>(strings));
  const std::optional<std::string_view> table = in.Take(static_cast<size_t>(tableSize));
  if (!offsets || !table || !StringsWhole(*offsets, 0, offsets->size(), *table)) return look;
  look.whole = true;
  const auto set = [&](size_t flag) { return flag < flagBytes->size() && (*flagBytes)[flag] == 1; };
  look.printing = set(kGenericFlag) || set(kHardCopyFlag);
  // Without an extended part the file ends here, or with a byte to the even boundary.
  if (!in.EvenBoundary(tableSize) || in.AtEnd()) {
    look.extendedWhole = true;
    return look;
  }
  look.extendedWhole = ExtendedWhole(in, limit, numberSize);
  return look;
}

std::string CompiledDescriptionOf(const char* type) {
  if (type == nullptr || type[0] == '\0' || std::strchr(type, '/') != nullptr ||
      std::strchr(type, ':') != nullptr || std::strcmp(type, ".") == 0 ||
      std::strcmp(type, "..") == 0) {
    return {};
  }
  for (const std::string& folder : Folders()) {
    std::string bytes = FileBytes(folder + "/" + type[0] + "/" + type);
    if (!bytes.empty()) return bytes;
  }
  return {};
}

}  // namespace vardex
