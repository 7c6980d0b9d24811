// Feeds the month load arbitrary data files. The input's first byte picks the shown month and
// year (years outside those with hiding masks included); the rest follows the signature, so that
// every input reaches the records. The file is opened once and refilled for each input, so that
// the run measures the load and not the search for a bare file name. A file with a wrong
// signature only shows a message, which the unit tests check.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scratch_file.h"
#include "veltamo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static w16fuzz::ScratchFile file("veltamo.cal");
  if (size == 0) return 0;
  std::string bytes("veltamo", 8);
  bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
  file.Fill(bytes.data(), bytes.size());
  shownMonth = static_cast<SHORT>(data[0] % 12 + 1);
  shownYear = static_cast<SHORT>(1988 + data[0] / 12 % 24);
  selectedDay = 0;
  BuildMonthGrid();
  FreeDayItems();
  if (!LoadMonthItemsFrom(nullptr, file.Handle())) std::abort();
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
