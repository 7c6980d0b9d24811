// Where the calendar shows a record: the month loading's own placement, run on the one record
// for the month in question, so that the export follows the calendar's rules rather than a second
// reading of them. Also the dates and the arithmetic of days the tool needs.
#include <algorithm>
#include <cstdio>

#include "ical.h"

namespace ical {

Date NextDay(Date date) {
  if (++date.day > MonthLength(static_cast<SHORT>(date.month), static_cast<SHORT>(date.year))) {
    date.day = 1;
    if (++date.month > 12) {
      date.month = 1;
      ++date.year;
    }
  }
  return date;
}

int Weekday(Date date) {
  return DayOfWeek(static_cast<SHORT>(date.month), static_cast<SHORT>(date.day), static_cast<SHORT>(date.year));
}

std::string DateText(Date date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Read at the first use, once the tool has entered the calendar's folder: the layer takes its
// current directory from the first call that reaches it.
int LastYear() {
  static const int last = [] {
    W16DATE today;
    W16GetDate(&today);
    return lastYear = CalendarLastYear(static_cast<SHORT>(today.year));
  }();
  return last;
}

std::string YearsText() { return std::to_string(kFirstYear) + "-" + std::to_string(LastYear()); }

long long DayNumber(Date date) {
  // Days of the proleptic Gregorian calendar, counted in years that start in March.
  long long y = date.year - (date.month <= 2 ? 1 : 0);
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yearOfEra = y - era * 400;
  long long dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
}

Date DateOfDay(long long number) {
  long long era = (number >= 0 ? number : number - 146096) / 146097;
  long long dayOfEra = number - era * 146097;
  long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long long mp = (5 * dayOfYear + 2) / 153;
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), month, static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1)};
}

std::vector<int> DaysShown(const ItemRecord& record, int year, int month) {
  shownYear = static_cast<SHORT>(year);
  shownMonth = static_cast<SHORT>(month);
  BuildMonthGrid();
  FreeDayItems();
  // As the month loading sorts each record it reads.
  if (record.repeating == 0)
    PlaceSingleItem(nullptr, &record, DATA_HEADER_SIZE);
  else
    PlaceRepeatingItem(nullptr, &record, DATA_HEADER_SIZE);
  std::vector<int> days;
  for (int d = 1; d <= 31; ++d)
    if (DayItemTable.dayCounts[d - 1] > 0) days.push_back(d);
  FreeDayItems();
  return days;
}

std::vector<Date> HiddenDates(const ItemRecord& record) {
  std::vector<Date> dates;
  if (record.repeating == 0) return dates;  // single items' masks are never read
  for (int year = kFirstYear; year <= LATEST_CALENDAR_YEAR; ++year) {
    for (int month = 1; month <= 12; ++month) {
      if (record.months[month - 1] == 0) continue;
      int index = HiddenDaysIndex(static_cast<SHORT>(year), static_cast<SHORT>(month));
      int later = LaterHiddenIndex(static_cast<SHORT>(year), static_cast<SHORT>(month));
      if (index >= 0 ? (record.hiddenDays[index] & ALL_OCCURRENCES) == ALL_OCCURRENCES : record.laterHidden[later] == 0)
        continue;
      ItemRecord whole = record;
      if (index >= 0) whole.hiddenDays[index] = ALL_OCCURRENCES;
      else whole.laterHidden[later] = 0;
      std::vector<int> shown = DaysShown(record, year, month);
      for (int day : DaysShown(whole, year, month))
        if (std::find(shown.begin(), shown.end(), day) == shown.end()) dates.push_back({year, month, day});
    }
  }
  return dates;
}

void HideOn(ItemRecord* record, Date date) {
  SHORT kept = selectedDay;
  shownYear = static_cast<SHORT>(date.year);
  shownMonth = static_cast<SHORT>(date.month);
  selectedDay = static_cast<SHORT>(date.day);
  BuildMonthGrid();  // the occurrence of the day is counted in the month's grid
  HideOccurrenceOfSelectedDay(record);
  selectedDay = kept;
}

}  // namespace ical
