// A fixture for the command tests: a viewer started on a small file, and command lines entered
// as if typed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string_view>

#include "simulated/simulated_pc.h"
#include "state/ending.h"
#include "commands/viewer.h"
#include "state/window.h"

namespace vardex {

class LoadedViewerTest : public ::testing::Test {
 protected:
  // Starts the viewer on a file t.txt holding bytes.
  void Load(std::string_view bytes) {
    pc.WriteFile("t.txt", bytes);
    pc.SetCommandTail(" t.txt");
    ASSERT_TRUE(viewer.StartUp());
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
