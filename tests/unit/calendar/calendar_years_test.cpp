// The calendar's years: the horizon moves with today's year, never before the original's 2009,
// and veltamo.ini's LastYear pins it.
#include "store_fixture.h"

namespace {

using CalendarYearsTest = storetest::CalendarFolder;

TEST_F(CalendarYearsTest, TheHorizonFollowsTodayUnlessTheSettingsPinIt) {
  struct Case {
    const char* lastYear;  // nullptr: no key
    int today, want;
  } cases[] = {
      {nullptr, 1993, 2009}, {nullptr, 1994, 2009}, {nullptr, 1995, 2010}, {nullptr, 1980, 2009},
      {nullptr, 2027, 2042}, {nullptr, 9999, LATEST_CALENDAR_YEAR},
      {"2009", 2027, 2009},  {"2050", 1993, 2050},  {"1995", 2027, 2009}, {"99999", 2027, LATEST_CALENDAR_YEAR},
      {"soon", 2027, 2042},  {"", 2027, 2042},      {"0", 2027, 2042},
  };
  for (const Case& c : cases) {
    WritePrivateProfileString("Options", "LastYear", c.lastYear, "veltamo.ini");
    EXPECT_EQ(CalendarLastYear(static_cast<SHORT>(c.today)), c.want)
        << (c.lastYear ? c.lastYear : "(none)") << " on " << c.today;
  }
}

}  // namespace
