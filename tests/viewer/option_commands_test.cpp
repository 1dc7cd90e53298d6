// The option commands on a loaded portion: the ON/OFF parameter rule, what a change of mode
// leaves for the next repeated find, and the width TABS ON brings back after NEXT.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "commands/loaded_viewer.h"
#include "commands/on_off_word.h"
#include "commands/outcome_printer.h"
#include "state/messages.h"
#include "viewer/viewer.h"

namespace vardex {
namespace {

// The command tests' fixture: a fresh run per test.
class LoadedViewerTest : public ::testing::Test, protected LoadedViewer {
 protected:
  void Load(std::string_view bytes) { ASSERT_TRUE(LoadedViewer::Load(bytes)); }
};

TEST(OnOffWordTest, FirstLettersDecide) {
  const struct {
    std::string_view word;
    OnOff expected;
  } rows[] = {
      {"", OnOff::Toggle},    {"ON", OnOff::On},       {"ONE", OnOff::On},
      {"OFF", OnOff::Off},    {"OFFSET", OnOff::Off},  {"O", OnOff::Unknown},
      {"OF", OnOff::Unknown}, {"OFX", OnOff::Unknown}, {"NO", OnOff::Unknown},
  };
  for (const auto& row : rows) {
    const std::vector<uint8_t> bytes(row.word.begin(), row.word.end());
    EXPECT_EQ(OnOffWord(bytes), row.expected) << "\"" << row.word << "\"";
  }
}

using OptionCommandsTest = LoadedViewerTest;

TEST_F(OptionCommandsTest, HexOnStartsTheRepeatAtTheTopOfTheHexWindow) {
  Load("ab\nab\nab\nab\n");
  Command("/ab");
  viewer.RepeatFind();
  viewer.RepeatFind();
  ASSERT_EQ(viewer.state.searchPos, 3);
  ASSERT_EQ(Command("hex on"), Outcome{Ending::Redraw});
  EXPECT_EQ(viewer.state.hexTop, 0);
  EXPECT_EQ(viewer.state.searchPos, 0);
  ASSERT_EQ(viewer.RepeatFind(), Outcome{Ending::Redraw});
  EXPECT_EQ(viewer.state.searchPos, 3) << "offset 3, the first ab after offset 0";
}

TEST_F(OptionCommandsTest, TabsOnAfterNextRestoresTheWidthSavedByTabsOff) {
  // Portion 1: a line of 100 tabs and x (801 columns, 101 characters), then short lines.
  std::string first = std::string(100, '\t') + "x\n";
  while (first.size() < 65520) first += "y\n";
  Load(first + "zz\tq\n");
  ASSERT_EQ(viewer.state.width, 801);
  Command("hex off");
  Command("tabs off");
  EXPECT_EQ(viewer.state.width, 101);
  ASSERT_EQ(Command("next"), Outcome{Ending::Redraw});
  EXPECT_EQ(viewer.state.width, 9) << "the new portion, measured with tabs expanded";
  Command("tabs on");
  EXPECT_EQ(viewer.state.width, 801);
}

}  // namespace
}  // namespace vardex
