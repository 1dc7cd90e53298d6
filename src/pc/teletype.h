// DOS's console output on the text page: what a printed text does to the page and the cursor,
// through the BIOS teletype.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/text_page.h"

namespace vardex {

// The text of a string for DOS's print service: up to, not including, the first '$'.
std::string_view DosStringText(const char* text);

// Writes one character at the cursor as the BIOS teletype does: CR, LF and BS move the cursor
// (BS never past the row's start), a tab moves on to the next multiple of 8 with blanks as DOS
// expands it, and any other character is written keeping the cell's attribute, the cursor
// moving on and wrapping after the last column. A line feed on the last row scrolls the page up,
// the new row blank in the attribute under the cursor. True for BEL, which moves nothing: the
// caller sounds the tone.
bool Teletype(TextPage& page, uint8_t character);

}  // namespace vardex
