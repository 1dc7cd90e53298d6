// Giving the terminal back when the program ends without the display's own clean-up: on every
// signal whose default action ends the process, and on std::terminate. Only what a signal
// handler may do runs then: the saved modes are set again and saved terminal strings written.
#pragma once

#include <termios.h>

#include <optional>
#include <string_view>

namespace vardex {

// Catches every signal whose default action ends the process (a signal the program was started
// to ignore stays ignored) and std::terminate. Each still ends the program as it would have: the
// signal by its default action, std::terminate by the handler that was in place.
void CatchEndings();

// From now on an ending first sets the tty fd back to modes and writes restore (the terminal's
// strings that leave the alternate screen, show the cursor, ...). Longer strings are cut.
void GiveBackOnEnding(int fd, const termios& modes, std::string_view restore);

// Catches SIGTSTP (unless the program was started to ignore it) and SIGCONT, before the display
// is set up. A SIGTSTP gives the terminal back as an ending does, then stops the program. A
// continue, after that stop or after a SIGSTOP that no handler sees, takes the terminal again
// when the program is in the foreground: the program's modes of TakeBackOnContinue, its strings,
// then SIGWINCH raised, on which the display repaints as after a change of size. Without
// GiveBackOnEnding a stop is a plain stop.
void CatchStops();

// The terminal's strings a continue writes (entering the alternate screen, the keypad's mode,
// ...; longer strings are cut) and the modes it sets, known beforehand: at a SIGSTOP nothing
// can read them. Without modes, the modes are left as the continue finds them.
void TakeBackOnContinue(std::string_view resume,
                        const std::optional<termios>& programModes = std::nullopt);

// Gives the terminal back now, as an ending would, unless an ending or a stop already has;
// the endings stay caught and touch the terminal no more.
void GiveBackNow();

// Puts back what CatchEndings and CatchStops found; neither an ending nor a stop touches the
// terminal any more.
void StopCatchingEndings();

}  // namespace vardex
