// The options through getopt_long, with its own messages silenced so that ours say what went
// wrong in the ring's words.
#include "cli/options.h"

#include <getopt.h>

#include <array>

#include "cli/messages.h"

namespace vardex {

namespace {

// The leading ':' makes a missing value come back as ':', apart from an unknown option. An
// option's value is the next word whatever it looks like, so "-o -1M" counts from the end.
constexpr char kShortOptions[] = ":hVo:F";
constexpr int kMouseOption = 0x100;  // long only
constexpr std::array<option, 6> kLongOptions = {{
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"offset", required_argument, nullptr, 'o'},
    {"quit-if-one-screen", no_argument, nullptr, 'F'},
    {"mouse", no_argument, nullptr, kMouseOption},
    {nullptr, 0, nullptr, 0},
}};
static_assert(kLongOptions.size() == 6);

// The full name of the long option that getopt_long gives back as value.
std::string LongName(int value) {
  for (const option& entry : kLongOptions) {
    if (entry.name != nullptr && entry.val == value) return std::string("--") + entry.name;
  }
  return {};
}

// The option getopt_long has just passed, as it was written: as a long one, or as a short one.
std::string NameOf(const char* written, int value) {
  if (written[0] == '-' && written[1] == '-') return LongName(value);
  return std::string{'-', static_cast<char>(value)};
}

// The option as it was written, without any "=value".
std::string Written(const char* argument) {
  const std::string text(argument);
  return text.substr(0, text.find('='));
}

}  // namespace

Result<Options> ParseOptions(const std::vector<std::string>& arguments) {
  // getopt_long wants writable C strings and may reorder them.
  std::vector<std::string> words = {"vardex"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  Options options;
  opterr = 0;
  optind = 0;  // 0, not 1: glibc starts afresh, also in the middle of a short-option group
  for (;;) {
    const int found = getopt_long(argc, argv.data(), kShortOptions, kLongOptions.data(), nullptr);
    if (found == -1) break;
    switch (found) {
      case 'h':
        options.action = Options::Action::Help;
        return options;
      case 'V':
        options.action = Options::Action::Version;
        return options;
      case 'o': {
        auto offset = ParseStartOffset(optarg);
        if (const auto* failure = std::get_if<Failure>(&offset)) return *failure;
        options.offset = std::get<StartOffset>(std::move(offset));
        break;
      }
      case 'F':
        options.quitIfOneScreen = true;
        break;
      case kMouseOption:
        options.mouse = true;
        break;
      case ':':
        return Failure{"option " + Quoted(NameOf(argv[optind - 1], optopt)) +
                       " requires an argument"};
      default: {
        // A long option with a value it does not take comes back with its own letter in
        // optopt, an unknown long one with 0; either way optind has just passed it.
        const char* written = argv[optind - 1];
        const bool isLong = written[0] == '-' && written[1] == '-';
        if (isLong && optopt != 0) {
          return Failure{"option " + Quoted(LongName(optopt)) + " doesn't allow an argument"};
        }
        if (isLong) return Failure{"unknown option " + Quoted(Written(written))};
        return Failure{"unknown option " + Quoted(NameOf(written, optopt))};
      }
    }
  }
  for (int i = optind; i < argc; ++i) {
    if (!options.file) {
      options.file = argv[i];
    } else {
      options.ignored.emplace_back(argv[i]);
    }
  }
  return options;
}

}  // namespace vardex
