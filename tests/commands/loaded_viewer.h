// A viewer started on a small file, and command lines entered as if typed: the command tests'
// fixture, and the benchmarks' too.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

#include "simulated/simulated_pc.h"
#include "state/ending.h"
#include "viewer/viewer.h"

namespace vardex {

struct LoadedViewer {
  // Starts the viewer on a file t.txt holding bytes; false when start-up failed.
  bool Load(std::string_view bytes) {
    pc.WriteFile("t.txt", bytes);
    pc.SetCommandTail(" t.txt");
    return viewer.StartUp();
  }

  // Enters a command line as if typed and ended with Enter.
  Outcome Command(std::string_view text) {
    std::span<uint8_t> field = viewer.CommandField();
    std::ranges::fill(field, ' ');
    std::ranges::copy(text, field.begin());
    return viewer.ParseCommand();
  }

  SimulatedPc pc;
  Viewer viewer{pc};
};

}  // namespace vardex
