// Runs the whole viewer on a machine, a command tail, a file and a key script that the input
// chooses, DOS failures, a start offset and a file that changes between portions included: no
// input may crash it, hang it, read outside the portion or write outside the screen.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc_keys.h"
#include "simulated/key_notation.h"
#include "simulated/simulated_pc.h"
#include "viewer/viewer.h"

namespace {

// The input, in order: the header below, the key script (its length in the header), the
// command tail (when the header takes it from the input) and the file's bytes.
enum class HeaderByte : uint8_t {
  FaultCall,     // bits 0-2: which DOS call fails (kFaultCalls); bits 3-7: how many calls of
                 // that kind succeed before it
  FaultCode,     // the DOS error code it fails with (0: no call fails)
  Memory,        // free memory (see FreeParagraphs)
  Machine,       // bits 0-1: adapter (see kAdapters); 2: Insert; 3: Caps Lock; 4-7: DOS major
  Tail,          // bit 7: the tail comes from the input; bits 0-6: its length, up to 127
  SizeHigh,      // bit 7: the file is its bytes repeated to the size in the low 19 bits of
  SizeMiddle,    // these three bytes, most significant first; bit 7 clear: the file is its
  SizeLow,       // bytes as they are
  Change,        // bits 0-2: how the file changes (kChanges); bit 3: before an open, not a
                 // read; bits 4-7: before which one (1 to 16)
  ChangeAmount,  // how far it shrinks or grows
  KeyBytes,      // the length of the key script
  StartHigh,     // the start offset as a fraction of the file's size, in 65,536ths, most
  StartLow,      // significant first (0: the start of the file)
  Count
};
constexpr size_t kHeaderBytes = static_cast<size_t>(HeaderByte::Count);

enum class Fault : uint8_t { None, FindFirst, Open, Read, SetBlock, Allocate, MoveFilePointer };
constexpr std::array<Fault, 8> kFaultCalls = {
    Fault::None,     Fault::FindFirst,       Fault::Open, Fault::Read, Fault::SetBlock,
    Fault::Allocate, Fault::MoveFilePointer, Fault::None};
static_assert(kFaultCalls.size() == 8);

enum class Change : uint8_t { None, Shrink, Grow, Delete, Folder, Empty };
constexpr std::array<Change, 8> kChanges = {Change::None,   Change::Shrink, Change::Grow,
                                            Change::Delete, Change::Folder, Change::Empty,
                                            Change::None,   Change::None};
static_assert(kChanges.size() == 8);

struct Adapter {
  uint8_t mode;
  uint8_t columns;
};
constexpr std::array<Adapter, 4> kAdapters = {{
    {3, 80},  // colour, 80 columns
    {7, 80},  // monochrome
    {1, 40},  // colour without 80 columns: the viewer sets mode 3
    {2, 80},  // colour, another 80-column mode
}};
static_assert(kAdapters.size() == 4);

// Key bytes: printable ASCII types itself, 80h-FFh a PC character without a scan code (as
// Alt and the keypad type it), 7Fh switches between keys typed one by one and keys typed
// ahead, and 00h-1Fh are the keys below.
constexpr uint8_t kTypeAheadSwitch = 0x7F;
constexpr std::array<vardex::KeyStroke, 32> kKeys = {{
    vardex::key::kEnter,
    vardex::key::kBackspace,
    vardex::key::kTab,
    vardex::key::kEsc,
    vardex::FunctionKey(vardex::FunctionFamily::Plain, 1),
    vardex::FunctionKey(vardex::FunctionFamily::Plain, 2),
    vardex::FunctionKey(vardex::FunctionFamily::Plain, 3),
    vardex::FunctionKey(vardex::FunctionFamily::Plain, 4),
    vardex::FunctionKey(vardex::FunctionFamily::Plain, 5),
    vardex::FunctionKey(vardex::FunctionFamily::Plain, 6),
    vardex::FunctionKey(vardex::FunctionFamily::Plain, 7),
    vardex::FunctionKey(vardex::FunctionFamily::Plain, 8),
    vardex::FunctionKey(vardex::FunctionFamily::Plain, 9),
    vardex::FunctionKey(vardex::FunctionFamily::Plain, 10),
    vardex::FunctionKey(vardex::FunctionFamily::Shift, 1),
    vardex::FunctionKey(vardex::FunctionFamily::Shift, 10),
    vardex::FunctionKey(vardex::FunctionFamily::Ctrl, 1),
    vardex::FunctionKey(vardex::FunctionFamily::Alt, 10),
    vardex::key::kHome,
    vardex::key::kUp,
    vardex::key::kPgUp,
    vardex::key::kLeft,
    vardex::key::kRight,
    vardex::key::kEnd,
    vardex::key::kDown,
    vardex::key::kPgDn,
    vardex::key::kIns,
    vardex::key::kDel,
    vardex::key::kCtrlEnd,
    vardex::key::kCtrlHome,
    {vardex::character::kNone, 0},           // a key with neither character nor scan code
    {0x01, vardex::CharacterKey('a').scan},  // Ctrl-A
}};
static_assert(kKeys.size() == 32);

// Largest size of a repeated file: eight full portions and then some.
constexpr uint32_t kSizeMask = 0x7FFFF;

// Small values one by one (0, 1, 2 paragraphs ...), then up to just past the full buffer's
// 4,096 paragraphs in steps of 32, then plenty.
uint16_t FreeParagraphs(uint8_t choice) {
  if (choice < 0x40) return choice;
  if (choice < 0xC0) return static_cast<uint16_t>(64 + (choice - 0x40) * 32);
  return 40000;
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}
  std::string_view Take(size_t count) {
    const std::string_view taken = bytes_.substr(0, std::min(count, bytes_.size()));
    bytes_.remove_prefix(taken.size());
    return taken;
  }
  std::string_view Rest() const { return bytes_; }

 private:
  std::string_view bytes_;
};

void TypeKeys(vardex::SimulatedPc& pc, std::string_view bytes) {
  bool ahead = false;
  std::vector<vardex::KeyStroke> run;
  auto flush = [&] {
    if (ahead) {
      pc.TypeAhead(vardex::FormatKeys(run));
    } else {
      pc.Type(vardex::FormatKeys(run));
    }
    run.clear();
  };
  for (const char byte : bytes) {
    const auto b = static_cast<uint8_t>(byte);
    if (b == kTypeAheadSwitch) {
      flush();
      ahead = !ahead;
    } else if (b >= 0x20 && b < 0x7F) {
      run.push_back({b, vardex::ScanCodeOfCharacter(b)});
    } else if (b >= 0x80) {
      run.push_back({b, 0});
    } else {
      run.push_back(kKeys[b]);
    }
  }
  flush();
}

// The name the viewer will ask DOS for: the tail's first word, up to a zero byte. It is a
// file of the folder only when it cannot leave it.
std::string FileName(std::string_view tail) {
  tail = tail.substr(0, vardex::kPspTailMax);
  const size_t start = std::min(tail.find_first_not_of(' '), tail.size());
  std::string_view name = tail.substr(start);
  name = name.substr(0, std::min(name.find(' '), name.find('\0')));
  if (name.empty() || name.front() == '/') return {};
  for (const auto& part : std::filesystem::path(name)) {
    if (part == "." || part == ".." || part.empty()) return {};
  }
  return std::string(name);
}

// A large file stays cheap: the pattern is doubled until it is long enough.
std::string Repeated(std::string_view pattern, size_t size) {
  std::string bytes(pattern);
  bytes.reserve(size);
  while (bytes.size() < size) bytes.append(bytes, 0, std::min(bytes.size(), size - bytes.size()));
  bytes.resize(size);
  return bytes;
}

void InjectFault(vardex::SimulatedPc& pc, uint8_t call, uint8_t code) {
  // DOS reports no failure as error 0: a call "failing" with it would succeed with a made-up
  // value (segment 0, handle 0) that no DOS hands out.
  if (code == 0) return;
  const int nth = (call >> 3) + 1;
  switch (kFaultCalls[call & 7]) {
    case Fault::None:
      return;
    case Fault::FindFirst:
      pc.BeforeDosCall(vardex::DosCall::FindFirst, nth,
                       [&pc, code] { pc.FailNextFindFirst(code); });
      return;
    case Fault::Open:
      pc.BeforeDosCall(vardex::DosCall::Open, nth, [&pc, code] { pc.FailNextOpen(code); });
      return;
    case Fault::Read:
      pc.BeforeDosCall(vardex::DosCall::Read, nth, [&pc, code] { pc.FailRead(code); });
      return;
    case Fault::SetBlock:
      pc.FailSetBlock(code);
      return;
    case Fault::Allocate:
      pc.BeforeDosCall(vardex::DosCall::Allocate, nth, [&pc, code] { pc.FailNextAllocate(code); });
      return;
    case Fault::MoveFilePointer:
      pc.BeforeDosCall(vardex::DosCall::MoveFilePointer, nth,
                       [&pc, code] { pc.FailNextMoveFilePointer(code); });
      return;
  }
}

void ScheduleChange(vardex::SimulatedPc& pc, const std::string& name, std::string bytes,
                    uint8_t change, uint8_t amount) {
  const Change kind = kChanges[change & 7];
  if (kind == Change::None || name.empty()) return;
  const auto call = (change & 0x08) != 0 ? vardex::DosCall::Open : vardex::DosCall::Read;
  const int nth = (change >> 4) + 1;
  const size_t size = bytes.size();
  pc.BeforeDosCall(call, nth, [&pc, name, kind, amount, bytes = std::move(bytes), size] {
    const std::filesystem::path path = pc.Folder() / name;
    std::error_code ignored;
    switch (kind) {
      case Change::None:
        return;
      case Change::Shrink:
        pc.WriteFile(name, std::string_view(bytes).substr(0, size * amount / 256));
        return;
      case Change::Grow:
        pc.WriteFile(name, Repeated(bytes.empty() ? std::string_view("g") : bytes,
                                    size + 1 + size_t{amount} * 512));
        return;
      case Change::Delete:
        std::filesystem::remove(path, ignored);
        return;
      case Change::Folder:
        std::filesystem::remove(path, ignored);
        std::filesystem::create_directory(path, ignored);
        return;
      case Change::Empty:
        pc.WriteFile(name, "");
        return;
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input input(data, size);
  const std::string_view header = input.Take(kHeaderBytes);
  if (header.size() < kHeaderBytes) return 0;
  auto at = [&](HeaderByte index) {
    return static_cast<uint8_t>(header[static_cast<size_t>(index)]);
  };

  vardex::SimulatedPc pc;
  InjectFault(pc, at(HeaderByte::FaultCall), at(HeaderByte::FaultCode));
  pc.SetFreeParagraphs(FreeParagraphs(at(HeaderByte::Memory)));
  const uint8_t machine = at(HeaderByte::Machine);
  const Adapter adapter = kAdapters[machine & 3];
  pc.SetVideoMode(adapter.mode, adapter.columns);
  pc.SetInsert((machine & 0x04) != 0);
  pc.SetCapsLock((machine & 0x08) != 0);
  pc.SetDosVersion(machine >> 4, 0);

  TypeKeys(pc, input.Take(at(HeaderByte::KeyBytes)));

  const uint8_t tailChoice = at(HeaderByte::Tail);
  const std::string tail =
      (tailChoice & 0x80) != 0 ? std::string(input.Take(tailChoice & 0x7F)) : std::string(" f");
  pc.SetCommandTail(tail);

  const std::string_view pattern = input.Rest();
  const uint32_t repeatedSize =
      (uint32_t{at(HeaderByte::SizeHigh)} << 16 | uint32_t{at(HeaderByte::SizeMiddle)} << 8 |
       at(HeaderByte::SizeLow)) &
      kSizeMask;
  std::string file = (at(HeaderByte::SizeHigh) & 0x80) != 0 && !pattern.empty()
                         ? Repeated(pattern, repeatedSize)
                         : std::string(pattern);
  // A byte inside the file, as the command line's offset is placed before the viewer starts.
  const uint32_t startOffset = static_cast<uint32_t>(
      file.size() * (size_t{at(HeaderByte::StartHigh)} << 8 | at(HeaderByte::StartLow)) / 65536);
  const std::string name = FileName(tail);
  if (!name.empty()) pc.WriteFile(name, file);
  ScheduleChange(pc, name, std::move(file), at(HeaderByte::Change), at(HeaderByte::ChangeAmount));

  vardex::Viewer viewer(pc, startOffset);
  try {
    viewer.Run();
  } catch (const vardex::KeyScriptEnded&) {
  }
  return 0;
}
