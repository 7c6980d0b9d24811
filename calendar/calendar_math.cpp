// Date rules of the calendar: the weekday formula, leap years, month lengths, the month grid of
// the shown month and the name tables, all in the 16-bit arithmetic the rest of the program uses.
#include "veltamo.h"

// Zero marks a cell without a day. BuildMonthGrid must run again whenever shownMonth or shownYear
// changes, or WeekdayOrdinal counts the old month's days.
SHORT MonthGrid[6][7];

const SHORT DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

const char DayNames[7][12] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                              "Thursday", "Friday", "Saturday"};
const char ShortDayNames[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char DayInitials[7][2] = {"S", "M", "T", "W", "T", "F", "S"};
const char MonthNames[12][11] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

SHORT DayOfWeek(SHORT month, SHORT day, SHORT year) {
  SHORT m = month;
  SHORT y = year;
  // January and February count as months 13 and 14 of the year before, so a leap day ends its
  // year. For 1 January 1993, n is 2512 and the remainder 6 gives 5, Friday.
  if (month <= 2) {
    m = static_cast<SHORT>(month + 12);
    y = static_cast<SHORT>(year - 1);
  }
  SHORT n = static_cast<SHORT>(day + 2 * m + (6 * (m + 1)) / 10 + y + y / 4 - y / 100 + y / 400 + 2);
  while (n < 0) n = static_cast<SHORT>(n + 7);
  SHORT r = static_cast<SHORT>(n % 7);
  return r == 0 ? 6 : static_cast<SHORT>(r - 1);
}

SHORT IsLeapYear(SHORT year) {
  return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0;
}

SHORT MonthLength(SHORT month, SHORT year) {
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return DaysInMonth[month - 1];
}

void BuildMonthGrid() {
  SHORT length = MonthLength(shownMonth, shownYear);
  SHORT first = DayOfWeek(shownMonth, 1, shownYear);
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 7; ++c) {
      // With first at 5 and 31 days, row 0 column 5 gets 1 and row 5 column 0 gets 31, hence the
      // sixth row.
      int day = r * 7 + c - first + 1;
      MonthGrid[r][c] = static_cast<SHORT>(day >= 1 && day <= length ? day : 0);
    }
  }
}

// Depends on selectedDay, which counts itself: in a column holding 1, 8, 15, 22 and 29, a selected
// 15 gives 3.
SHORT WeekdayOrdinal(SHORT column) {
  if (column < 0 || column > 6) return 0;
  SHORT count = 0;
  for (int r = 0; r < 6; ++r) {
    if (MonthGrid[r][column] > 0 && MonthGrid[r][column] <= selectedDay) ++count;
  }
  return count;
}
