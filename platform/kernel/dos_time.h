// DOS date and time stamps: date = (year - 1980) << 9 | month << 5 | day,
// time = hour << 11 | minute << 5 | second / 2, in local time.
#pragma once
#include <ctime>

#include <w16/types.h>

namespace w16::kernel {

void ToDosDateTime(time_t t, WORD* date, WORD* time);  // before 1980: 1 January 1980
bool FromDosDateTime(WORD date, WORD time, time_t* t);  // false for an impossible stamp

}  // namespace w16::kernel
