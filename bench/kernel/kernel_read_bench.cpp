// A 35 MB file read 349 bytes at a time (the calendar's record size) through _lread, against the
// same file read in this process through one large buffer (read_floor.h) in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <w16/kernel.h>
#include "ratio_reporter.h"
#include "read_floor.h"

namespace {

// 36,700,160 bytes, an exact multiple of the 1 MiB chunk MakeFile writes; any other size would be
// overshot and fail both benchmarks' length checks.
constexpr size_t kFileSize = 35u * 1024 * 1024;
constexpr UINT kRecord = 349;

std::filesystem::path folder;
std::string hostFile;

void MakeFile() {
  char pattern[] = "/tmp/w16-bench-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  folder = pattern;
  // Set before any _lopen, so that C:\VELTAMO.CAL there and hostFile here name the same file under
  // drive_c.
  setenv("W16_ROOT", folder.c_str(), 1);
  hostFile = (folder / "drive_c" / "VELTAMO.CAL").string();
  std::filesystem::create_directories(folder / "drive_c");
  std::vector<char> chunk(1 << 20);
  for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 31);
  std::ofstream out(hostFile, std::ios::binary);
  for (size_t done = 0; done < kFileSize; done += chunk.size()) {
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  }
}

// Opening and closing are inside the timed loop, once per pass over the file.
void LreadRecords(benchmark::State& state) {
  char record[kRecord];
  for (auto _ : state) {
    HFILE f = _lopen("C:\\VELTAMO.CAL", READ);
    if (f == HFILE_ERROR) {
      state.SkipWithError("cannot open the file");
      return;
    }
    size_t total = 0;
    // Unsigned, so a failed read is a large positive count and needs its own test beside the one
    // for 0. The file holds 105,158 whole records and 18 bytes more, so the last read before 0 is
    // short.
    UINT n;
    while ((n = _lread(f, record, kRecord)) > 0 && n != static_cast<UINT>(HFILE_ERROR)) total += n;
    _lclose(f);
    benchmark::DoNotOptimize(total);
    // A read error ends the loop just as the end of the file does; only the total tells them
    // apart.
    if (total != kFileSize) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void ReadFile(benchmark::State& state) {
  for (auto _ : state) {
    if (ReadWholeFile(hostFile.c_str()) != static_cast<long long>(kFileSize)) {
      state.SkipWithError("cannot read the file");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

BENCHMARK(LreadRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

static const BenchFigure kFigures[] = {
    {"_lread of 349-byte records / reading the file", "LreadRecords", "ReadFile", 2.3},
};

int main(int argc, char** argv) {
  // The file must exist before the run, since neither benchmark makes it.
  MakeFile();
  int code = RunBenchmarks(argc, argv, kFigures);
  std::filesystem::remove_all(folder);
  return code;
}
