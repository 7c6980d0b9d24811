// Feeds the conversion of an older month file arbitrary bytes as that file, into a veltamo.cal
// that already holds records, with one write of the conversion failing or cut short when the
// input asks. The conversion is all or nothing: veltamo.cal ends as it was with the records of
// the older file's items behind, in their order (each read back from the file as its day, month,
// year and text), or, after a failed write, exactly as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scratch_file.h"
#include "veltamo.h"

namespace {

struct Item {
  int day;
  std::string text;
};

// The older file's items as its format defines them: groups of two digits (the day less one),
// one digit (the count) and that many zero-ended texts; a group or a text cut short by the end
// of the file ends it; days no month has are dropped.
std::vector<Item> ItemsOf(const std::string& older) {
  std::vector<Item> items;
  size_t i = 0;
  while (older.size() - i >= 3) {
    int day = std::atoi(older.substr(i, 2).c_str()) + 1, count = std::atoi(older.substr(i + 2, 1).c_str());
    i += 3;
    for (int k = 0; k < count; ++k) {
      size_t end = older.find('\0', i);
      if (end == std::string::npos) return items;
      if (day >= 1 && day <= 31) items.push_back({day, older.substr(i, std::min<size_t>(end - i, 80))});
      i = end + 1;
    }
  }
  return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static w16fuzz::ScratchFile older("Nov1992.dat"), calendar("veltamo.cal");
  if (size < 2) return 0;
  shownMonth = static_cast<SHORT>(data[0] % 12 + 1);
  shownYear = static_cast<SHORT>(1990 + data[0] / 12 % 20);
  // Some records before, so that the appended ones must go behind them.
  std::string before = std::string("veltamo\0single", 14) + std::string(35, '\0');
  for (int i = 0; i < data[1] % 3; ++i) before += std::string(349, static_cast<char>('a' + i));
  calendar.Fill(before.data(), before.size());
  std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  older.Fill(bytes.data(), bytes.size());
  std::vector<Item> items = ItemsOf(bytes);

  // 0: no failure; else write n of the conversion fails (odd) or is cut short (even).
  int failing = data[1] / 3 % 8, n = failing % 2 ? (failing + 1) / 2 : failing / 2;
  if (failing % 2) w16test::FailWrite(n);
  else if (failing) w16test::ShortWrite(n);
  int written = AppendOlderItems(older.Handle(), calendar.Handle());
  w16test::FailWrite(0);
  w16test::ShortWrite(0);

  std::string after = calendar.Contents();
  bool fails = n >= 1 && static_cast<size_t>(n) <= items.size();
  if ((written < 0) != fails) std::abort();
  if (fails) {
    if (after != before) std::abort();
    return 0;
  }
  if (static_cast<size_t>(written) != items.size() || after.size() != before.size() + 349 * items.size() ||
      after.compare(0, before.size(), before) != 0)
    std::abort();
  for (size_t k = 0; k < items.size(); ++k) {
    ItemRecord record;
    DecodeItemRecord(reinterpret_cast<const BYTE*>(after.data() + before.size() + 349 * k), &record);
    if (record.repeating != 0 || record.dayOfMonth != items[k].day || record.year != static_cast<WORD>(shownYear) ||
        record.months[shownMonth - 1] != 1 || items[k].text != record.text)
      std::abort();
    for (int m = 0; m < 12; ++m)
      if (m != shownMonth - 1 && record.months[m] != 0) std::abort();
  }
  return 0;
}
