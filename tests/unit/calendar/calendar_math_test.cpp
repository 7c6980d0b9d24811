// The calendar's date rules: the weekday formula against the standard library's calendar, leap
// years, the month grid and the weekday ordinal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "veltamo.h"

namespace {

void ShowMonth(int month, int year) {
  shownMonth = static_cast<SHORT>(month);
  shownYear = static_cast<SHORT>(year);
  BuildMonthGrid();
}

TEST(DayOfWeek, AgreesWithTheStandardCalendarFrom1900To2100) {
  using namespace std::chrono;
  int mismatches = 0;
  for (sys_days d = sys_days{January / 1 / 1900}; d <= sys_days{December / 31 / 2100}; d += days{1}) {
    year_month_day ymd{d};
    SHORT got = DayOfWeek(static_cast<SHORT>(unsigned(ymd.month())), static_cast<SHORT>(unsigned(ymd.day())),
                          static_cast<SHORT>(int(ymd.year())));
    if (got != static_cast<SHORT>(weekday{d}.c_encoding()) && ++mismatches < 5) {
      ADD_FAILURE() << int(ymd.year()) << "-" << unsigned(ymd.month()) << "-" << unsigned(ymd.day())
                    << " gave " << got;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(DayOfWeek, KnownDates) {
  EXPECT_EQ(DayOfWeek(1, 1, 2000), 6);
  EXPECT_EQ(DayOfWeek(3, 1, 1992), 0);
  // Days outside the month are accepted: 0 March is the last of February.
  EXPECT_EQ(DayOfWeek(3, 0, 2000), DayOfWeek(2, 29, 2000));
}

TEST(IsLeapYear, GregorianRuleAndFebruaryLength) {
  struct Case {
    int year;
    int leap;
  } cases[] = {{2000, 1}, {1900, 0}, {2100, 0}, {1996, 1}, {1993, 0}, {1992, 1}, {2400, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsLeapYear(static_cast<SHORT>(c.year)), c.leap) << c.year;
    ShowMonth(2, c.year);
    int last = 0;
    for (auto& row : MonthGrid)
      for (SHORT day : row) last = day > last ? day : last;
    EXPECT_EQ(last, 28 + c.leap) << c.year;
  }
}

// Each case: month, year, the weekday column of the 1st and the month's length; the grid must hold
// exactly 1..length from that column on, and 0 everywhere else.
TEST(BuildMonthGrid, LaysOutEveryDayOnce) {
  struct Case {
    int month, year, firstColumn, length;
  } cases[] = {
      {9, 1990, 6, 30},   // starts on a Saturday: needs all six rows
      {2, 1998, 0, 28},   // starts on a Sunday, four full rows
      {2, 2009, 0, 28},
      {3, 1993, 1, 31},
      {2, 1996, 4, 29},
      {12, 1995, 5, 31},
  };
  for (const Case& c : cases) {
    ShowMonth(c.month, c.year);
    for (int r = 0; r < 6; ++r) {
      for (int col = 0; col < 7; ++col) {
        int expected = r * 7 + col - c.firstColumn + 1;
        if (expected < 1 || expected > c.length) expected = 0;
        EXPECT_EQ(MonthGrid[r][col], expected) << c.month << "/" << c.year << " cell " << r << "," << col;
      }
    }
  }
  ShowMonth(9, 1990);
  EXPECT_EQ(MonthGrid[0][6], 1);
  EXPECT_EQ(MonthGrid[5][0], 30);
  ShowMonth(2, 1998);
  for (int col = 0; col < 7; ++col) EXPECT_EQ(MonthGrid[4][col] + MonthGrid[5][col], 0);
}

TEST(WeekdayOrdinal, IsTheOccurrenceOfTheSelectedDay) {
  ShowMonth(3, 1993);
  for (int day = 1; day <= 31; ++day) {
    selectedDay = static_cast<SHORT>(day);
    EXPECT_EQ(WeekdayOrdinal(DayOfWeek(3, selectedDay, 1993)), (day - 1) / 7 + 1) << day;
  }
  selectedDay = 31;
  EXPECT_EQ(WeekdayOrdinal(DayOfWeek(3, 31, 1993)), 5);
  selectedDay = 0;
  for (SHORT col = 0; col < 7; ++col) EXPECT_EQ(WeekdayOrdinal(col), 0) << col;
  selectedDay = 15;
  EXPECT_EQ(WeekdayOrdinal(7), 0);  // not a column: no row is read
}

// Users address a name as base + index x slot width.
TEST(NameTables, FixedSlots) {
  const char* days = &DayNames[0][0];
  EXPECT_STREQ(days + 3 * 12, "Wednesday");
  EXPECT_STREQ(&ShortDayNames[0][0] + 6 * 4, "Sat");
  EXPECT_STREQ(&DayInitials[0][0] + 4 * 2, "T");
  EXPECT_STREQ(&MonthNames[0][0] + 8 * 11, "September");
  EXPECT_STREQ(&MonthNames[0][0] + 11 * 11, "December");
  EXPECT_EQ(DaysInMonth[1], 28);
  EXPECT_EQ(MonthLength(4, 1993), 30);
  EXPECT_EQ(MonthLength(13, 1993), 0);
}

}  // namespace
