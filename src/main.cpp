// The program: the command line read, standard input or a named pipe viewed in place or copied
// when it is what to view, the start offset placed in that file, input that fits one screen
// printed under -F, else a terminal machine made for the one file and one run of the viewer on
// it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/one_screen.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "cli/start_offset.h"
#include "cli/stdin_spool.h"
#include "host/failure.h"
#include "host/locale_characters.h"
#include "host/standard_descriptors.h"
#include "host/standard_output.h"
#include "host/whole_read.h"
#include "terminal/signals.h"
#include "terminal/terminal_pc.h"
#include "viewer/viewer.h"

namespace {

// What the viewer is given to view, as the ring sees it.
struct Viewed {
  std::string file;              // how messages call it: "'notes.txt'", "standard input"
  std::optional<uint64_t> size;  // none where no regular file is there
  bool cutShort = false;         // a copy that stopped at the reach
  int descriptor = -1;           // where -F reads it from, from byte start; -1: by its name
  uint64_t start = 0;
};

// The first bytes of what descriptor holds from byte start, at most count of them.
std::string ReadAt(int descriptor, uint64_t start, size_t count) {
  std::string bytes(count, '\0');
  const vardex::WholeRead read =
      vardex::ReadWhole(bytes.data(), count, [&](char* to, size_t wanted, size_t done) {
        return ::pread(descriptor, to, wanted, static_cast<off_t>(start + done));
      });
  bytes.resize(read.got);
  return bytes;
}

// -F: the input printed when the data area shows it whole; none when it runs as usual.
std::optional<int> PrintIfOneScreen(const std::string& path, const Viewed& viewed) {
  using namespace vardex;
  // An empty file is the viewer's to report.
  if (!viewed.size || *viewed.size == 0 || *viewed.size > kOneScreenBytes) return std::nullopt;
  int descriptor = viewed.descriptor;
  if (descriptor < 0) descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return std::nullopt;
  const std::string bytes = ReadAt(descriptor, viewed.start, kOneScreenBytes + 1);
  if (descriptor != viewed.descriptor) ::close(descriptor);
  const auto rows = OneScreenRows(bytes);
  if (!rows) return std::nullopt;
  return WriteStandardOutput(ShownRows(*rows, LocaleIsUtf8())) ? kExitSuccess : kExitFailure;
}

// Views the file from the byte the options ask for.
int View(const vardex::Options& options, const Viewed& viewed, vardex::TerminalPc& pc) {
  using namespace vardex;
  uint32_t start = 0;
  if (options.offset) {
    const auto resolved = ResolveStartOffset(*options.offset, viewed.size, viewed.file);
    if (const auto* failure = std::get_if<Failure>(&resolved)) {
      Complain(failure->reason);
      return kExitUsage;
    }
    start = std::get<uint32_t>(resolved);
  }
  if (options.quitIfOneScreen) {
    if (const auto printed = PrintIfOneScreen(options.file.value_or(""), viewed)) return *printed;
  }
  if (viewed.cutShort || (viewed.size && *viewed.size > kReachableBytes)) {
    pc.HoldErrorLine(ComplaintLine(NotAllShownMessage(viewed.file)));
  }
  if (options.mouse) pc.ReportMouse();
  Viewer viewer(pc, start);
  viewer.Run();
  if (pc.FileReason()) Complain(viewed.file + ": " + pc.FileReason()->reason);
  return pc.ExitStatus();
}

// Input that only arrives, read as the viewer reaches into a copy that it views as a file:
// standard input or a named pipe, which file calls in messages and argument names on the
// title row. Nothing at all is nothing to say.
int ViewCopy(const vardex::Options& options, int input, const std::string& file,
             const std::string& argument) {
  using namespace vardex;
  ProgressLine progress(STDERR_FILENO, file);
  auto spooled = Spool(input, TemporaryFolder(), kReachableBytes,
                       ::isatty(STDERR_FILENO) ? &progress : nullptr);
  if (const auto* failure = std::get_if<Failure>(&spooled)) {
    Complain(file + ": " + failure->reason);
    return kExitFailure;
  }
  const Spooled& copy = std::get<Spooled>(spooled);
  if (copy.size == 0) return kExitSuccess;
  TerminalPc pc(argument);
  pc.ServeArgumentFrom(copy.copy.Descriptor(), 0);
  return View(options, {file, copy.size, copy.cutShort, copy.copy.Descriptor()}, pc);
}

// A named file that only delivers bytes (a named pipe, /dev/stdin or /dev/fd/N on a pipe, a
// device that is no terminal), open for reading; none for anything the viewer opens itself.
vardex::Result<std::optional<int>> OpenStream(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  if (!S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode)) return std::nullopt;
  // A pipe's open waits for its writer, as a reader of it expects.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return vardex::Failure{std::strerror(errno)};
  // The keys come from the terminal, so it cannot also be the file: the viewer refuses it.
  if (::isatty(descriptor)) {
    ::close(descriptor);
    return std::nullopt;
  }
  return descriptor;
}

int Main(const std::vector<std::string>& arguments) {
  using namespace vardex;
  const auto parsed = ParseOptions(arguments);
  if (const auto* failure = std::get_if<Failure>(&parsed)) {
    ComplainOfUsage(failure->reason);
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
  if (!options.file && input != InputKind::Data) {
    // -o and -F act on a file; without one the viewer would only print its usage text.
    if (options.offset || options.quitIfOneScreen) {
      ComplainOfUsage(Quoted(options.offset ? "-o" : "-F") +
                      " needs a file: name one, or pipe something in");
      return kExitUsage;
    }
    TerminalPc pc;
    return View(options, {Quoted(""), std::nullopt}, pc);
  }
  if (options.file && *options.file != "-") {
    const std::string& path = *options.file;
    const auto stream = OpenStream(path);
    if (const auto* failure = std::get_if<Failure>(&stream)) {
      Complain(Quoted(path) + ": " + failure->reason);
      return kExitFailure;
    }
    if (const std::optional<int> descriptor = std::get<std::optional<int>>(stream)) {
      const int status = ViewCopy(options, *descriptor, Quoted(path), path);
      ::close(*descriptor);
      return status;
    }
    TerminalPc pc(options.file);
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
    return View(options,
                {"standard input", size > start ? size - start : 0, false, STDIN_FILENO, start},
                pc);
  }
  return ViewCopy(options, STDIN_FILENO, "standard input", "-");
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
