// How long a month change takes on a calendar of 100,000 items: LoadMonthItems reads the whole
// file each time. The reference is `cat` of the same file, run in the same process run, so the
// printed ratio does not depend on how busy the machine is.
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
BENCHMARK(BM_LoadMonthItems)->Unit(benchmark::kMillisecond);

void BM_Cat(benchmark::State& state) {
  for (auto _ : state) {
    if (std::system("cat veltamo.cal > /dev/null") != 0) state.SkipWithError("cat failed");
  }
}
BENCHMARK(BM_Cat)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!EnterFolder()) {
    std::fprintf(stderr, "cannot prepare a calendar folder under /tmp\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (double ratio = reporter.Ratio("BM_LoadMonthItems", "BM_Cat"))
    std::printf("LoadMonthItems over %d records / cat of the same file: %.2f (aim: 3 or less)\n", kRecords, ratio);
  std::filesystem::remove_all(folder);
  return 0;
}
