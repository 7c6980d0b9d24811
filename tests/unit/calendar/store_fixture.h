// Shared by the store's tests: a fresh calendar folder (the current directory) and layer root per
// test, data files written and read back byte by byte, and records built field by field at the
// offsets of the file format, independently of the program's own encoder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "veltamo.h"

namespace storetest {

using Bytes = std::vector<unsigned char>;

// The header a new file gets: "veltamo", "single", zeros.
inline Bytes Header() {
  Bytes h(49, 0);
  std::memcpy(h.data(), "veltamo", 8);
  std::memcpy(h.data() + 8, "single", 7);
  return h;
}

struct Record {
  Bytes b = Bytes(349, 0);
  Record& text(const std::string& t) {
    std::fill(b.begin() + 28, b.begin() + 109, 0);
    std::memcpy(b.data() + 28, t.data(), std::min<size_t>(t.size(), 81));
    return *this;
  }
  Record& month(int m, unsigned char flag = 1) { b[13 + m - 1] = flag; return *this; }
  Record& allMonths() { for (int m = 1; m <= 12; ++m) month(m); return *this; }
  Record& weekday(int w, unsigned char flag = 1) { b[1 + w] = flag; return *this; }
  Record& week(int k, unsigned char flag = 1) { b[8 + k - 1] = flag; return *this; }
  Record& hidden(int year, int month, unsigned char mask) { b[109 + (year - 1990) * 12 + month - 1] = mask; return *this; }
  Record& allHidden(unsigned char mask) { std::fill(b.begin() + 109, b.end(), mask); return *this; }
};

// A single item as the dialog saves it.
inline Record Single(int day, int month, int year, const std::string& text) {
  Record r;
  r.month(month).text(text);
  r.b[25] = static_cast<unsigned char>(day);
  r.b[26] = static_cast<unsigned char>(year & 0xFF);
  r.b[27] = static_cast<unsigned char>(year >> 8);
  return r;
}

// A repeating item, day-of-month rule on day (0: the weekday rule), every occurrence shown.
inline Record Repeating(int day, const std::string& text) {
  Record r;
  r.b[0] = 1;
  r.b[25] = static_cast<unsigned char>(day);
  r.text(text).allHidden(31);
  return r;
}

inline long RecordOffset(int i) { return 49 + 349L * i; }

inline Bytes FileOf(const std::vector<Record>& records, Bytes header = Header()) {
  for (const Record& r : records) header.insert(header.end(), r.b.begin(), r.b.end());
  return header;
}

inline void WriteHostFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadHostFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry of the table, day by day in list order.
struct Entry {
  int day;
  std::string text;
  long offset;
  bool operator==(const Entry&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "{" << e.day << ", \"" << e.text << "\", " << e.offset << "}";
}

inline std::vector<Entry> TableEntries() {
  std::vector<Entry> entries;
  for (SHORT day = 1; day <= 31; ++day) {
    DayItem item;
    for (SHORT i = 0; GetDayItem(day, i, &item); ++i) entries.push_back({day, item.text, item.recordOffset});
    EXPECT_EQ(DayItemTable.dayCounts[day - 1] == 0, DayItemTable.dayLists[day - 1] == 0) << "day " << day;
    if (DayItemTable.dayLists[day - 1]) {  // never left locked
      EXPECT_EQ(GlobalFlags(DayItemTable.dayLists[day - 1]) & 0xFF, 0u) << "day " << day;
    }
  }
  return entries;
}

// Each test runs in its own process: a folder of its own is the current directory, where
// veltamo.cal lives, and the layer's root lies beside it.
class CalendarFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vsXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    top_ = pattern;
    std::filesystem::create_directories(top_ / "root");
    std::filesystem::create_directories(top_ / "cal");
    setenv("W16_ROOT", (top_ / "root").c_str(), 1);
    ASSERT_EQ(chdir((top_ / "cal").c_str()), 0);
  }
  void TearDown() override {
    FreeDayItems();
    std::error_code ignored;
    std::filesystem::permissions(top_ / "cal", std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(top_, ignored);
  }
  void Show(int month, int year) {
    shownMonth = static_cast<SHORT>(month);
    shownYear = static_cast<SHORT>(year);
  }
  std::filesystem::path top_;
};

}  // namespace storetest
