// How a test failure shows an action's ending: its name, and the message of RejectMessage.
#pragma once

#include <ostream>

#include "state/ending.h"

namespace vardex {

inline void PrintTo(const Outcome& outcome, std::ostream* os) {
  switch (outcome.ending) {
    case Ending::Redraw:
      *os << "Redraw";
      break;
    case Ending::Prompt:
      *os << "Prompt";
      break;
    case Ending::RejectClear:
      *os << "RejectClear";
      break;
    case Ending::RejectKeep:
      *os << "RejectKeep";
      break;
    case Ending::RejectMessage:
      *os << "RejectMessage \"" << (outcome.message ? outcome.message : "") << "\"";
      break;
    case Ending::Terminated:
      *os << "Terminated";
      break;
  }
}

}  // namespace vardex
