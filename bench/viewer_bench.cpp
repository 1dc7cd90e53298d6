// What a user waits for: measuring a full portion, drawing a screen of text or hex, and a
// search that runs through the whole portion without a match.
#include <benchmark/benchmark.h>

#include <string>

#include "commands/loaded_viewer.h"
#include "commands/search.h"
#include "viewer/viewer.h"
#include "views/hex_view.h"
#include "views/text_view.h"

namespace {

// A full 65,520-byte portion of 60-column lines with a tab in each.
std::string TextPortion() {
  std::string text;
  while (text.size() < 65520)
    text += "int\tvalue = compute(alpha, beta, gamma); // a comment here\n";
  text.resize(65520);
  return text;
}

// The tests' started viewer, on a given portion.
struct LoadedViewer : vardex::LoadedViewer {
  explicit LoadedViewer(const std::string& bytes) { Load(bytes); }
};

void ScanPortion(benchmark::State& s) {
  LoadedViewer run(TextPortion());
  for (auto _ : s) run.viewer.ScanPortion();
}
BENCHMARK(ScanPortion);

void DrawTextViewMidPortion(benchmark::State& s) {
  LoadedViewer run(TextPortion());
  for (auto _ : s)
    vardex::DrawTextView(run.viewer.Screen(), run.viewer.state, run.viewer.Portion(), 500, 9);
}
BENCHMARK(DrawTextViewMidPortion);

void DrawHexView(benchmark::State& s) {
  LoadedViewer run(TextPortion());
  run.viewer.state.hexTop = 32768;
  for (auto _ : s) vardex::DrawHexView(run.viewer.Screen(), run.viewer.state, run.viewer.Portion());
}
BENCHMARK(DrawHexView);

void FindNextWithoutMatch(benchmark::State& s) {
  LoadedViewer run(TextPortion());
  const std::string missing = "ZZZQ";
  std::copy(missing.begin(), missing.end(), run.viewer.state.findString.begin());
  run.viewer.state.findLen = static_cast<uint16_t>(missing.size());
  for (auto _ : s)
    benchmark::DoNotOptimize(vardex::FindNext(run.viewer.state, run.viewer.Portion(), 1, 1));
}
BENCHMARK(FindNextWithoutMatch);

}  // namespace

BENCHMARK_MAIN();
