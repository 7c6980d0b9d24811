// Conversion between host time and the packed DOS date and time of directory entries.
#include "dos_time.h"

namespace w16::kernel {

void ToDosDateTime(time_t t, WORD* date, WORD* time) {
  tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900, so 80 is 1980, the earliest year a stamp can hold.
  if (local.tm_year < 80) {
    *date = (1 << 5) | 1;
    *time = 0;
    return;
  }
  int year = local.tm_year - 80;
  // The year has seven bits: a later date keeps its month and day but shows 2107.
  if (year > 127) year = 127;
  *date = static_cast<WORD>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  *time = static_cast<WORD>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

bool FromDosDateTime(WORD date, WORD time, time_t* t) {
  tm local{};
  local.tm_year = 80 + (date >> 9);
  local.tm_mon = ((date >> 5) & 15) - 1;
  local.tm_mday = date & 31;
  local.tm_hour = time >> 11;
  local.tm_min = (time >> 5) & 63;
  local.tm_sec = (time & 31) * 2;
  // Lets mktime work out whether summer time applied then.
  local.tm_isdst = -1;
  // Two-second units of 30 or 31 would mean 60 or 62 seconds, so they are refused.
  if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday == 0 || local.tm_hour > 23 ||
      local.tm_min > 59 || local.tm_sec > 59) {
    return false;
  }
  *t = mktime(&local);
  return *t != static_cast<time_t>(-1);
}

}  // namespace w16::kernel
