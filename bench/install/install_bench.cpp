// Speed of the installer's file work, each measured against a reference tool in the same run:
// loading a 60 KB description and 10,000 lookups against `cat` of the file, and copying a folder
// of 200 files (50 MB) with CopyEntries against `cp -r`. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "install.h"
#include "ratio_reporter.h"

namespace {

std::string root;
char descriptionHost[1024];

std::string HostOf(const char* dosPath) {
  char host[1024];
  if (!W16HostPath(dosPath, host, sizeof host)) abort();
  return host;
}

// About 60 KB: 112 sections of 20 key lines, found by the lookups from first to last.
void MakeDescription() {
  std::ofstream out(descriptionHost, std::ios::binary);
  out << "; a large description\r\n";
  for (int s = 0; s < 112; ++s) {
    out << "[section" << s << "]\r\n";
    for (int k = 0; k < 20; ++k)
      out << "key" << k << " = \"value " << s << "." << k << "\" ; c\r\n";
  }
}

void MakeDisk() {
  std::filesystem::create_directories(HostOf("A:\\"));
  std::string block(250 * 1024, 'x');
  for (int i = 0; i < 200; ++i) {
    char name[32];
    snprintf(name, sizeof name, "A:\\FILE%03d.DAT", i);
    block[0] = char(i);
    std::ofstream(HostOf(name), std::ios::binary) << block;
  }
}

void Setup() {
  char pattern[] = "/tmp/w16-install-bench-XXXXXX";
  if (!mkdtemp(pattern)) abort();
  root = pattern;
  setenv("W16_ROOT", (root + "/root").c_str(), 1);
  std::filesystem::create_directories(root + "/disk");
  setenv("W16_DRIVE_A", (root + "/disk").c_str(), 1);
  if (!W16HostPath("C:\\APPSETUP.INF", descriptionHost, sizeof descriptionHost)) abort();
  MakeDescription();
  MakeDisk();
}

void LoadAndLookup(benchmark::State& state) {
  char value[128], name[64];
  for (auto _ : state) {
    SetupDescription d = InfLoad("C:\\APPSETUP.INF");
    if (!d) abort();
    for (int i = 0; i < 10000; ++i) {
      snprintf(name, sizeof name, "section%d.key%d", (i * 7) % 112, i % 20);
      if (!InfLookup(name, value, sizeof value)) abort();
    }
    InfFree(d);
  }
}

void CatDescription(benchmark::State& state) {
  std::string command = "cat '" + std::string(descriptionHost) + "' > /dev/null";
  for (auto _ : state)
    if (system(command.c_str()) != 0) abort();
}

WORD CALLBACK GoOn(WORD, WORD, LPSTR) { return 1; }

void CopyDisk(benchmark::State& state) {
  strcpy(DestinationDir, "C:\\DEST");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(HostOf("C:\\DEST"));
    state.ResumeTiming();
    if (CopyEntries("A:\\*.*", "0:", GoOn) != 0) abort();
  }
}

void CpDisk(benchmark::State& state) {
  std::string target = root + "/cp-copy";
  std::string command = "cp -r '" + HostOf("A:\\") + "' '" + target + "'";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(target);
    state.ResumeTiming();
    if (system(command.c_str()) != 0) abort();
  }
}

}  // namespace

// Real time throughout: the references spend theirs in a child process, which CPU time misses.
BENCHMARK(LoadAndLookup)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CatDescription)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CopyDisk)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(CpDisk)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

int main(int argc, char** argv) {
  Setup();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (double ratio = reporter.Ratio("LoadAndLookup", "CatDescription"))
    printf("load and 10,000 lookups / cat: %.2fx\n", ratio);
  if (double ratio = reporter.Ratio("CopyDisk", "CpDisk")) printf("CopyEntries / cp -r: %.2fx\n", ratio);
  std::filesystem::remove_all(root);
  return 0;
}
