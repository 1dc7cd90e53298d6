// The program: a terminal machine made from the command line, and one run of the viewer on it.
#include <string>
#include <vector>

#include "platform/terminal_pc.h"
#include "state/viewer.h"

int main(int argc, char** argv) {
  vardex::TerminalPc pc(std::vector<std::string>(argv + 1, argv + argc));
  vardex::Viewer viewer(pc);
  viewer.Run();
  return pc.ExitStatus();
}
