// Recurrence rules that have a Veltamo form: the rule of a repeating item shows an item in its
// months of every year, on a day of the month (clamped to the month's end) or on chosen weekdays
// in chosen weeks (1st to 5th). A rule maps only when the records show exactly its days.
#include <algorithm>
#include <cstring>
#include <map>

#include "ical.h"

namespace ical {
namespace {

std::vector<int> Values(const short* list, int size) {
  std::vector<int> values;
  for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) values.push_back(list[i]);
  return values;
}

// The fewest days month m ever has.
int ShortestLength(int month) { return month == 2 ? 28 : MonthLength(static_cast<SHORT>(month), 1993); }

ItemRecord Template(const std::vector<int>& months) {
  ItemRecord record;
  std::memset(&record, 0, sizeof record);
  record.repeating = 1;
  for (int m : months) record.months[m - 1] = 1;
  std::memset(record.hiddenDays, ALL_OCCURRENCES, sizeof record.hiddenDays);
  return record;
}

// A day-of-month rule on day in months; RFC 5545 skips a month that lacks the day where the
// calendar falls on the month's end, so a plain day maps only when every month always has it.
std::vector<ItemRecord> DayRule(const std::vector<int>& months, int day, bool clamped) {
  if (day < 1 || day > 31) return {};
  if (!clamped)
    for (int m : months)
      if (ShortestLength(m) < day) return {};
  ItemRecord record = Template(months);
  record.dayOfMonth = static_cast<signed char>(day);
  return {record};
}

// Weekday rules from BYDAY entries: a position 0 is every such weekday (weeks 1st to 5th), 1 to 5
// that week; the weekdays of the same weeks share one record. Negative positions (the last,
// the second to last) have no Veltamo form.
std::vector<ItemRecord> WeekdayRule(const std::vector<int>& months, const std::vector<int>& byDay) {
  int weeksOf[7] = {};
  for (int entry : byDay) {
    int weekday = static_cast<int>(icalrecurrencetype_day_day_of_week(static_cast<short>(entry))) - 1;
    int position = icalrecurrencetype_day_position(static_cast<short>(entry));
    if (weekday < 0 || weekday > 6 || position < 0 || position > 5) return {};
    weeksOf[weekday] |= position == 0 ? 0x1F : 1 << (position - 1);
  }
  std::map<int, std::vector<int>> weekdaysOf;  // weeks mask -> weekdays
  for (int w = 0; w < 7; ++w)
    if (weeksOf[w]) weekdaysOf[weeksOf[w]].push_back(w);
  std::vector<ItemRecord> records;
  for (const auto& [weeks, weekdays] : weekdaysOf) {
    ItemRecord record = Template(months);
    for (int w : weekdays) record.weekdays[w] = 1;
    for (int k = 0; k < 5; ++k) record.weeks[k] = (weeks >> k) & 1;
    records.push_back(record);
  }
  return records;
}

// Every weekday, or the ones named without a position.
std::vector<ItemRecord> EveryWeek(const std::vector<int>& months, const std::vector<int>& byDay, int startWeekday) {
  std::vector<int> entries = byDay;
  if (entries.empty()) entries.push_back(startWeekday + 1);  // libical's weekdays count from Sunday = 1
  for (int entry : entries)
    if (icalrecurrencetype_day_position(static_cast<short>(entry)) != 0) return {};
  return WeekdayRule(months, entries);
}

// The forms inside the chosen months: BYDAY, BYMONTHDAY (with the clamp to the month's end), or
// the start's day.
std::vector<ItemRecord> MonthForms(const std::vector<int>& months, const std::vector<int>& byDay,
                                   std::vector<int> byMonthDay, const std::vector<int>& bySetPos, Date start) {
  if (!byDay.empty()) return byMonthDay.empty() && bySetPos.empty() ? WeekdayRule(months, byDay) : std::vector<ItemRecord>{};
  if (byMonthDay.empty()) return bySetPos.empty() ? DayRule(months, start.day, false) : std::vector<ItemRecord>{};
  // The last day of the month is the 31st, clamped.
  if (byMonthDay == std::vector<int>{-1}) return bySetPos.empty() ? DayRule(months, 31, true) : std::vector<ItemRecord>{};
  if (bySetPos.empty()) return byMonthDay.size() == 1 ? DayRule(months, byMonthDay[0], false) : std::vector<ItemRecord>{};
  if (bySetPos != std::vector<int>{-1}) return {};
  std::sort(byMonthDay.begin(), byMonthDay.end());
  if (byMonthDay.size() == 1) return DayRule(months, byMonthDay[0], false);
  int day = byMonthDay.back();
  std::vector<int> clamp;
  for (int d = 28; d <= day; ++d) clamp.push_back(d);
  return day >= 29 && day <= 31 && byMonthDay == clamp ? DayRule(months, day, true) : std::vector<ItemRecord>{};
}

}  // namespace

std::vector<ItemRecord> RuleRecords(const icalrecurrencetype& rule, Date start) {
  if (rule.interval > 1 || rule.count > 0 || !icaltime_is_null_time(rule.until) || rule.rscale) return {};
  if (!Values(rule.by_second, ICAL_BY_SECOND_SIZE).empty() || !Values(rule.by_minute, ICAL_BY_MINUTE_SIZE).empty() ||
      !Values(rule.by_hour, ICAL_BY_HOUR_SIZE).empty() || !Values(rule.by_year_day, ICAL_BY_YEARDAY_SIZE).empty() ||
      !Values(rule.by_week_no, ICAL_BY_WEEKNO_SIZE).empty())
    return {};
  std::vector<int> months;
  for (int entry : Values(rule.by_month, ICAL_BY_MONTH_SIZE)) {
    int month = icalrecurrencetype_month_month(static_cast<short>(entry));
    if (icalrecurrencetype_month_is_leap(static_cast<short>(entry)) || month < 1 || month > 12) return {};
    months.push_back(month);
  }
  bool namedMonths = !months.empty();
  if (!namedMonths)
    for (int m = 1; m <= 12; ++m) months.push_back(m);
  std::vector<int> byDay = Values(rule.by_day, ICAL_BY_DAY_SIZE);
  std::vector<int> byMonthDay = Values(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
  std::vector<int> bySetPos = Values(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
  switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
      if (!byMonthDay.empty() || !bySetPos.empty()) return {};
      if (byDay.empty())
        for (int w = 1; w <= 7; ++w) byDay.push_back(w);
      return EveryWeek(months, byDay, Weekday(start));
    case ICAL_WEEKLY_RECURRENCE:
      if (!byMonthDay.empty() || !bySetPos.empty()) return {};
      return EveryWeek(months, byDay, Weekday(start));
    case ICAL_MONTHLY_RECURRENCE:
      return MonthForms(months, byDay, byMonthDay, bySetPos, start);
    case ICAL_YEARLY_RECURRENCE:
      // Without BYMONTH a yearly BYDAY or BYMONTHDAY counts in the year, not in a month.
      if (!namedMonths) {
        if (!byDay.empty() || !byMonthDay.empty() || !bySetPos.empty()) return {};
        return DayRule({start.month}, start.day, false);
      }
      return MonthForms(months, byDay, byMonthDay, bySetPos, start);
    default:
      return {};
  }
}

}  // namespace ical
