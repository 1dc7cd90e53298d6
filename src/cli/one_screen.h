// -F: input that the data area shows whole is printed instead of viewed, its lines as the text
// view shows them with TABS ON, so that a short output leaves no screen to end.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardex {

// The most bytes an input that fits can hold: every line 80 one-column bytes, then CR LF.
inline constexpr size_t kOneScreenBytes = size_t{22} * (80 + 2);

// The rows the text view shows of input when all of it fits the data area (22 lines, none
// wider than 80 columns), each a row of PC character codes, one a cell: tabs expanded to their
// blanks, a CR before a LF left out, any other CR kept in a cell of its own. The empty line
// after a final LF holds nothing and is no row. None when input does not fit.
std::optional<std::vector<std::string>> OneScreenRows(std::string_view input);

// The rows as the terminal shows their cells (pc/cp437.h's Cp437Shown), each ended by a
// LF: text in which no byte is a control but the line ends.
std::string ShownRows(const std::vector<std::string>& rows, bool utf8);

}  // namespace vardex
