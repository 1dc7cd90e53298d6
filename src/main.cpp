// The program: the command line read, standard input copied when it is what to view, the start
// offset placed in that file, a terminal machine made for the one file, and one run of the
// viewer on it.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "cli/stdin_spool.h"
#include "state/viewer.h"
#include "terminal/standard_output.h"
#include "terminal/terminal_pc.h"

namespace {

// Views the file at path, which messages call file, from the byte the options ask for.
int View(const vardex::Options& options, const std::string& path, const std::string& file,
         vardex::TerminalPc& pc) {
  using namespace vardex;
  uint32_t start = 0;
  if (options.offset) {
    const auto resolved = ResolveStartOffset(*options.offset, RegularFileSize(path), file);
    if (const auto* message = std::get_if<std::string>(&resolved)) {
      Complain(*message);
      return kExitUsage;
    }
    start = std::get<uint32_t>(resolved);
  }
  Viewer viewer(pc, start);
  viewer.Run();
  if (!pc.FileReason().empty()) Complain(file + ": " + pc.FileReason());
  return pc.ExitStatus();
}

int Main(const std::vector<std::string>& arguments) {
  using namespace vardex;
  const auto parsed = ParseOptions(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    ComplainOfUsage(error->message);
    return kExitUsage;
  }
  const Options& options = std::get<Options>(parsed);
  switch (options.action) {
    case Options::Action::Help:
      return WriteStandardOutput(HelpText()) ? kExitSuccess : kExitFailure;
    case Options::Action::Version:
      return WriteStandardOutput(VersionText()) ? kExitSuccess : kExitFailure;
    case Options::Action::View:
      break;
  }
  if (!options.ignored.empty()) Complain(IgnoredFilesMessage(options.ignored));

  const InputKind input = KindOfInput(STDIN_FILENO);
  const bool fromInput = options.file ? *options.file == "-" : input == InputKind::Data;
  if (!fromInput) {
    TerminalPc pc(options.file);
    // Without a name there is nothing to measure: the viewer prints its usage text.
    const std::string path = options.file.value_or("");
    return View(options, path, Quoted(path), pc);
  }
  // The keys come from the terminal as well, so it cannot also be the file.
  if (input == InputKind::Terminal) {
    Complain("standard input is a terminal; pipe something in or name a file");
    return kExitUsage;
  }
  ProgressLine progress(STDERR_FILENO);
  auto spooled =
      Spool(STDIN_FILENO, TemporaryFolder(), ::isatty(STDERR_FILENO) ? &progress : nullptr);
  if (const auto* failure = std::get_if<SpoolFailure>(&spooled)) {
    Complain("standard input: " + failure->reason);
    return kExitFailure;
  }
  const SpooledCopy& copy = std::get<SpooledCopy>(spooled);
  TerminalPc pc("-", copy.Path());
  return View(options, copy.Path(), "standard input", pc);
}

}  // namespace

int main(int argc, char** argv) {
  // The locale's encoding is the one names are typed in and the terminal shows glyphs in.
  std::setlocale(LC_CTYPE, "");
  // Nothing throws but the standard library when memory runs out; that is said, not aborted.
  try {
    return Main({argv + 1, argv + argc});
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vardex: %s\n", error.what());
    return vardex::kExitFailure;
  }
}
