// Shared by veltamo-ical's tests: a folder of its own per test (the current directory, where
// veltamo.cal lives), the tool and the independent expander run as a user runs them, and what the
// calendar's own month loading lists, day by day, as the reference for both.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "x_session.h"

namespace icaltest {

using namespace storetest;

// Debian's python with python3-icalendar and python3-recurring-ical-events, or "" without them.
inline std::string Expander() {
  for (std::string python : {std::string("/usr/bin/python3"), e2e::FindProgram("python3")}) {
    if (python.empty() || access(python.c_str(), X_OK) != 0) continue;
    if (e2e::RunTool({python, "-c", "import icalendar, recurring_ical_events"}).status == 0) return python;
  }
  return "";
}

inline std::string Sample(const std::string& name) { return std::string(ICAL_TEST_DIR) + "/samples/" + name; }

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

class IcalTest : public CalendarFolder {
 protected:
  void SetUp() override {
    CalendarFolder::SetUp();
    // Timed events in other zones are shown at this machine's time: one zone for every run.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // The calendar's years follow the date: those of the original unless a test moves it.
    setenv("W16_DATE", "1993-03-15", 1);
  }
  std::string Path(const std::string& name) { return (top_ / "cal" / name).string(); }

  e2e::ToolResult Tool(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), VELTAMO_ICAL);
    return e2e::RunTool(args, env);
  }

  // What the calendar lists for each day of the years, "YYYY-MM-DD<TAB>text", sorted; the file
  // is read by the calendar's own month loading.
  std::vector<std::string> CalendarDays(const std::string& file, int first, int last) {
    LPCSTR kept = DataFileName;
    DataFileName = file.c_str();
    std::vector<std::string> days;
    for (int year = first; year <= last; ++year)
      for (int month = 1; month <= 12; ++month) {
        Show(month, year);
        LoadMonthItems(nullptr);
        char date[16];
        for (const Entry& e : TableEntries()) {
          std::snprintf(date, sizeof date, "%04d-%02d-%02d\t", year, month, e.day);
          char text[ITEM_TEXT_SIZE * 3 + 1];
          W16AnsiToUtf8(e.text.c_str(), text, sizeof text);
          days.push_back(date + std::string(text));
        }
      }
    DataFileName = kept;
    std::sort(days.begin(), days.end());
    return days;
  }

  // The same days, from an iCalendar file expanded by the independent implementation.
  std::vector<std::string> ExpandedDays(const std::string& ics, int first, int last) {
    e2e::ToolResult r = e2e::RunTool({expander_, std::string(ICAL_TEST_DIR) + "/expand_ics.py", ics,
                                      std::to_string(first), std::to_string(last)});
    EXPECT_EQ(r.status, 0) << r.errors;
    return Lines(r.output);
  }

  std::string expander_ = Expander();
};

}  // namespace icaltest
