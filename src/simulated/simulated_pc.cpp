// The headless PC: DOS files are real files in a temporary folder, memory and the BIOS data
// area are byte arrays, and keys come from a script instead of a keyboard.
#include "simulated/simulated_pc.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <utility>

#include "platform/cp437.h"
#include "platform/key_notation.h"
#include "platform/text_page.h"

namespace vardex {
namespace {

// Stands in for DOS, the BIOS, memory and the ports, keeping their state in members that the
// set-up methods prepare and the observing methods read back. The DOS file and memory calls first
// pass through Arrive, which runs actions scheduled for that call, then meet any injected fault,
// and only then reach files_ or blocks_. Memory hands out the live bytes of the prefix, BIOS data
// area, video page and allocated blocks, so direct screen writes show up in CharAt and ScreenText.
// Keys go from script_ through NextKey, partly by way of the type-ahead ring in biosData_.
constexpr uint16_t kPspSegment = 0x0800;
// The program's own block lies after its prefix; blocks DOS hands out begin above it.
constexpr uint16_t kFirstFreeSegment = 0x1000;
constexpr uint8_t kMonochromeMode = 7;

// An injected failure is served once: the code, and the fault is gone.
std::optional<uint8_t> TakeFault(std::optional<uint8_t>& fault) {
  return std::exchange(fault, std::nullopt);
}

// Memory answers these segments before it looks in blocks_, so a block starting at one of them
// could not be reached.
bool IsReservedSegment(uint16_t segment) {
  return segment == kPspSegment || segment == kBiosDataSegment || segment == kMonoVideoSegment ||
         segment == kColourVideoSegment;
}

std::filesystem::path MakeFolder() {
  std::random_device random;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto folder = base / ("vardex-sim-" + std::to_string(random()));
    // False means the folder already exists, so another random name is tried; a real failure
    // throws and ends the loop.
    if (std::filesystem::create_directory(folder)) return folder;
  }
}

}  // namespace

// The empty tail gives the prefix a zero length byte and a carriage return before any test sets
// one.
SimulatedPc::SimulatedPc() : folder_(MakeFolder()), nextSegment_(kFirstFreeSegment) {
  SetCommandTail("");
}

SimulatedPc::~SimulatedPc() {
  // The overload with an error code reports a failed removal without throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// --- set up ---

void SimulatedPc::SetDosVersion(uint8_t major, uint8_t minor) {
  dosMajor_ = major;
  dosMinor_ = minor;
}

// The length byte leaves out the closing carriage return: a tail "/abc" stores 4 and puts the
// return at kPspTailText + 4. Text beyond kPspTailMax is cut off.
void SimulatedPc::SetCommandTail(std::string_view tail) {
  tail = tail.substr(0, kPspTailMax);
  psp_[kPspTailLength] = static_cast<uint8_t>(tail.size());
  std::memcpy(&psp_[kPspTailText], tail.data(), tail.size());
  psp_[kPspTailText + tail.size()] = '\r';
}

std::filesystem::path SimulatedPc::WriteFile(std::string_view name, std::string_view bytes) {
  auto path = folder_ / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return path;
}

void SimulatedPc::FailNextOpen(uint8_t code) {
  openError_ = code;
}

// The count covers successful reads only. With readsFirst 2, two good reads bring it to 0, the
// third returns the code, and reads after that work again.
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

void SimulatedPc::SetFreeParagraphs(uint16_t paragraphs) {
  freeParagraphs_ = paragraphs;
}

// Unlike the faults for a single call, this one stays: DosSetBlock reads it without clearing it.
void SimulatedPc::FailSetBlock(uint8_t code) {
  setBlockError_ = code;
}

void SimulatedPc::FailNextAllocate(uint8_t code) {
  allocateError_ = code;
}

// The number is compared with a running count that scheduling does not reset, so calls already
// made are included. After two opens the next one is number 3, and an action for number 2 would no
// longer run.
void SimulatedPc::BeforeDosCall(DosCall call, int nth, std::function<void()> action) {
  scheduled_.push_back({call, nth, std::move(action)});
}

void SimulatedPc::Arrive(DosCall call) {
  const int nth = ++callsSeen_[static_cast<size_t>(call)];
  // Taken out before they run: an action may schedule another.
  std::vector<ScheduledAction> due;
  // An action that schedules another for this same call and number comes too late for it, because
  // the count has already moved on.
  std::erase_if(scheduled_, [&](ScheduledAction& scheduled) {
    if (scheduled.call != call || scheduled.nth != nth) return false;
    due.push_back(std::move(scheduled));
    return true;
  });
  for (ScheduledAction& scheduled : due) scheduled.action();
}

// Sets the mode the program finds at its start; unlike BiosSetVideoMode it neither records a mode
// change nor marks the display as touched.
void SimulatedPc::SetVideoMode(uint8_t mode, uint8_t columns) {
  mode_ = mode;
  columns_ = columns;
}

void SimulatedPc::SetInsert(bool on) {
  biosData_.SetShift(kShiftInsert, on);
}

void SimulatedPc::SetCapsLock(bool on) {
  biosData_.SetShift(kShiftCapsLock, on);
}

void SimulatedPc::AppendKeys(std::string_view keys, bool typedAhead) {
  // The whole notation is parsed before anything is queued, so a bad string leaves the script as
  // it was.
  auto parsed = ParseKeys(keys);
  if (!parsed) throw std::invalid_argument("bad key notation: " + std::string(keys));
  for (KeyStroke key : *parsed) script_.push_back({key, typedAhead});
}

// These keys wait in the script until the program asks for one.
void SimulatedPc::Type(std::string_view keys) {
  AppendKeys(keys, false);
}

// These keys enter the ring as soon as the key before them has been taken, so the program can find
// them waiting.
void SimulatedPc::TypeAhead(std::string_view keys) {
  AppendKeys(keys, true);
}

// --- observe ---

uint8_t SimulatedPc::CharAt(int row, int column) const {
  // Rows and columns count from 1 here and from 0 in CellByte; the attribute is the byte after the
  // character.
  return video_[CellByte(row - 1, column - 1)];
}

uint8_t SimulatedPc::AttrAt(int row, int column) const {
  return video_[CellByte(row - 1, column - 1) + 1];
}

std::string SimulatedPc::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) text += Cp437Utf8(CharAt(row, column));
  return text;
}

std::string SimulatedPc::ScreenText() const {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) text += '\n';
    text += RowText(row);
  }
  return text;
}

// Gives one letter per column, with '?' for an attribute missing from the legend. The search does
// not stop at a match, so the last of several entries for one attribute wins.
std::string SimulatedPc::RowAttrs(int row,
                                  std::initializer_list<std::pair<uint8_t, char>> legend) const {
  std::string letters;
  for (int column = 1; column <= kScreenColumns; ++column) {
    char letter = '?';
    for (const auto& [attribute, name] : legend) {
      if (attribute == AttrAt(row, column)) letter = name;
    }
    letters += letter;
  }
  return letters;
}

bool SimulatedPc::InsertOn() const {
  return biosData_.ShiftOn(kShiftInsert);
}

// The flag records BIOS video calls, even a mere query of the mode. Writes made straight through
// Memory bypass it, so the page is also searched for a nonzero byte.
bool SimulatedPc::DisplayTouched() const {
  return displayTouched_ || std::any_of(video_.begin(), video_.end(), [](uint8_t b) { return b; });
}

// --- DOS ---

void SimulatedPc::DosGetVersion(uint8_t& major, uint8_t& minor) {
  major = dosMajor_;
  minor = dosMinor_;
}

// DOS strings end at '$', which is not printed; without one the text runs to its terminating zero.
void SimulatedPc::DosPrintString(const char* text) {
  const char* end = std::strchr(text, '$');
  stdout_.append(text, end ? static_cast<size_t>(end - text) : std::strlen(text));
}

void SimulatedPc::DosSetTransferArea(uint8_t* area) {
  transferArea_ = area;
}

DosResult SimulatedPc::DosFindFirst(const char* name, uint8_t /*attributeMask*/) {
  // Arrive comes before the fault test, so a scheduled action can still inject a fault, or change
  // the files, for this very call.
  Arrive(DosCall::FindFirst);
  if (const std::optional<uint8_t> code = TakeFault(findFirstError_)) return {*code, 0};
  // Without an area of its own the program's DOS uses the one in its prefix, at 80h.
  uint8_t* area = transferArea_ ? transferArea_ : &psp_[kPspTailLength];
  return files_.FindFirst((folder_ / name).c_str(), area);
}

DosResult SimulatedPc::DosOpen(const char* name, uint8_t access) {
  Arrive(DosCall::Open);
  if (const std::optional<uint8_t> code = TakeFault(openError_)) return {*code, 0};
  return files_.Open((folder_ / name).c_str(), access);
}

DosResult SimulatedPc::DosRead(uint16_t handle, uint8_t* buffer, uint16_t count) {
  Arrive(DosCall::Read);
  if (readsBeforeError_ == 0) {
    if (const std::optional<uint8_t> code = TakeFault(readError_)) return {*code, 0};
  }
  DosResult result = files_.Read(handle, buffer, count);
  // Only a successful read counts down, and only while a fault is pending.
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

// The requested size is ignored; what counts is that the segment is the program's prefix or the
// start of an allocated block.
DosResult SimulatedPc::DosSetBlock(uint16_t segment, uint16_t /*paragraphs*/) {
  Arrive(DosCall::SetBlock);
  if (setBlockError_) return {*setBlockError_, freeParagraphs_};
  if (segment != kPspSegment && !blocks_.contains(segment)) return {kDosInvalidBlock, 0};
  return {0, 0};
}

DosResult SimulatedPc::DosAllocate(uint16_t paragraphs) {
  Arrive(DosCall::Allocate);
  if (const std::optional<uint8_t> code = TakeFault(allocateError_)) {
    // Only the out-of-memory code comes with the number of free paragraphs, which a caller can use
    // to ask again for less; other codes carry 0.
    return {*code, *code == kDosInsufficientMemory ? freeParagraphs_ : uint16_t{0}};
  }
  if (paragraphs > freeParagraphs_) return {kDosInsufficientMemory, freeParagraphs_};
  while (IsReservedSegment(nextSegment_) || blocks_.contains(nextSegment_)) ++nextSegment_;
  uint16_t segment = nextSegment_;
  // A paragraph is 16 bytes. A first request for 20h paragraphs gets 512 zeroed bytes at segment
  // 1000h, and the search for the next block starts at 1021h.
  blocks_[segment].assign(size_t{paragraphs} * 16, 0);
  freeParagraphs_ = static_cast<uint16_t>(freeParagraphs_ - paragraphs);
  nextSegment_ = static_cast<uint16_t>(nextSegment_ + paragraphs + 1);  // +1: the arena header
  return {0, segment};
}

// A key without a character takes two calls, as in DOS: Left returns 0 first and its scan code 4Bh
// on the next call. The pending scan code is served before any new key.
uint8_t SimulatedPc::DosConsoleInput() {
  if (!consolePending_.empty()) {
    uint8_t scan = consolePending_.front();
    consolePending_.pop_front();
    return scan;
  }
  KeyStroke key = NextKey();
  if (key.character == 0) consolePending_.push_back(key.scan);
  return key.character;
}

void SimulatedPc::DosTerminate(uint8_t status) {
  // The first status stands; the call returns to its caller, so a later termination must not
  // replace it.
  if (!exitStatus_) exitStatus_ = status;
}

// --- memory ---

uint16_t SimulatedPc::PspSegment() {
  return kPspSegment;
}

std::span<uint8_t> SimulatedPc::Memory(uint16_t segment) {
  switch (segment) {
    case kPspSegment:
      return psp_;
    case kBiosDataSegment:
      return biosData_.Bytes();
    case kMonoVideoSegment:
    case kColourVideoSegment:
      // Only the adapter in use has memory there; the other segment is empty address space.
      if (segment == VisibleSegment()) return video_;
      return {};
  }
  // A block is found only by its starting segment, not by one inside it. Anything else yields an
  // empty span, so callers need to check the size.
  auto found = blocks_.find(segment);
  if (found == blocks_.end()) return {};
  return found->second;
}

// --- BIOS video ---

uint16_t SimulatedPc::VisibleSegment() const {
  // Worked out from the current mode at each call, so a mode change can move the same video bytes
  // to the other segment.
  return mode_ == kMonochromeMode ? kMonoVideoSegment : kColourVideoSegment;
}

void SimulatedPc::BiosGetVideoMode(uint8_t& mode, uint8_t& columns) {
  displayTouched_ = true;
  mode = mode_;
  columns = columns_;
}

void SimulatedPc::BiosSetVideoMode(uint8_t mode) {
  displayTouched_ = true;
  modesSet_.push_back(mode);
  mode_ = mode;
  // Modes 0 and 1 are the 40-column text modes.
  columns_ = mode <= 1 ? 40 : 80;
  ClearTextPage(video_, 0x07);
  cursorRow_ = 0;
  cursorColumn_ = 0;
}

void SimulatedPc::BiosScrollUp(uint8_t lines, uint8_t attribute, uint8_t topRow, uint8_t leftColumn,
                               uint8_t bottomRow, uint8_t rightColumn) {
  displayTouched_ = true;
  ScrollTextPageUp(video_, lines, attribute, topRow, leftColumn, bottomRow, rightColumn);
}

void SimulatedPc::BiosSetCursor(uint8_t page, uint8_t row, uint8_t column) {
  // Marked before the page test, so a call for another page still counts as touching the display.
  displayTouched_ = true;
  if (page != 0) return;  // only page 0 is ever shown
  cursorRow_ = row;
  cursorColumn_ = column;
}

// --- BIOS keyboard ---

void SimulatedPc::EnterRing(KeyStroke key) {
  // The key press is registered even when the ring then turns the key away.
  biosData_.KeyPressed(key);
  // A full ring refuses the key: the keyboard interrupt drops it (the PC beeps, on its own).
  if (biosData_.TypeAheadFull()) return;
  biosData_.PushTypeAhead(key);
}

KeyStroke SimulatedPc::NextKey() {
  // The ring goes first because its keys were typed before what remains in the script. They had
  // their KeyPressed on entering it, so only a key taken straight from the script gets one below.
  std::optional<KeyStroke> key = biosData_.PopTypeAhead();
  if (!key) {
    // An empty script throws, since no key could ever arrive and waiting would hang the test.
    if (script_.empty()) throw KeyScriptEnded{};
    key = script_.front().key;
    script_.pop_front();
    biosData_.KeyPressed(*key);
  }
  // Once a key is taken, the typed-ahead keys directly behind it move into the ring, up to the
  // first ordinary key. After Type("a") and TypeAhead("b"), the read that returns a leaves b
  // waiting.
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

uint8_t SimulatedPc::PortIn(uint16_t port) {
  switch (port) {
    case kPortColourStatus:
      return 0x09;  // in retrace, always
    case kPortSpeaker:
      return speaker_;
  }
  // A port with no device behind it reads as all ones.
  return 0xFF;
}

void SimulatedPc::PortOut(uint16_t port, uint8_t value) {
  portWrites_.push_back({port, value});
  if (port != kPortSpeaker) return;
  bool wasSounding = (speaker_ & kSpeakerOn) == kSpeakerOn;
  bool sounds = (value & kSpeakerOn) == kSpeakerOn;
  // Counts a beep only when the speaker goes from off to on, so writing the sounding value twice
  // in a row is one beep. The old value must therefore be compared before speaker_ is replaced.
  if (sounds && !wasSounding) ++beeps_;
  speaker_ = value;
}

}  // namespace vardex
