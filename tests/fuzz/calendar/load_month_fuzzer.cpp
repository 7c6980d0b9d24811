// Feeds the month load arbitrary data files. The input's first byte picks the shown month and
// year (years outside those with hiding masks included); the rest follows the signature, so that
// every input reaches the records. A file with a wrong signature only shows a message, which the
// unit tests check.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "veltamo.h"

namespace {

std::string top;  // the folder of this run, removed when the fuzzer exits

bool EnterFolder() {
  char pattern[] = "/tmp/vfXXXXXX";
  if (mkdtemp(pattern) == nullptr) return false;
  top = pattern;
  std::atexit([] { std::filesystem::remove_all(top); });
  std::string root = top + "/root";
  if (mkdir(root.c_str(), 0700) != 0) return false;
  setenv("W16_ROOT", root.c_str(), 1);
  // Bare names are searched along PATH too; an empty one keeps each run to the folders above.
  setenv("PATH", "", 1);
  return chdir(top.c_str()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = EnterFolder();
  if (!ready || size == 0) return 0;
  {
    std::ofstream out("veltamo.cal", std::ios::binary | std::ios::trunc);
    out.write("veltamo", 8);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  shownMonth = static_cast<SHORT>(data[0] % 12 + 1);
  shownYear = static_cast<SHORT>(1988 + data[0] / 12 % 24);
  selectedDay = 0;
  LoadMonthItems(nullptr);
  for (SHORT day = 1; day <= 31; ++day) {
    DayItem item;
    for (SHORT i = 0; GetDayItem(day, i, &item); ++i)
      if (std::strlen(item.text) > 80 || item.recordOffset < 49 || (item.recordOffset - 49) % 349 != 0) abort();
    if (day > MonthLength(shownMonth, shownYear) && DayItemTable.dayCounts[day - 1] != 0) abort();
  }
  if (selectedDay != 0) abort();
  FreeDayItems();
  return 0;
}
