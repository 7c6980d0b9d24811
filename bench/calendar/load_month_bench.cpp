// How long a month change takes: LoadMonthItems reads the whole of veltamo.cal each time, here
// on a calendar of 1,000 items and on one of 1,000,000. The reference reads the same file once in
// this process through one large buffer (read_floor.h), in the same run, so that the load of the
// machine falls on both alike; the small calendar's time counts on its own, since there the fixed
// costs of a switch show.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "veltamo.h"
#include "ratio_reporter.h"
#include "read_floor.h"

namespace {

constexpr int kSmall = 1000;
constexpr int kLarge = 1000000;

std::string top;  // the folder of this run, removed at the end

std::string FolderOf(int records) { return top + "/" + std::to_string(records); }

// Items spread over the years and months of the calendar, one in a hundred repeating.
bool WriteCalendar(int records) {
  std::string folder = FolderOf(records);
  mkdir(folder.c_str(), 0700);
  std::FILE* out = std::fopen((folder + "/veltamo.cal").c_str(), "wb");
  if (out == nullptr) return false;
  DataFileHeader header;
  NewDataFileHeader(&header);
  std::fwrite(&header, sizeof header, 1, out);
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int i = 0; i < records; ++i) {
    ItemRecord record;
    char text[40];
    std::snprintf(text, sizeof text, "Item number %d of the calendar", i);
    MakeSingleRecord(&record, static_cast<SHORT>(next() % 28 + 1), static_cast<SHORT>(next() % 12 + 1),
                     static_cast<SHORT>(1990 + next() % 20), text, 0);
    if (i % 100 == 0) {
      record.repeating = 1;
      record.year = 0;
      for (BYTE& month : record.months) month = next() % 2;
      record.dayOfMonth = 0;
      record.weekdays[next() % 7] = 1;
      record.weeks[next() % 5] = 1;
      std::memset(record.hiddenDays, ALL_OCCURRENCES, sizeof record.hiddenDays);
    }
    BYTE bytes[ITEM_RECORD_SIZE];
    EncodeItemRecord(&record, bytes);
    std::fwrite(bytes, sizeof bytes, 1, out);
  }
  // On the disk before the runs begin, so that no run shares the machine with its write-back.
  bool written = std::fflush(out) == 0 && fsync(fileno(out)) == 0;
  return std::fclose(out) == 0 && written;
}

bool PrepareFolders() {
  char pattern[] = "/tmp/vbXXXXXX";
  if (mkdtemp(pattern) == nullptr) return false;
  top = pattern;
  std::string root = top + "/root";
  mkdir(root.c_str(), 0700);
  setenv("W16_ROOT", root.c_str(), 1);
  return WriteCalendar(kSmall) && WriteCalendar(kLarge);
}

// The calendar of that many items becomes the program's current directory (and so the host's),
// where it finds veltamo.cal.
bool Enter(benchmark::State& state, int records) {
  char dos[OFS_MAXPATHNAME];
  if (W16DosPathOfHost(FolderOf(records).c_str(), dos, sizeof dos) && DosChangeDir(dos) == 0) return true;
  state.SkipWithError("cannot enter the calendar folder");
  return false;
}

void BM_LoadMonthItems(benchmark::State& state, int records) {
  if (!Enter(state, records)) return;
  shownMonth = 3;
  shownYear = 1993;
  int entries = 0;
  for (auto _ : state) {
    LoadMonthItems(nullptr);
    entries = 0;
    for (SHORT count : DayItemTable.dayCounts) entries += count;
  }
  state.counters["entries"] = entries;
  FreeDayItems();
}
BENCHMARK_CAPTURE(BM_LoadMonthItems, 1000, kSmall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadMonthItems, 1000000, kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadFile(benchmark::State& state, int records) {
  if (!Enter(state, records)) return;
  for (auto _ : state) {
    if (ReadWholeFile("veltamo.cal") <= 0) state.SkipWithError("cannot read veltamo.cal");
  }
}
BENCHMARK_CAPTURE(BM_ReadFile, 1000000, kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

static const BenchFigure kFigures[] = {
    {"month switch at 1,000,000 records / reading the file", "BM_LoadMonthItems/1000000",
     "BM_ReadFile/1000000", 1.3},
    {"month switch at 1,000 records, ms", "BM_LoadMonthItems/1000", nullptr, 0.8},
};

int main(int argc, char** argv) {
  if (!PrepareFolders()) {
    std::fprintf(stderr, "cannot prepare the calendar folders under /tmp\n");
    return 1;
  }
  int code = RunBenchmarks(argc, argv, kFigures);
  std::filesystem::remove_all(top);
  return code;
}
