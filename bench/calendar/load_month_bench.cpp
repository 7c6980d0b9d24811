// How long a month change takes on a calendar of 100,000 items: LoadMonthItems reads the whole
// file each time. The reference is reading the same file once in this process through one large
// buffer (read_floor.h), in the same run, so that the load of the machine falls on both alike.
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

constexpr int kRecords = 100000;

// Items spread over the years and months of the calendar, one in a hundred repeating.
void WriteCalendar() {
  std::FILE* out = std::fopen("veltamo.cal", "wb");
  DataFileHeader header;
  NewDataFileHeader(&header);
  std::fwrite(&header, sizeof header, 1, out);
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int i = 0; i < kRecords; ++i) {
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
  std::fclose(out);
}

std::string folder;  // the calendar folder of this run, removed at the end

bool EnterFolder() {
  char pattern[] = "/tmp/vbXXXXXX";
  if (mkdtemp(pattern) == nullptr) return false;
  folder = pattern;
  std::string root = std::string(pattern) + "/root";
  mkdir(root.c_str(), 0700);
  setenv("W16_ROOT", root.c_str(), 1);
  if (chdir(pattern) != 0) return false;
  WriteCalendar();
  return true;
}

void BM_LoadMonthItems(benchmark::State& state) {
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
BENCHMARK(BM_LoadMonthItems)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadFile(benchmark::State& state) {
  for (auto _ : state) {
    if (ReadWholeFile("veltamo.cal") <= 0) state.SkipWithError("cannot read veltamo.cal");
  }
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

static const BenchFigure kFigures[] = {
    {"month switch at 100,000 records / reading the file", "BM_LoadMonthItems", "BM_ReadFile", 1.3},
};

int main(int argc, char** argv) {
  if (!EnterFolder()) {
    std::fprintf(stderr, "cannot prepare a calendar folder under /tmp\n");
    return 1;
  }
  int code = RunBenchmarks(argc, argv, kFigures);
  std::filesystem::remove_all(folder);
  return code;
}
