// What the whole program shows after a key script, for the command tests: a run on one file
// and the expected texts of the title line, the command line and the data rows.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "e2e/viewer_run.h"
#include "pc/cp437.h"
#include "simulated/simulated_pc.h"
#include "support/harness.h"
#include "viewer/viewer.h"

namespace vardex::e2e {

inline constexpr char kFileName[] = "t.txt";

// Runs the program on a file named t.txt holding bytes, with a key script; the run stops when
// the script has run out, with the viewer waiting for the next key.
inline void RunOnFile(SimulatedPc& pc, Viewer& viewer, std::string_view bytes,
                      std::string_view keys) {
  pc.WriteFile(kFileName, bytes);
  pc.SetCommandTail(std::string(" ") + kFileName);
  pc.Type(keys);
  RunProgram(viewer);
}

// Row 1 in text mode for t.txt.
inline std::string TitleRow(unsigned line, unsigned lines, unsigned column, unsigned columns) {
  return TitleRow(kFileName, line, lines, column, columns);
}

// A text row: the characters as themselves, blanks to the end of the row.
inline std::string TextRow(std::string_view text) {
  std::string row;
  for (char c : text) row += Cp437Utf8(static_cast<uint8_t>(c));
  return row + std::string(80 - text.size(), ' ');
}

// A hex row of up to 16 bytes at a file offset, with the character column translated for the
// printer (xlat) or shown as the bytes' own glyphs.
inline std::string HexRow(uint32_t offset, std::string_view bytes, bool xlat = true) {
  char head[32];
  std::snprintf(head, sizeof head, "    %06X:    ", offset & 0xFFFFFF);
  std::string row = head;
  for (size_t p = 0; p < 16; ++p) {
    if (p > 0 && p % 4 == 0) row += "  ";
    char pair[3] = "  ";
    if (p < bytes.size()) std::snprintf(pair, sizeof pair, "%02X", static_cast<uint8_t>(bytes[p]));
    row += pair;
  }
  row += "    ";
  auto shown = [xlat](uint8_t b) -> std::string {
    if (!xlat) return Cp437Utf8(b);
    const bool plain = b >= 0x20 && b <= 0x7E && b != 0x60;
    return std::string(1, plain ? static_cast<char>(b) : '.');
  };
  row += xlat ? "[" : Cp437Utf8(0x10);
  for (char c : bytes) row += shown(static_cast<uint8_t>(c));
  row += xlat ? "]" : Cp437Utf8(0x11);
  return row + std::string(80 - 59 - bytes.size(), ' ');
}

// The attribute letters of a row: n normal, B bright.
inline std::string RowAttrs(const SimulatedPc& pc, int row) {
  return pc.RowAttrs(row, {{0x17, 'n'}, {0x1F, 'B'}});
}

// A row of normal cells with the columns first to last (counted from 1) bright.
inline std::string BrightCells(int first, int last) {
  std::string attrs(80, 'n');
  for (int column = first; column <= last; ++column) attrs[column - 1] = 'B';
  return attrs;
}

}  // namespace vardex::e2e
