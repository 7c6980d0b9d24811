// The peak memory of veltamo-ical at 1,000,000 items, as the kernel kept it for the child
// (wait4's ru_maxrss): export of a calendar of 1,000,000 items, and import of 1,000,000
// date-sorted events into an empty calendar. The target is a size, not a ratio: a tool that
// streams its items needs the same memory for any number of them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "ical_runs.h"
#include "ratio_reporter.h"

namespace {

using namespace ical_bench;

constexpr long kItems = 1000000;

std::string Path(const std::string& name) { return Top() + "/" + name; }

void Measure(benchmark::State& state, bool (*make)(const std::string&, long), const std::string& input,
             std::vector<std::string> args) {
  if (!std::filesystem::exists(Path(input)) && !make(Path(input), kItems))
    return state.SkipWithError("the benchmark's file could not be made");
  for (auto _ : state) {
    std::filesystem::remove(Path("import.cal"));
    Ran ran = RunVeltamoIcal(args);
    if (!ran.ok) return state.SkipWithError("veltamo-ical failed");
    state.SetIterationTime(ran.seconds);
    state.counters["MB"] = ran.peakMb;
  }
}

void BM_ExportMemory(benchmark::State& state) {
  Measure(state, WriteItems, "items.cal", {"export", Path("items.cal")});
}
void BM_ImportMemory(benchmark::State& state) {
  Measure(state, WriteEvents, "events.ics", {"import", Path("events.ics"), Path("import.cal")});
}

// A peak size does not wander with the machine's load as a time does: one run is enough.
BENCHMARK(BM_ExportMemory)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);
BENCHMARK(BM_ImportMemory)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);

}  // namespace

static const BenchFigure kFigures[] = {
    {"veltamo-ical export 1,000,000 items: peak memory", "BM_ExportMemory", nullptr, 64, "MB"},
    {"veltamo-ical import 1,000,000 events: peak memory", "BM_ImportMemory", nullptr, 64, "MB"},
};

int main(int argc, char** argv) {
  char pattern[] = "/tmp/veltamo-ical-memory-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  Top() = pattern;
  int code = RunBenchmarks(argc, argv, kFigures);
  std::filesystem::remove_all(Top());
  return code;
}
