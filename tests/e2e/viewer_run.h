// Whole runs of the viewer on the simulated machine: a file and a command tail, a key script,
// and the screen rows the run should leave, written out from the screen layout.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "simulated/simulated_pc.h"
#include "support/harness.h"
#include "viewer/viewer.h"

namespace vardex::e2e {

// An 80-column row with each text placed at its column (counted from 1), blanks elsewhere.
inline std::string Place(std::initializer_list<std::pair<int, std::string_view>> texts) {
  std::string row(kScreenColumns, ' ');
  for (const auto& [column, text] : texts) row.replace(column - 1, text.size(), text);
  return row.substr(0, kScreenColumns);
}

// A number right-aligned in a field of the given width.
inline std::string Number(unsigned long value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*lu", width, value);
  return text;
}

// Row 1 in text form.
inline std::string TitleRow(std::string_view name, unsigned line, unsigned lines, unsigned column,
                            unsigned width) {
  return Place({{1, "VARDEX"},
                {9, name},
                {39, "Line"},
                {44, Number(line, 5)},
                {50, "of"},
                {53, Number(lines, 5)},
                {58, ";"},
                {60, "Column"},
                {67, Number(column, 5)},
                {73, "of"},
                {76, Number(width, 5)}});
}

// Row 1 in hex form.
inline std::string SizeRow(std::string_view name, unsigned long size) {
  return Place(
      {{1, "VARDEX"}, {9, name}, {51, "File size is"}, {64, Number(size, 6)}, {71, "Bytes"}});
}

// Row 2: the command line and the message area.
inline std::string CommandRow(std::string_view command, std::string_view message = "") {
  return Place({{1, "COMMAND ==>"}, {13, command}, {56, message}});
}

// Row 25 with the F8 label.
inline std::string KeyRow(std::string_view pageLabel = "PAGE") {
  return Place({{1, "1TOP"},
                {8, "2BOTTOM"},
                {18, "3LEFT"},
                {26, "4RIGHT"},
                {35, "5RCMD"},
                {43, "6"},
                {51, "7HELP"},
                {59, "8"},
                {60, pageLabel},
                {67, "9RFIND"},
                {76, "10END"}});
}

// A hex row of 16 bytes that all hold one value, shown as the given printer-safe character.
inline std::string HexRow(unsigned long offset, char byte, char shown) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%06lX:", offset);
  char pair[3];
  std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(byte));
  std::string group;
  for (int i = 0; i < 4; ++i) group += pair;
  return Place({{5, digits},
                {16, group},
                {26, group},
                {36, group},
                {46, group},
                {58, "[" + std::string(16, shown) + "]"}});
}

// Runs of the viewer on one file. Each Run starts a fresh machine and types its whole script;
// the run stops when the script runs out (the screen is then the one the viewer waits on) or
// when F10 ends the program.
class ViewerRun : public ::testing::Test {
 protected:
  void File(std::string_view bytes, std::string_view name = "file.txt") {
    bytes_ = bytes;
    name_ = name;
  }
  // Applied to every machine before its run: video mode, free memory, keys typed ahead.
  void Prepare(std::function<void(SimulatedPc&)> prepare) { prepare_ = std::move(prepare); }
  void Run(std::string_view keys) {
    viewer_.reset();
    pc_ = MachineWithFile(bytes_, name_);
    if (prepare_) prepare_(*pc_);
    pc_->Type(keys);
    viewer_ = std::make_unique<Viewer>(*pc_);
    RunProgram(*viewer_);
  }
  SimulatedPc& Machine() { return *pc_; }
  Viewer& Program() { return *viewer_; }
  std::string Row(int row) const { return pc_->RowText(row); }

 private:
  std::string bytes_;
  std::string name_ = "file.txt";
  std::function<void(SimulatedPc&)> prepare_;
  std::unique_ptr<SimulatedPc> pc_;
  std::unique_ptr<Viewer> viewer_;
};

// Lines "line 001" to "line nnn", each ending in a line feed but the last.
inline std::string NumberedLines(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    char line[16];
    std::snprintf(line, sizeof line, "line %03d", n);
    text += line;
    if (n < count) text += '\n';
  }
  return text;
}

// The data row that shows "line nnn".
inline std::string LineRow(int n) {
  char line[16];
  std::snprintf(line, sizeof line, "line %03d", n);
  return Place({{1, line}});
}

}  // namespace vardex::e2e
