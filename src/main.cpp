// The program: the command line read, standard input viewed in place or copied when it is what
// to view, the start offset placed in that file, a terminal machine made for the one file, and
// one run of the viewer on it.
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "cli/standard_descriptors.h"
#include "cli/standard_output.h"
#include "cli/start_offset.h"
#include "cli/stdin_spool.h"
#include "state/viewer.h"
#include "terminal/signals.h"
#include "terminal/terminal_pc.h"

namespace {

// What the viewer is given to view, as the ring sees it.
struct Viewed {
  std::string file;              // how messages call it: "'notes.txt'", "standard input"
  std::optional<uint64_t> size;  // none where no regular file is there
  bool cutShort = false;         // a copy that stopped at the reach
};

// Views the file from the byte the options ask for.
int View(const vardex::Options& options, const Viewed& viewed, vardex::TerminalPc& pc) {
  using namespace vardex;
  uint32_t start = 0;
  if (options.offset) {
    const auto resolved = ResolveStartOffset(*options.offset, viewed.size, viewed.file);
    if (const auto* message = std::get_if<std::string>(&resolved)) {
      Complain(*message);
      return kExitUsage;
    }
    start = std::get<uint32_t>(resolved);
  }
  if (viewed.cutShort || (viewed.size && *viewed.size > kReachableBytes)) {
    pc.HoldErrorLine(ComplaintLine(NotAllShownMessage(viewed.file)));
  }
  if (options.mouse) pc.ReportMouse();
  Viewer viewer(pc, start);
  viewer.Run();
  if (!pc.FileReason().empty()) Complain(viewed.file + ": " + pc.FileReason());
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
    return View(options, {Quoted(path), RegularFileSize(path)}, pc);
  }
  // The keys come from the terminal as well, so it cannot also be the file.
  if (input == InputKind::Terminal) {
    Complain("standard input is a terminal; pipe something in or name a file");
    return kExitUsage;
  }
  // A regular file is viewed where it is, from where standard input stands in it, as a pipe
  // would deliver it.
  struct stat info {};
  if (::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode)) {
    const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    const uint64_t start = at > 0 ? static_cast<uint64_t>(at) : 0;
    const auto size = static_cast<uint64_t>(info.st_size);
    TerminalPc pc("-");
    pc.ServeArgumentFrom(STDIN_FILENO, start);
    return View(options, {"standard input", size > start ? size - start : 0}, pc);
  }
  ProgressLine progress(STDERR_FILENO);
  auto spooled = Spool(STDIN_FILENO, TemporaryFolder(), kReachableBytes,
                       ::isatty(STDERR_FILENO) ? &progress : nullptr);
  if (const auto* failure = std::get_if<SpoolFailure>(&spooled)) {
    Complain("standard input: " + failure->reason);
    return kExitFailure;
  }
  const Spooled& copy = std::get<Spooled>(spooled);
  TerminalPc pc("-");
  pc.ServeArgumentFrom(copy.copy.Descriptor(), 0);
  return View(options, {"standard input", copy.size, copy.cutShort}, pc);
}

}  // namespace

int main(int argc, char** argv) {
  vardex::SayWhenMemoryRunsOut();
  vardex::OccupyStandardDescriptors();
  // The locale's encoding is the one names are typed in and the terminal shows glyphs in.
  std::setlocale(LC_CTYPE, "");
  // Nothing throws but the standard library when memory runs out, which is said, not aborted,
  // and the terminal machine when it cannot go on, which it has said. Either way the terminal
  // is given back, and what was held printed, as the machine goes.
  try {
    return Main({argv + 1, argv + argc});
  } catch (const vardex::TerminalPc::Halted&) {
    return vardex::kExitFailure;
  } catch (const std::bad_alloc&) {
    std::fputs("vardex: out of memory\n", stderr);  // no memory needed to say so
    return vardex::kExitFailure;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vardex: %s\n", error.what());
    return vardex::kExitFailure;
  }
}
