// The lines measured as the line index measures them and laid out as the text view lays them.
#include "cli/one_screen.h"

#include "pc/cp437.h"
#include "state/line_index.h"

namespace vardex {

namespace {

constexpr size_t kRows = 22;
constexpr size_t kColumns = 80;

}  // namespace

std::optional<std::vector<std::string>> OneScreenRows(std::string_view input) {
  std::vector<std::string> rows(1);
  ColumnWalk walk(true);
  for (size_t at = 0; at < input.size(); ++at) {
    const char byte = input[at];
    std::string& row = rows.back();
    if (byte == '\n') {
      // A LF in the 22nd row fits only as the last byte; anything after it would need a 23rd row.
      if (rows.size() == kRows && at + 1 < input.size()) return std::nullopt;
      rows.emplace_back();
      // Columns count from the start of a line, so the next line gets a fresh walk.
      walk = ColumnWalk(true);
      continue;
    }
    if (byte == '\r' && at + 1 < input.size() && input[at + 1] == '\n') continue;
    const auto code = static_cast<uint8_t>(byte);
    const uint32_t taken = walk.Step(code);
    if (walk.Expands(code)) {
      row.append(taken, ' ');
    } else {
      row += byte;
    }
    // One char is one cell, so the size is the width: exactly 80 still fits.
    if (row.size() > kColumns) return std::nullopt;
  }
  // Drops the row that a final LF opened, or the first row of empty input: "a\n\n" gives two rows,
  // empty input none.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

std::string ShownRows(const std::vector<std::string>& rows, bool utf8) {
  std::string shown;
  for (const std::string& row : rows) {
    for (const char code : row) shown += Cp437Shown(static_cast<uint8_t>(code), utf8);
    shown += '\n';
  }
  return shown;
}

}  // namespace vardex
