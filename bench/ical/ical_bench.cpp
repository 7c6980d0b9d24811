// veltamo-ical on 100,000 items against what does the same work elsewhere, in the same run:
// import of 100,000 date-sorted all-day events into an empty calendar against calcurse -i of the
// same file into an empty folder; export of the same 100,000 items against calcurse -xical of
// its own copy of them; and the first export --vdir of the items (one file each, every file
// durable when the command returns) against writing the same files in this process with plain
// calls and one sync of the disk at the end. Each command is timed from its start to its exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ical_runs.h"
#include "ratio_reporter.h"

namespace {

using namespace ical_bench;
namespace fs = std::filesystem;

constexpr long kItems = 100000;

std::string Path(const std::string& name) { return Top() + "/" + name; }

// The 100,000 events, the same items in a calendar file and calcurse's copy of them, made once.
bool Made() {
  static int made = -1;
  if (made < 0) {
    made = WriteEvents(Path("events.ics"), kItems) && WriteItems(Path("items.cal"), kItems);
  }
  return made == 1;
}

bool HaveCalcurse() {
  static int have = -1;
  if (have < 0) have = Run({"calcurse", "--version"}, {}).ok;
  return have == 1;
}

// Times a command in each iteration, after before() has set its stage outside the clock.
template <typename Before, typename Command>
void TimeRuns(benchmark::State& state, Before before, Command command) {
  if (!Made()) return state.SkipWithError("the benchmark's files could not be made");
  for (auto _ : state) {
    if (!before()) return state.SkipWithError("could not set the stage");
    Ran ran = command();
    if (!ran.ok) return state.SkipWithError("the command failed");
    state.SetIterationTime(ran.seconds);
  }
}

// An empty folder of that name.
bool Fresh(const std::string& name) {
  std::error_code error;
  fs::remove_all(Path(name), error);
  return fs::create_directories(Path(name), error);
}

void BM_ImportVeltamo(benchmark::State& state) {
  TimeRuns(state, [] { return Fresh("import"); },
           [] { return RunVeltamoIcal({"import", Path("events.ics"), Path("import/veltamo.cal")}); });
}

void BM_ImportCalcurse(benchmark::State& state) {
  if (!HaveCalcurse()) return state.SkipWithError("no calcurse");
  TimeRuns(state, [] { return Fresh("calcurse-import"); },
           [] { return Run({"calcurse", "-D", Path("calcurse-import"), "-q", "-i", Path("events.ics")}, {}); });
}

void BM_ExportVeltamo(benchmark::State& state) {
  TimeRuns(state, [] { return true; }, [] { return RunVeltamoIcal({"export", Path("items.cal")}); });
}

void BM_ExportCalcurse(benchmark::State& state) {
  if (!HaveCalcurse()) return state.SkipWithError("no calcurse");
  static bool imported = false;
  if (Made() && !imported)
    imported = Fresh("calcurse-items") &&
               Run({"calcurse", "-D", Path("calcurse-items"), "-q", "-i", Path("events.ics")}, {}).ok;
  if (!imported) return state.SkipWithError("calcurse did not take the items");
  TimeRuns(state, [] { return true; }, [] { return Run({"calcurse", "-D", Path("calcurse-items"), "-xical"}, {}); });
}

void BM_ExportVdir(benchmark::State& state) {
  TimeRuns(state, [] { return Fresh("vdir"); },
           [] { return RunVeltamoIcal({"export", "--vdir", Path("vdir"), Path("items.cal")}); });
}

// The files of a first export --vdir, as names and contents, read once.
const std::vector<std::pair<std::string, std::string>>* VdirFiles() {
  static std::vector<std::pair<std::string, std::string>> files;
  if (files.empty()) {
    if (!Made() || !Fresh("vdir-model") ||
        !RunVeltamoIcal({"export", "--vdir", Path("vdir-model"), Path("items.cal")}).ok)
      return nullptr;
    for (const fs::directory_entry& entry : fs::directory_iterator(Path("vdir-model"))) {
      std::ifstream in(entry.path(), std::ios::binary);
      files.emplace_back(entry.path().filename(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
  return &files;
}

// The same files written with open, write and close, then one sync of the disk they are on.
bool WritePlainly(const std::vector<std::pair<std::string, std::string>>& files) {
  int dir = open(Path("vdir-plain").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  bool ok = true;
  for (const auto& [name, text] : files) {
    int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ok = fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size()) && ok;
    ok = fd >= 0 && close(fd) == 0 && ok;
  }
  ok = syncfs(dir) == 0 && ok;
  close(dir);
  return ok;
}

void BM_WriteVdirPlainly(benchmark::State& state) {
  const auto* files = VdirFiles();
  if (files == nullptr) return state.SkipWithError("the model vdir could not be made");
  for (auto _ : state) {
    if (!Fresh("vdir-plain")) return state.SkipWithError("could not set the stage");
    timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    if (!WritePlainly(*files)) return state.SkipWithError("the files could not be written");
    clock_gettime(CLOCK_MONOTONIC, &end);
    state.SetIterationTime(double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9);
  }
}

// A first export of 100,000 files takes its time: one run a repetition is plenty.
BENCHMARK(BM_ImportVeltamo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportCalcurse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportVeltamo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportCalcurse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportVdir)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteVdirPlainly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

static const BenchFigure kFigures[] = {
    {"veltamo-ical import 100,000 events / calcurse -i", "BM_ImportVeltamo", "BM_ImportCalcurse", 1.0},
    {"veltamo-ical export 100,000 items / calcurse -xical", "BM_ExportVeltamo", "BM_ExportCalcurse", 1.0},
    {"first export --vdir 100,000 items / plain files, 1 sync", "BM_ExportVdir", "BM_WriteVdirPlainly", 1.5},
};

int main(int argc, char** argv) {
  char pattern[] = "/tmp/veltamo-ical-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  Top() = pattern;
  int code = RunBenchmarks(argc, argv, kFigures);
  std::filesystem::remove_all(Top());
  return code;
}
