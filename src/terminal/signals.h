// Giving the terminal back when the program ends without the display's own clean-up: on every
// signal whose default action ends the process, and on std::terminate. Only what a signal
// handler may do runs then: the saved modes are set again and saved terminal strings written.
#pragma once

#include <termios.h>

#include <string_view>

namespace vardex {

// Catches every signal whose default action ends the process (a signal the program was started
// to ignore stays ignored) and std::terminate. Each still ends the program as it would have: the
// signal by its default action, std::terminate by the handler that was in place.
void CatchEndings();

// From now on an ending first sets the tty fd back to modes and writes restore (the terminal's
// strings that leave the alternate screen, show the cursor, ...). Longer strings are cut.
void GiveBackOnEnding(int fd, const termios& modes, std::string_view restore);

// Catches SIGTSTP (unless the program was started to ignore it), before the display is set up
// so that the display leaves it to this. A stop gives the terminal back as an ending does; once
// continued, the program takes it back: the modes it had when stopped, the strings of
// TakeBackOnContinue, then SIGWINCH raised, on which the display repaints as after a change of
// size. Without GiveBackOnEnding a stop is a plain stop.
void CatchStops();

// The terminal's strings a continue writes (entering the alternate screen, the keypad's mode,
// ...). Longer strings are cut.
void TakeBackOnContinue(std::string_view resume);

// Puts back what CatchEndings and CatchStops found; neither an ending nor a stop touches the
// terminal any more.
void StopCatchingEndings();

}  // namespace vardex
