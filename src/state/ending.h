// How an action finishes: one of a closed set of endings, which the command loop performs.
#pragma once

namespace vardex {

enum class Ending {
  Redraw,         // position numbers, command field cleared, view drawn, then Prompt
  Prompt,         // the command form is shown and edited again
  RejectClear,    // command field cleared, beep, Prompt
  RejectKeep,     // beep, Prompt, command text kept
  RejectMessage,  // message into the message area, beep, Prompt
  Terminated,     // F10: the screen has been restored and the program has terminated
};

struct Outcome {
  Ending ending;
  const char* message = nullptr;  // the 25-character text of RejectMessage
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

}  // namespace vardex
