// The headless PC: DOS files are real files in a temporary folder, memory and the BIOS data
// area are byte arrays, and keys come from a script instead of a keyboard.
#include "simulated/simulated_pc.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <utility>

#include "pc/cp437.h"
#include "pc/teletype.h"
#include "simulated/key_notation.h"

namespace vardex {
namespace {

// An injected failure is served once: the code, and the fault is gone.
std::optional<uint8_t> TakeFault(std::optional<uint8_t>& fault) {
  // Emptying the member while returning its old value is what limits a fault to one call; with no
  // fault set, the result is empty too.
  return std::exchange(fault, std::nullopt);
}

std::filesystem::path MakeFolder() {
  std::random_device random;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto folder = base / ("vardex-sim-" + std::to_string(random()));
    // create_directory returns false when the folder already exists, so a number already taken
    // leads to another draw instead of a shared folder.
    if (std::filesystem::create_directory(folder)) return folder;
  }
}

}  // namespace

SimulatedPc::SimulatedPc() : PcCore(kAllConventionalMemory), folder_(MakeFolder()) {}

SimulatedPc::~SimulatedPc() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// --- set up ---

void SimulatedPc::SetDosVersion(uint8_t major, uint8_t minor) {
  dosMajor_ = major;
  dosMinor_ = minor;
}

std::filesystem::path SimulatedPc::WriteFile(std::string_view name, std::string_view bytes) {
  auto path = folder_ / name;
  // The name may contain subfolders, which are made first.
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps line ends and other bytes as given; an existing file is replaced.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return path;
}

void SimulatedPc::FailNextOpen(uint8_t code) {
  openError_ = code;
}

// The fault comes after readsFirst successful reads: FailRead(5, 2) lets two succeed and fails the
// third with code 5. With 0 the next read fails.
void SimulatedPc::FailRead(uint8_t code, int readsFirst) {
  readError_ = code;
  readsBeforeError_ = readsFirst;
}

void SimulatedPc::FailNextMoveFilePointer(uint8_t code) {
  moveError_ = code;
}

void SimulatedPc::FailNextFindFirst(uint8_t code) {
  findFirstError_ = code;
}

// Unlike the other faults this one stays: DosSetBlock reads the code without clearing it, so each
// later call fails as well.
void SimulatedPc::FailSetBlock(uint8_t code) {
  setBlockError_ = code;
}

void SimulatedPc::FailNextAllocate(uint8_t code) {
  allocateError_ = code;
}

// nth is compared with the running count of calls of that kind, so calls made before the
// scheduling count too. An action for a number already passed does not run.
void SimulatedPc::BeforeDosCall(DosCall call, int nth, std::function<void()> action) {
  scheduled_.push_back({call, nth, std::move(action)});
}

// The DOS calls that use this do so before they look at their fault, so an action can change a
// file or set a fault and still affect the very call it was scheduled for.
void SimulatedPc::Arrive(DosCall call) {
  const int nth = ++callsSeen_[static_cast<size_t>(call)];
  // Taken out before they run: an action may schedule another.
  std::vector<ScheduledAction> due;
  // The predicate moves each due action out as it marks the entry for removal; the others stay for
  // later calls.
  std::erase_if(scheduled_, [&](ScheduledAction& scheduled) {
    if (scheduled.call != call || scheduled.nth != nth) return false;
    due.push_back(std::move(scheduled));
    return true;
  });
  // Due actions run in the order they were scheduled.
  for (ScheduledAction& scheduled : due) scheduled.action();
}

// Sets the display up without adding to modesSet_, which records only the modes set through
// BiosSetVideoMode.
void SimulatedPc::SetVideoMode(uint8_t mode, uint8_t columns) {
  SetDisplay(mode, columns);
}

void SimulatedPc::SetInsert(bool on) {
  BiosData().SetShift(kShiftInsert, on);
}

void SimulatedPc::SetCapsLock(bool on) {
  BiosData().SetShift(kShiftCapsLock, on);
}

void SimulatedPc::AppendKeys(std::string_view keys, bool typedAhead) {
  // The whole script is parsed before anything is queued, so bad notation throws and leaves
  // script_ as it was.
  auto parsed = ParseKeys(keys);
  if (!parsed) throw std::invalid_argument("bad key notation: " + std::string(keys));
  for (KeyStroke key : *parsed) script_.push_back({key, typedAhead});
}

// These keys wait in the script until a read finds the type-ahead ring empty.
void SimulatedPc::Type(std::string_view keys) {
  AppendKeys(keys, false);
}

// These keys enter the ring as soon as the key before them is read, as if typed while the program
// was busy.
void SimulatedPc::TypeAhead(std::string_view keys) {
  AppendKeys(keys, true);
}

// --- observe ---

uint8_t SimulatedPc::CharAt(int row, int column) const {
  // Callers count rows and columns from 1, the page from 0. A cell is its character byte followed
  // by its attribute byte.
  return Page().cells[CellByte(row - 1, column - 1)];
}

uint8_t SimulatedPc::AttrAt(int row, int column) const {
  return Page().cells[CellByte(row - 1, column - 1) + 1];
}

std::string SimulatedPc::RowText(int row) const {
  std::string text;
  // Characters come out as UTF-8, so the string can be longer in bytes than the 80 columns.
  for (int column = 1; column <= kScreenColumns; ++column) text += Cp437Utf8(CharAt(row, column));
  return text;
}

std::string SimulatedPc::ScreenText() const {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    // Line breaks go between rows only; the last row has none after it.
    if (row > 1) text += '\n';
    text += RowText(row);
  }
  return text;
}

std::string SimulatedPc::RowAttrs(int row,
                                  std::initializer_list<std::pair<uint8_t, char>> legend) const {
  std::string letters;
  for (int column = 1; column <= kScreenColumns; ++column) {
    // An attribute missing from the legend shows as '?'. If the legend lists one twice, the later
    // letter wins.
    char letter = '?';
    for (const auto& [attribute, name] : legend) {
      if (attribute == AttrAt(row, column)) letter = name;
    }
    letters += letter;
  }
  return letters;
}

bool SimulatedPc::InsertOn() const {
  return BiosData().ShiftOn(kShiftInsert);
}

bool SimulatedPc::DisplayTouched() const {
  // A page of zero bytes alone does not count as use; any other byte in it does, even if the flag
  // was not set.
  return displayTouched_ || std::ranges::any_of(Page().cells, [](uint8_t b) { return b != 0; });
}

// --- DOS ---

void SimulatedPc::DosGetVersion(uint8_t& major, uint8_t& minor) {
  major = dosMajor_;
  minor = dosMinor_;
}

void SimulatedPc::DosPrintString(const char* text) {
  const std::string_view printed = DosStringText(text);
  // The text is kept here whether or not it also reaches the screen.
  stdout_ += printed;
  // Before the viewer has used the display the screen is the console's own, which no test
  // looks at.
  if (DisplayTouched()) ConsoleOutput(printed);
}

void SimulatedPc::DosSetTransferArea(uint8_t* area) {
  // Only the pointer is kept, so the area must outlive the searches that fill it. Null selects the
  // default area in the program's prefix.
  transferArea_ = area;
}

DosResult SimulatedPc::DosFindFirst(const char* name, uint8_t /*attributeMask*/) {
  Arrive(DosCall::FindFirst);
  // An injected failure returns before the search, leaving the transfer area untouched.
  if (const std::optional<uint8_t> code = TakeFault(findFirstError_)) return {*code, 0};
  // Without an area of its own the program's DOS uses the one in its prefix, at 80h.
  uint8_t* area = transferArea_ ? transferArea_ : &Psp()[kPspTailLength];
  return files_.FindFirst((folder_ / name).c_str(), area);
}

DosResult SimulatedPc::DosOpen(const char* name, uint8_t access) {
  Arrive(DosCall::Open);
  if (const std::optional<uint8_t> code = TakeFault(openError_)) return {*code, 0};
  return files_.Open((folder_ / name).c_str(), access);
}

DosResult SimulatedPc::DosRead(uint16_t handle, uint8_t* buffer, uint16_t count) {
  Arrive(DosCall::Read);
  // The countdown has to reach zero before the fault is taken, and taking it ends the injection.
  if (readsBeforeError_ == 0) {
    if (const std::optional<uint8_t> code = TakeFault(readError_)) return {*code, 0};
  }
  DosResult result = files_.Read(handle, buffer, count);
  // Only successful reads count, and only while a fault is pending; a read that fails by itself
  // does not bring the injected one closer.
  if (readError_ && result.Ok()) --readsBeforeError_;
  return result;
}

DosResult SimulatedPc::DosMoveFilePointer(uint16_t handle, uint8_t origin, int32_t offset,
                                          uint32_t& position) {
  Arrive(DosCall::MoveFilePointer);
  if (const std::optional<uint8_t> code = TakeFault(moveError_)) return {*code, 0};
  return files_.MovePointer(handle, origin, offset, position);
}

DosResult SimulatedPc::DosClose(uint16_t handle) {
  Arrive(DosCall::Close);
  return files_.Close(handle);
}

DosResult SimulatedPc::DosSetBlock(uint16_t segment, uint16_t paragraphs) {
  Arrive(DosCall::SetBlock);
  if (setBlockError_) return {*setBlockError_, 0};
  return PcCore::DosSetBlock(segment, paragraphs);
}

DosResult SimulatedPc::DosAllocate(uint16_t paragraphs) {
  Arrive(DosCall::Allocate);
  if (const std::optional<uint8_t> code = TakeFault(allocateError_)) {
    // DOS reports the largest free block along with the insufficient-memory code, so a caller can
    // ask again for that size. Other codes carry 0.
    return {*code, *code == kDosInsufficientMemory ? Arena().LargestFree() : uint16_t{0}};
  }
  return PcCore::DosAllocate(paragraphs);
}

void SimulatedPc::DosTerminate(uint8_t status) {
  // The first status stands. This call returns to its caller, so a later termination must not
  // replace it.
  if (!exitStatus_) exitStatus_ = status;
}

// --- BIOS video ---

void SimulatedPc::BiosSetVideoMode(uint8_t mode) {
  modesSet_.push_back(mode);
  PcCore::BiosSetVideoMode(mode);
}

// --- BIOS keyboard ---

void SimulatedPc::EnterRing(KeyStroke key) {
  // The press is reported before the ring is checked, so it is noted even for a key that is then
  // dropped.
  BiosData().KeyPressed(key);
  // A full ring refuses the key: the keyboard interrupt drops it (the PC beeps, on its own).
  if (BiosData().TypeAheadFull()) return;
  BiosData().PushTypeAhead(key);
}

// With Type("a"), TypeAhead("bc") and Type("d"), the first call takes a from the script and puts b
// and c in the ring. The next two calls return those, and the fourth finds the ring empty and
// takes d.
KeyStroke SimulatedPc::NextKey() {
  std::optional<KeyStroke> key = BiosData().PopTypeAhead();
  if (!key) {
    // The exception ends a run that would otherwise wait for a key that cannot come.
    if (script_.empty()) throw KeyScriptEnded{};
    key = script_.front().key;
    script_.pop_front();
    // Only a key straight from the script is reported here; one from the ring was reported when it
    // entered.
    BiosData().KeyPressed(*key);
  }
  // The loop stops at the first key that was not typed ahead. A key the full ring refuses is still
  // removed from the script, so it is lost.
  while (!script_.empty() && script_.front().typedAhead) {
    EnterRing(script_.front().key);
    script_.pop_front();
  }
  return *key;
}

KeyStroke SimulatedPc::BiosReadKey() {
  return NextKey();
}

// --- ports ---

void SimulatedPc::PortOut(uint16_t port, uint8_t value) {
  // Each write is recorded in order before the core acts on it.
  portWrites_.push_back({port, value});
  PcCore::PortOut(port, value);
}

}  // namespace vardex
