// What the PC itself does, written once for both machines: the memory map with the DOS arena and
// the command tail, DOS console input over the BIOS keyboard, printed text through the BIOS
// teletype, the video services on the text page, and the ports. A machine derives from it and
// supplies its devices: where keys come from, where the page and the sound go, the files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "pc/bios_data_area.h"
#include "pc/dos_arena.h"
#include "pc/pc.h"
#include "pc/text_page.h"

namespace vardex {

// What port 3DAh reads on a display without snow: display enable off (bit 0) and vertical
// retrace (bit 3), so that a write waits for nothing.
inline constexpr uint8_t kRetraceStatus = 0x09;
// What the speaker port holds at power-on: the gate and the speaker off.
inline constexpr uint8_t kSpeakerAtRest = 0x30;
// What a video mode is cleared to.
inline constexpr uint8_t kModeSetAttribute = 0x07;
inline constexpr uint16_t kPspSegment = 0x0800;

class PcCore : public Pc {
 public:
  uint16_t PspSegment() final { return kPspSegment; }
  // The prefix, the BIOS data area, the video memory of the adapter the mode selects (the other
  // adapter's segment is empty address space), or a block DOS allocated.
  std::span<uint8_t> Memory(uint16_t segment) final;
  DosResult DosSetBlock(uint16_t segment, uint16_t paragraphs) override;
  DosResult DosAllocate(uint16_t paragraphs) override;
  uint8_t DosConsoleInput() final;
  void BiosGetVideoMode(uint8_t& mode, uint8_t& columns) final;
  void BiosSetVideoMode(uint8_t mode) override;
  void BiosScrollUp(uint8_t lines, uint8_t attribute, uint8_t topRow, uint8_t leftColumn,
                    uint8_t bottomRow, uint8_t rightColumn) final;
  void BiosSetCursor(uint8_t page, uint8_t row, uint8_t column) final;
  uint8_t PortIn(uint16_t port) final;
  void PortOut(uint16_t port, uint8_t value) override;

 protected:
  // freeParagraphs: the DOS arena's free memory after the program's block.
  explicit PcCore(uint16_t freeParagraphs);

  // --- the devices ---
  // Called before every video service: the display is in use from then on.
  virtual void UseDisplay() {}
  // A tone starts: the speaker was switched on, or a printed BEL rang.
  virtual void Sound() = 0;

  // The display's mode and width as the machine has it (the BIOS's set-up).
  void SetDisplay(uint8_t mode, uint8_t columns);
  void SetCommandTail(std::string_view tail);
  void SetFreeParagraphs(uint16_t paragraphs);
  // Writes a printed text at the cursor, as DOS's console output does.
  void ConsoleOutput(std::string_view text);

  TextPage& Page() { return page_; }
  const TextPage& Page() const { return page_; }
  BiosDataArea& BiosData() { return biosData_; }
  const BiosDataArea& BiosData() const { return biosData_; }
  DosArena& Arena() { return arena_; }
  std::span<uint8_t> Psp() { return psp_; }

 private:
  std::array<uint8_t, 256> psp_{};
  BiosDataArea biosData_;
  TextPage page_;
  DosArena arena_;
  uint8_t mode_ = kColourTextMode;
  uint8_t columns_ = kScreenColumns;
  std::optional<uint8_t> consoleScan_;  // an extended key's scan code, for the next 08h call
  uint8_t speaker_ = kSpeakerAtRest;
};

}  // namespace vardex
