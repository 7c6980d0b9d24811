// veltamo-ical's export as two common desktop calendars read it: khal (a vdir, the sync's
// folder) and calcurse (one file imported), each listing the days it shows, compared with what
// the calendar's own month loading shows.
#include "ical_fixture.h"

namespace {

using namespace icaltest;

// The two years every listing below is cut to. 1996 is a leap year and 1995 is not, so the pair
// covers February with 29 days and with 28.
constexpr int kFirst = 1995, kLast = 1996;

// Items of every rule the export writes in its own form.
std::vector<Record> RuleKinds() {
  // Builds an item whose dates come from weekdays and weeks of the month: it passes 0 as the day,
  // where the items by date below pass 31 or 15. Weekdays count from Sunday as 0, so {1, 3} is
  // Monday and Wednesday.
  auto weekdays = [](std::initializer_list<int> days, std::initializer_list<int> weeks, const std::string& text) {
    Record r = Repeating(0, text);
    for (int w : days) r.weekday(w);
    for (int k : weeks) r.week(k);
    return r;
  };
  Record march = weekdays({0, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}, "Every day of March");
  // The mask 31 ^ 4 is 27: all five low bits set except bit 2. The other two hidden() calls clear
  // bit 1 (29) and bit 4 (15) in the same way.
  march.month(3).hidden(1996, 3, 31 ^ 4);
  Record tuesdays = weekdays({2, 4}, {1, 2, 3, 4, 5}, "Tuesdays and Thursdays");
  tuesdays.month(5).month(6).hidden(1995, 5, 31 ^ 2);
  Record firstThird = weekdays({1, 3}, {1, 3}, "1st and 3rd Mon and Wed");
  firstThird.allMonths();
  // Not every month has a fifth Friday: March 1995 has one, the 31st, while April 1995 ends its
  // Fridays with the 28th. The programs must agree on the months without one too.
  Record fifthFriday = weekdays({5}, {5}, "5th Friday");
  fifthFriday.allMonths();
  Record on31 = Repeating(31, "Rent on the 31st");
  on31.allMonths().hidden(1995, 4, 31 ^ 16);
  Record on15 = Repeating(15, "Pay day");
  on15.month(1).month(7);
  return {Single(15, 3, 1995, "Dentist"), Single(29, 2, 1996, "Leap day"), march, tuesdays, firstThird,
          fifthFriday, on31, on15};
}

// The 29th and 30th clamped to the month's end need BYSETPOS, which calcurse ignores.
std::vector<Record> ClampedDays() {
  // February has no 30th in either year, so the clamped day is the 28th in 1995 and the 29th in
  // 1996, while August has a real 30th to compare with.
  Record on30 = Repeating(30, "Feb 30th");
  on30.month(2).month(8);
  Record on29 = Repeating(29, "on 29");
  on29.month(2).month(6);
  return {on30, on29};
}

class IcalClientsTest : public IcalTest {
 protected:
  // "YYYY-MM-DD<TAB>text" lines of the years, sorted.
  static std::vector<std::string> InYears(std::vector<std::string> lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
      int year = std::atoi(line.substr(0, 4).c_str());
      // Requires a tab right after the ten characters of the date and at least one character of
      // text. Headings and empty lines drop out here, as do days a program lists beyond the range
      // asked for.
      if (line.size() > 11 && line[10] == '\t' && year >= kFirst && year <= kLast) kept.push_back(line);
    }
    std::sort(kept.begin(), kept.end());
    return kept;
  }
};

TEST_F(IcalClientsTest, KhalShowsTheExportedVdirAsTheCalendarDoes) {
  std::string khal = e2e::FindProgram("khal");
  if (khal.empty()) GTEST_SKIP() << "khal is not installed";
  std::vector<Record> items = RuleKinds();
  // Only khal gets the clamped days; the calcurse test uses RuleKinds() alone.
  for (const Record& r : ClampedDays()) items.push_back(r);
  WriteHostFile(Path("veltamo.cal"), FileOf(items));
  e2e::ToolResult out = Tool({"export", "--vdir", Path("vdir"), "veltamo.cal"});
  ASSERT_EQ(out.status, 0) << out.errors;
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // khal reads it.
  std::ofstream(Path("khal.conf")) << "[calendars]\n[[veltamo]]\npath = " << Path("vdir") << "\n"
                                   << "[locale]\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                                   << "timeformat = %H:%M\ndatetimeformat = %Y-%m-%d %H:%M\n"
                                   << "longdatetimeformat = %Y-%m-%d %H:%M\n"
                                   << "local_timezone = Europe/Berlin\ndefault_timezone = Europe/Berlin\n";
  // The format gives khal's lines the shape CalendarDays() builds, so both lists compare as plain
  // strings. XDG_DATA_HOME keeps khal's own data in the test's folder, away from the user's.
  e2e::ToolResult list = e2e::RunTool({khal, "-c", Path("khal.conf"), "list", "--format", "{start-date}\t{title}",
                                       "--day-format", "", std::to_string(kFirst) + "-01-01",
                                       std::to_string(kLast + 1) + "-01-01"},
                                      {"XDG_DATA_HOME=" + Path("khal-data")});
  ASSERT_EQ(list.status, 0) << list.errors;
  std::vector<std::string> calendar = CalendarDays("veltamo.cal", kFirst, kLast);
  // Two empty lists would compare equal, so the reference must first prove that the calendar
  // loaded its items.
  ASSERT_GT(calendar.size(), 200u);
  EXPECT_EQ(InYears(Lines(list.output)), calendar);
}

TEST_F(IcalClientsTest, CalcurseShowsTheExportedFileAsTheCalendarDoes) {
  std::string calcurse = e2e::FindProgram("calcurse");
  if (calcurse.empty()) GTEST_SKIP() << "calcurse is not installed";
  WriteHostFile(Path("veltamo.cal"), FileOf(RuleKinds()));
  e2e::ToolResult out = Tool({"export", "veltamo.cal", "-o", "all.ics"});
  ASSERT_EQ(out.status, 0) << out.errors;
  std::string dir = Path("calcurse");
  e2e::ToolResult in = e2e::RunTool({calcurse, "-D", dir, "-i", Path("all.ics")}, {"HOME=" + Path("")});
  ASSERT_EQ(in.status, 0) << in.output << in.errors;
  EXPECT_NE(in.output.find("0 skipped"), std::string::npos) << in.output;
  // The range is given as month/day/year, but the output dates are asked for as year-month-day,
  // which the loop below relies on to recognise a day's heading.
  e2e::ToolResult list = e2e::RunTool({calcurse, "-D", dir, "-Q", "--filter-type", "cal", "--from",
                                       "01/01/" + std::to_string(kFirst), "--to", "12/31/" + std::to_string(kLast),
                                       "--output-datefmt", "%Y-%m-%d", "--format-event", "%m\n",
                                       "--format-recur-event", "%m\n"},
                                      {"HOME=" + Path("")});
  ASSERT_EQ(list.status, 0) << list.errors;
  // A line "YYYY-MM-DD:" starts each day; its items follow, one a line.
  std::vector<std::string> days;
  std::string date;
  for (const std::string& line : Lines(list.output)) {
    // For example "1995-03-15:" sets the date, and the line "Dentist" after it becomes
    // "1995-03-15<TAB>Dentist". Lines before the first heading have no date and are dropped.
    if (line.size() == 11 && line[10] == ':') date = line.substr(0, 10);
    else if (!line.empty() && !date.empty()) days.push_back(date + "\t" + line);
  }
  std::vector<std::string> calendar = CalendarDays("veltamo.cal", kFirst, kLast);
  ASSERT_GT(calendar.size(), 200u);
  EXPECT_EQ(InYears(days), calendar);
}

}  // namespace
