// A 35 MB file read 349 bytes at a time (the calendar's record size) through _lread, and the
// same file read by cat in the same run; the ratio of their times is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <w16/kernel.h>
#include "ratio_reporter.h"

extern char** environ;

namespace {

constexpr size_t kFileSize = 35u * 1024 * 1024;
constexpr UINT kRecord = 349;

std::filesystem::path folder;
std::string hostFile;

void MakeFile() {
  char pattern[] = "/tmp/w16-bench-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  folder = pattern;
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

void LreadRecords(benchmark::State& state) {
  char record[kRecord];
  for (auto _ : state) {
    HFILE f = _lopen("C:\\VELTAMO.CAL", READ);
    if (f == HFILE_ERROR) {
      state.SkipWithError("cannot open the file");
      return;
    }
    size_t total = 0;
    UINT n;
    while ((n = _lread(f, record, kRecord)) > 0 && n != static_cast<UINT>(HFILE_ERROR)) total += n;
    _lclose(f);
    benchmark::DoNotOptimize(total);
    if (total != kFileSize) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void Cat(benchmark::State& state) {
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char cat[] = "cat";
    char* argv[] = {cat, hostFile.data(), nullptr};
    pid_t pid;
    int rc = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) < 0 || status != 0) {
      state.SkipWithError("cat failed");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

BENCHMARK(LreadRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Cat)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  MakeFile();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::filesystem::remove_all(folder);
  if (double ratio = reporter.Ratio("LreadRecords", "Cat"))
    std::printf("_lread of 349-byte records / cat of the same file: %.2fx (aim: within 2x)\n", ratio);
  return 0;
}
