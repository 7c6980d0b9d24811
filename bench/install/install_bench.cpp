// Speed of the installer's file work: loading a 60 KB description and 10,000 lookups, a time of
// its own (the target is a time); and copying a folder of 200 files (50 MB) with CopyEntries
// against `cp -r` of the same folder in the same run. cp is started directly (posix_spawn, no
// shell): its start is a few per cent of a copy this size. It copies each file inside the host
// kernel (copy_file_range), where the engine passes every byte through its copy buffer and also
// writes each file aside, dates it and puts it in place. That much work done with plain host
// calls in this process (the file written under a name beside its place and renamed) is about
// the least the engine can take: a figure of its own shows how far the engine is from it.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "install.h"
#include "ratio_reporter.h"

extern char** environ;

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

// The dotted names are the caller's, made before the clock runs: what is timed is the reader.
void LoadAndLookup(benchmark::State& state) {
  static char names[10000][24];
  for (int i = 0; i < 10000; ++i)
    snprintf(names[i], sizeof names[i], "section%d.key%d", (i * 7) % 112, i % 20);
  char value[128];
  for (auto _ : state) {
    SetupDescription d = InfLoad("C:\\APPSETUP.INF");
    if (!d) abort();
    for (const char* name : names)
      if (!InfLookup(name, value, sizeof value)) abort();
    InfFree(d);
  }
}

WORD CALLBACK GoOn(WORD, WORD, LPSTR) { return 1; }

// Times copy, which makes target anew; target is removed before each, outside the clock.
template <typename Copy>
void TimeCopies(benchmark::State& state, const std::string& target, Copy copy) {
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(target);
    state.ResumeTiming();
    if (!copy()) abort();
  }
}

void CopyDisk(benchmark::State& state) {
  strcpy(DestinationDir, "C:\\DEST");
  TimeCopies(state, HostOf("C:\\DEST"), [] { return CopyEntries("A:\\*.*", "0:", GoOn) == 0; });
}

// Runs cp -r from to and waits for it; false when it did not copy.
bool Cp(std::string from, std::string to) {
  char cp[] = "cp", recursive[] = "-r";
  char* argv[] = {cp, recursive, from.data(), to.data(), nullptr};
  pid_t pid;
  int status = 0;
  return posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) == 0 &&
         waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void CpDisk(benchmark::State& state) {
  std::string target = root + "/cp-copy";
  std::string disk = HostOf("A:\\");
  TimeCopies(state, target, [&] { return Cp(disk, target); });
}

// The engine's work on one file with plain host calls: read through a buffer of the copy
// buffer's size, written beside its place, given the source's time and renamed into place.
bool CopyPlainly(int fromDir, const char* name, int toDir) {
  static char buffer[61440];
  int in = openat(fromDir, name, O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (in < 0 || fstat(in, &st) != 0) return false;
  int out = openat(toDir, "INSTALL.$$$", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) return false;
  // A read of fewer bytes than asked is the end of the file.
  ssize_t got;
  do {
    got = read(in, buffer, sizeof buffer);
    if (got < 0 || write(out, buffer, size_t(got)) != got) return false;
  } while (got == sizeof buffer);
  timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
  bool ok = futimens(out, times) == 0;
  ok = close(out) == 0 && ok;
  close(in);
  return ok && renameat(toDir, "INSTALL.$$$", toDir, name) == 0;
}

void PlainDisk(benchmark::State& state) {
  std::string target = root + "/plain-copy";
  std::string disk = HostOf("A:\\");
  TimeCopies(state, target, [&] {
    DIR* from = opendir(disk.c_str());
    if (!from || mkdir(target.c_str(), 0777) != 0) return false;
    int toDir = open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (toDir < 0) return false;
    bool copied = true;
    while (dirent* entry = readdir(from))
      if (entry->d_type == DT_REG && !CopyPlainly(dirfd(from), entry->d_name, toDir)) copied = false;
    close(toDir);
    closedir(from);
    return copied;
  });
}

}  // namespace

// Real time throughout: the reference spends its time in a child process, which CPU time misses.
BENCHMARK(LoadAndLookup)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CopyDisk)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(CpDisk)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(PlainDisk)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();

static const BenchFigure kFigures[] = {
    {"setup description: load + 10,000 lookups", "LoadAndLookup", nullptr, 3.0},
    {"CopyEntries 200 files / 50 MB / cp -r", "CopyDisk", "CpDisk", 1.4},
    {"CopyEntries 200 files / the same with plain calls", "CopyDisk", "PlainDisk", 1.05},
};

int main(int argc, char** argv) {
  Setup();
  int code = RunBenchmarks(argc, argv, kFigures);
  std::filesystem::remove_all(root);
  return code;
}
