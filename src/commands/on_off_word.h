// The parameter rule shared by TABS and HEX.
#pragma once

#include <cstdint>
#include <span>

namespace vardex {

enum class OnOff {
  Toggle,   // no parameter: the opposite of the state in force
  On,       // a word beginning ON
  Off,      // a word beginning OFF
  Unknown,  // anything else, "O" and "OF" among them
};

// word is the parameter already upper-cased, empty when there is none; characters after the
// recognised ones are ignored, so ONE is ON and OFFSET is OFF.
OnOff OnOffWord(std::span<const uint8_t> word);

}  // namespace vardex
