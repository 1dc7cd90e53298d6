// Every signal handler of the terminal machine: giving the terminal back when the program ends
// without the display's own clean-up (every signal whose default action ends the process, and
// std::terminate), around the stops of job control, and the change of size that the key wait
// learns of. Only what a signal handler may do runs in them: the saved modes are set again,
// strings prepared beforehand are written, a descriptor is woken.
#pragma once

#include <signal.h>
#include <termios.h>

#include <optional>
#include <string>

namespace vardex {

// While it lives, SIGWINCH is caught and noted; the handler found is put back when it goes.
// A continue after a stop is noted the same way (see CatchStops).
class ResizeSignal {
 public:
  ResizeSignal();
  ~ResizeSignal();
  ResizeSignal(const ResizeSignal&) = delete;
  ResizeSignal& operator=(const ResizeSignal&) = delete;

  // Whether a change of size came since the last call.
  bool Take();
  // Readable from the moment a change of size comes until Drain: a wait that includes it ends
  // however late the signal lands, also just before the wait begins.
  int Descriptor() const;
  void Drain();

 private:
  struct sigaction previous_ {};
};

// From now on std::terminate for memory that ran out, where nothing could catch it (a
// destructor, a noexcept call) or where not even the exception could be made, says so on
// standard error, "vardex: out of memory", and ends the program with status 1; any other goes
// on to the handler in place before. Called once, first thing.
void SayWhenMemoryRunsOut();

// Catches every signal whose default action ends the process (a signal the program was started
// to ignore stays ignored) and std::terminate. Each still ends the program as it would have: the
// signal by its default action, std::terminate by the handler that was in place.
void CatchEndings();

// From now on an ending first writes restore to the tty fd (the terminal's strings that leave
// the alternate screen, show the cursor, ...) and sets it back to modes. The strings go as far
// as the terminal takes them within a moment (200 ms): a terminal that reads nothing keeps no
// ending and no stop waiting, and the modes are set back all the same. restore is
// kept as made, and no memory is taken for it here or in a handler.
void GiveBackOnEnding(int fd, const termios& modes, std::string restore);

// Catches SIGTSTP (unless the program was started to ignore it) and SIGCONT, before the display
// is set up. A SIGTSTP gives the terminal back as an ending does, then stops the program. A
// continue, after that stop or after a SIGSTOP that no handler sees, takes the terminal again
// when the program is in the foreground: the program's modes of TakeBackOnContinue, its strings,
// then SIGWINCH raised, on which the display repaints as after a change of size. A stop the
// kernel refuses (the process group is orphaned: no shell would ever continue it) takes the
// terminal again the same way at once. Without GiveBackOnEnding a stop is a plain stop.
void CatchStops();

// The terminal's strings a continue writes (entering the alternate screen, the keypad's mode,
// ...), as an ending writes its own, and the modes it sets, known beforehand: at a SIGSTOP
// nothing can read them.
// Without modes, the modes are left as the continue finds them.
void TakeBackOnContinue(std::string resume,
                        const std::optional<termios>& programModes = std::nullopt);

// Gives the terminal back now, as an ending would but with the strings written whole however
// long the terminal takes, unless an ending or a stop already has; the endings stay caught and
// touch the terminal no more.
void GiveBackNow();

// Puts back what CatchEndings and CatchStops found; neither an ending nor a stop touches the
// terminal any more.
void StopCatchingEndings();

}  // namespace vardex
