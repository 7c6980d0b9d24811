// The years the calendar shows: from 1990 to a horizon fifteen years past today, never before the
// original's 2009, or to the year that veltamo.ini's LastYear pins. The calendar and veltamo-ical
// both take the range from here; the Go To Year menu offers its years in columns of twenty.
#include "veltamo.h"

SHORT CalendarLastYear(SHORT todayYear) {
  int last = todayYear + HORIZON_YEARS;
  int pinned = static_cast<int>(GetPrivateProfileInt("Options", "LastYear", 0, "veltamo.ini"));
  if (pinned > 0) last = pinned;
  if (last < ORIGINAL_LAST_YEAR) last = ORIGINAL_LAST_YEAR;
  if (last > LATEST_CALENDAR_YEAR) last = LATEST_CALENDAR_YEAR;
  return static_cast<SHORT>(last);
}

void AddLaterYears(HMENU yearMenu) {
  for (int year = ORIGINAL_LAST_YEAR + 1; year <= lastYear; ++year) {
    char text[8];
    wsprintf(text, "%d", year);
    UINT flags = (year - FIRST_CALENDAR_YEAR) % YEARS_PER_COLUMN == 0 ? MF_MENUBARBREAK : 0;
    AppendMenu(yearMenu, MF_STRING | flags, static_cast<UINT>(year), text);
  }
}
