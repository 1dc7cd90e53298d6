// Every key the viewer tells apart, typed into a real tmux pane under each terminal description
// in common use: this test binary runs itself inside the pane, reads the keys through the
// terminal machine and logs them; the outer test sends them all in one go (but F10, which comes
// once the lone Esc before it is read) and reads the log.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/pc_keys.h"
#include "support/pipe_terminal.h"
#include "support/sent_keys.h"
#include "support/terminal_folder.h"
#include "support/tmux_session.h"
#include "terminal/terminal_pc.h"

namespace vardex {
namespace {

constexpr const char* kLogVariable = "VARDEX_KEY_LOG";
constexpr const char* kLogName = "keys.log";
constexpr const char* kReady = "keys ready";
constexpr KeyStroke kLastKey = FunctionKey(FunctionFamily::Plain, 10);  // F10

std::string Line(KeyStroke key) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X %02X\n", key.character, key.scan);
  return text;
}

// Started by the test below inside tmux; skipped everywhere else.
TEST(TerminalInsideTmux, KeyLog) {
  const char* log = std::getenv(kLogVariable);
  if (log == nullptr) GTEST_SKIP() << "runs inside tmux only, started by TermKeys";
  std::setlocale(LC_CTYPE, "");  // as the program does first, for glyphs and keys
  TerminalPc pc;
  pc.BiosSetVideoMode(3);
  pc.DosPrintString((std::string(kReady) + "$").c_str());
  std::ofstream output(log);
  for (;;) {
    const KeyStroke key = pc.BiosReadKey();
    output << Line(key) << std::flush;
    if (key == kLastKey) break;
  }
  pc.DosTerminate(0);
}

class TermKeys : public TerminalFolderTest, public testing::WithParamInterface<const char*> {};

TEST_P(TermKeys, EveryKeyArrivesWithItsScanCode) {
  if (!PipeTerminal::Known(GetParam()))
    GTEST_SKIP() << "no terminfo description of " << GetParam() << " here (Debian: ncurses-term)";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  // tmux gives the pane its own TERM; the shell sets the one under test.
  TmuxSession tmux(std::string("TERM=") + GetParam() + " " + ShellQuote(self) +
                       " --gtest_filter=TerminalInsideTmux.KeyLog >/dev/null;"
                       " echo scenario ended; exec sleep 60",
                   {{kLogVariable, (folder / kLogName).string()}});
  ASSERT_TRUE(tmux.WaitForText(kReady)) << tmux.LastScreen();
  std::vector<std::string> names;
  for (const SentKey& key : kSentKeys) names.push_back(key.tmuxName);
  // F10, the last, once the lone Esc before it has been read: at once after Esc it is Alt-F10.
  names.pop_back();
  tmux.SendKeys(names);
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return Read(kLogName).ends_with(Line(kSentKeys[kSentKeys.size() - 2].expected));
  })) << Read(kLogName);
  tmux.SendKeys({kSentKeys.back().tmuxName});
  ASSERT_TRUE(tmux.WaitForText("scenario ended")) << tmux.LastScreen();

  std::istringstream log(Read(kLogName));
  std::string line;
  for (const SentKey& key : kSentKeys) {
    ASSERT_TRUE(std::getline(log, line)) << "nothing logged for " << key.tmuxName;
    EXPECT_EQ(line + "\n", Line(key.expected)) << key.tmuxName;
  }
  EXPECT_FALSE(std::getline(log, line)) << "more keys than sent: " << line;
}

INSTANTIATE_TEST_SUITE_P(CommonTerms, TermKeys, testing::ValuesIn(kCommonTerms),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
}  // namespace vardex
