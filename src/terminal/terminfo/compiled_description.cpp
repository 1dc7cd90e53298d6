// terminfo's binary format (term(5)): a header of six counts, the names, the flags, the
// numbers, the string offsets and their table; then, after an even boundary, the extended
// part: five counts, its flags, numbers and string offsets, the offsets of its names, and one
// table holding its strings and, after them, its names.
#include "terminal/terminfo/compiled_description.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

// Last: its capability macros (lines, columns, ...) would rename what the headers above declare.
// Only the library's tables of terminfo's names, in the order of the file's, are taken from it.
#include <term.h>

#include "host/whole_read.h"

namespace vardex {

namespace {

constexpr int kLegacyMagic = 0432;     // numbers of 16 bits
constexpr int kExtendedMagic = 01036;  // numbers of 32 bits
constexpr int kLegacyLimit = 4096;     // the largest entry of each, as the library reads it
constexpr int kExtendedLimit = 32768;
constexpr int kLongestNames = 512;     // the library reads no more of the terminal's names
constexpr size_t kStandardFlags = 44;  // terminfo's own capabilities of each kind
constexpr size_t kStandardNumbers = 39;
constexpr size_t kStandardStrings = 414;

constexpr int kAbsent = -1;
constexpr int kCancelled = -2;

int Short(std::string_view bytes, size_t at) {
  const auto low = static_cast<uint8_t>(bytes[at]);
  const auto high = static_cast<uint8_t>(bytes[at + 1]);
  return static_cast<int16_t>(low | high << 8);
}

int Long(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 4; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return static_cast<int32_t>(value);
}

// The file's bytes taken in order; a short read is the end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  // Where the next count bytes start; nullopt when the file ends before them.
  std::optional<size_t> Take(size_t count) {
    if (bytes_.size() - at_ < count) return std::nullopt;
    const size_t from = at_;
    at_ += count;
    return from;
  }
  bool EvenBoundary(int count) { return count % 2 == 0 || Take(1).has_value(); }
  bool AtEnd() const { return at_ == bytes_.size(); }
  size_t At() const { return at_; }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// Whether the string at offset ends inside the table; its size, with its NUL, when it does.
std::optional<size_t> EndsInside(std::string_view table, int offset) {
  if (offset < 0 || static_cast<size_t>(offset) >= table.size()) return std::nullopt;
  const size_t end = table.find('\0', static_cast<size_t>(offset));
  if (end == std::string_view::npos) return std::nullopt;
  return end + 1 - static_cast<size_t>(offset);
}

// Whether each of count string offsets at offsets is absent, cancelled or ends inside the
// table; adds the size its strings take to used and their count to held.
bool StringsWhole(std::string_view bytes, size_t offsets, size_t count, std::string_view table,
                  size_t& used, size_t& held) {
  for (size_t i = 0; i < count; ++i) {
    const int offset = Short(bytes, offsets + 2 * i);
    if (offset == kAbsent || offset == kCancelled) continue;
    const std::optional<size_t> size = EndsInside(table, offset);
    if (!size) return false;
    used += *size;
    ++held;
  }
  return true;
}

size_t IndexOf(const char* const* names, size_t count, std::string_view name) {
  for (size_t i = 0; i < count; ++i) {
    if (name == names[i]) return i;
  }
  return count;
}

// terminfo's string names by a hash of each, as their indices, in open addressing: a
// description's keys are asked for by some 300 names before the first screen, each found in a
// step or two, and the table is made in one pass over the names.
constexpr size_t kStringSlots = 1024;  // a power of two, over twice the names
constexpr uint16_t kNoString = 0xFFFF;

size_t SlotOf(std::string_view name) {
  uint32_t hash = 2166136261U;  // FNV-1a
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619U;
  return hash & (kStringSlots - 1);
}

const std::array<uint16_t, kStringSlots>& StringSlots() {
  static const std::array<uint16_t, kStringSlots> slots = [] {
    std::array<uint16_t, kStringSlots> table{};
    table.fill(kNoString);
    for (uint16_t index = 0; index < kStandardStrings; ++index) {
      size_t slot = SlotOf(strnames[index]);
      while (table[slot] != kNoString) slot = (slot + 1) & (kStringSlots - 1);
      table[slot] = index;
    }
    return table;
  }();
  return slots;
}

size_t StringIndexOf(std::string_view name) {
  const std::array<uint16_t, kStringSlots>& slots = StringSlots();
  for (size_t slot = SlotOf(name); slots[slot] != kNoString;
       slot = (slot + 1) & (kStringSlots - 1)) {
    if (name == strnames[slots[slot]]) return slots[slot];
  }
  return kStandardStrings;
}

}  // namespace

CompiledDescription::CompiledDescription(std::string bytes) : bytes_(std::move(bytes)) {
  const std::string_view file = bytes_;
  Reader in(file);
  const std::optional<size_t> header = in.Take(12);
  if (!header) return;
  const int magic = Short(file, 0) & 0xFFFF;
  if (magic != kLegacyMagic && magic != kExtendedMagic) return;
  const int limit = magic == kExtendedMagic ? kExtendedLimit : kLegacyLimit;
  numberSize_ = magic == kExtendedMagic ? 4 : 2;
  const int nameSize = Short(file, 2);
  const int flags = Short(file, 4);
  const int numbers = Short(file, 6);
  const int strings = Short(file, 8);
  const int tableSize = Short(file, 10);
  if (nameSize < 1 || nameSize > kLongestNames || flags < 0 || numbers < 0 || strings < 0 ||
      tableSize < 0 || static_cast<size_t>(flags) > kStandardFlags ||
      static_cast<size_t>(numbers) > kStandardNumbers ||
      static_cast<size_t>(strings) > kStandardStrings || strings * 2 >= limit) {
    return;
  }
  // Without strings the library reads no table, and would take the table's bytes for what
  // follows it.
  if (strings == 0 && tableSize != 0) return;
  const std::optional<size_t> names = in.Take(static_cast<size_t>(nameSize));
  // The names are one string that fills their field: the library frees an empty one twice.
  if (!names || nameSize < 2 ||
      file.substr(*names, static_cast<size_t>(nameSize)).find('\0') !=
          static_cast<size_t>(nameSize) - 1) {
    return;
  }
  const std::optional<size_t> flagBytes = in.Take(static_cast<size_t>(flags));
  if (!flagBytes || !in.EvenBoundary(nameSize + flags)) return;
  const std::optional<size_t> numberBytes = in.Take(static_cast<size_t>(numbers) * numberSize_);
  const std::optional<size_t> offsets = in.Take(static_cast<size_t>(strings) * 2);
  const std::optional<size_t> table = in.Take(static_cast<size_t>(tableSize));
  if (!numberBytes || !offsets || !table) return;
  size_t used = 0;
  size_t held = 0;
  if (!StringsWhole(file, *offsets, static_cast<size_t>(strings),
                    file.substr(*table, static_cast<size_t>(tableSize)), used, held)) {
    return;
  }
  whole_ = true;
  flags_ = {*flagBytes, static_cast<size_t>(flags)};
  numbers_ = {*numberBytes, static_cast<size_t>(numbers)};
  strings_ = {*offsets, static_cast<size_t>(strings)};
  table_ = *table;
  // Without an extended part the file ends here, or with a byte to the even boundary.
  extendedWhole_ = !in.EvenBoundary(tableSize) || in.AtEnd() ||
                   ReadExtended(in.At(), static_cast<size_t>(limit));
  if (!extendedWhole_) extended_.clear();
}

bool CompiledDescription::ReadExtended(size_t at, size_t limit) {
  const std::string_view file = bytes_;
  Reader in(file.substr(at));
  if (!in.Take(10)) return false;
  const int flags = Short(file, at);
  const int numbers = Short(file, at + 2);
  const int strings = Short(file, at + 4);
  const int count = Short(file, at + 6);
  const int tableSize = Short(file, at + 8);
  const int longest = static_cast<int>(limit);
  if (flags < 0 || numbers < 0 || strings < 0 || count < 0 || tableSize < 0 || count >= longest ||
      tableSize >= longest || flags + numbers + strings >= longest / 2 ||
      strings + flags + numbers + strings >= longest / 2) {
    return false;
  }
  if (flags + numbers + strings == 0 && tableSize != 0) return false;
  const size_t names =
      static_cast<size_t>(flags) + static_cast<size_t>(numbers) + static_cast<size_t>(strings);
  if (!in.Take(static_cast<size_t>(flags)) || !in.EvenBoundary(flags) ||
      !in.Take(static_cast<size_t>(numbers) * numberSize_)) {
    return false;
  }
  const std::optional<size_t> offsets = in.Take((static_cast<size_t>(strings) + names) * 2);
  const std::optional<size_t> table = in.Take(static_cast<size_t>(tableSize));
  if (!offsets || !table) return false;
  const size_t offsetsAt = at + *offsets;
  const size_t tableAt = at + *table;
  const std::string_view stringTable = file.substr(tableAt, static_cast<size_t>(tableSize));
  // The names follow the strings that are there. The library frees a table that nothing
  // uses twice: the table holds what its strings and names take, and no more, as tic writes
  // it, and the count of what it holds is right.
  size_t used = 0;
  size_t held = 0;
  if (!StringsWhole(file, offsetsAt, static_cast<size_t>(strings), stringTable, used, held)) {
    return false;
  }
  const size_t namesAt = std::min(used, stringTable.size());
  const std::string_view nameTable = stringTable.substr(namesAt);
  extended_.reserve(static_cast<size_t>(strings));
  for (size_t i = 0; i < names; ++i) {
    const int offset = Short(file, offsetsAt + 2 * (static_cast<size_t>(strings) + i));
    const std::optional<size_t> size = EndsInside(nameTable, offset);
    if (!size || *size == 1) return false;
    used += *size;
    // The names of the flags and numbers come first, then those of the strings.
    const size_t others = names - static_cast<size_t>(strings);
    if (i < others) continue;
    const int value = Short(file, offsetsAt + 2 * (i - others));
    if (value == kAbsent || value == kCancelled) continue;
    extended_.push_back({static_cast<uint32_t>(tableAt + namesAt + static_cast<size_t>(offset)),
                         static_cast<uint32_t>(tableAt + static_cast<size_t>(value))});
  }
  if (used != stringTable.size() || held + names != static_cast<size_t>(count)) return false;
  std::stable_sort(extended_.begin(), extended_.end(), [&](const Extended& a, const Extended& b) {
    return std::strcmp(bytes_.data() + a.name, bytes_.data() + b.name) < 0;
  });
  return true;
}

bool CompiledDescription::Printing() const {
  return Flag("gn") || Flag("hc");
}

const char* CompiledDescription::String(std::string_view name) const {
  if (!whole_) return nullptr;
  const size_t index = StringIndexOf(name);
  if (index < kStandardStrings) {
    if (index >= strings_.count) return nullptr;
    const int offset = Short(bytes_, strings_.at + 2 * index);
    return offset < 0 ? nullptr : bytes_.data() + table_ + offset;
  }
  const auto found =
      std::lower_bound(extended_.begin(), extended_.end(), name,
                       [&](const Extended& entry, std::string_view wanted) {
                         return std::string_view(bytes_.data() + entry.name) < wanted;
                       });
  if (found == extended_.end() || name != bytes_.data() + found->name) return nullptr;
  return bytes_.data() + found->value;
}

bool CompiledDescription::Flag(std::string_view name) const {
  const size_t index = IndexOf(boolnames, kStandardFlags, name);
  return whole_ && index < flags_.count && bytes_[flags_.at + index] == 1;
}

int CompiledDescription::Number(std::string_view name) const {
  const size_t index = IndexOf(numnames, kStandardNumbers, name);
  if (!whole_ || index >= numbers_.count) return -1;
  const size_t at = numbers_.at + index * numberSize_;
  const int value = numberSize_ == 4 ? Long(bytes_, at) : Short(bytes_, at);
  return value < 0 ? -1 : value;
}

namespace {

// The bytes of a regular file at path, read without waiting; empty for anything else.
std::string RegularFileBytes(const std::string& path) {
  // Opening a FIFO or a device must not wait for its other end; a regular file ignores it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {};
  std::string bytes;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    // No entry is larger than the library's largest, and the check reads no further.
    bytes.resize(static_cast<size_t>(std::clamp<off_t>(status.st_size, 0, kExtendedLimit)));
    const WholeRead read = ReadWhole(
        bytes.data(), bytes.size(),
        [fd](char* to, size_t wanted, size_t /*done*/) { return ::read(fd, to, wanted); });
    bytes.resize(read.got);
  }
  ::close(fd);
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

std::string CompiledDescriptionOf(const char* type) {
  if (type == nullptr || type[0] == '\0' || std::strchr(type, '/') != nullptr ||
      std::strchr(type, ':') != nullptr || std::strcmp(type, ".") == 0 ||
      std::strcmp(type, "..") == 0) {
    return {};
  }
  for (const std::string& folder : Folders()) {
    std::string bytes = RegularFileBytes(folder + "/" + type[0] + "/" + type);
    if (!bytes.empty()) return bytes;
  }
  return {};
}

}  // namespace vardex
