// A record as an all-day VEVENT: a single item on its date; a repeating item as a rule in its
// months, the day of the month clamped to the month's end as the calendar does, the weekday
// rule's fifth occurrence as the fifth (never the last); hidden occurrences as EXDATEs. Blanks at
// the ends of a text go: readers drop them, and the text read back must be the one written.
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "ical.h"

namespace ical {
namespace {

// The years searched for a repeating item's first occurrence, which starts its rule: before the
// calendar's years, and long enough for the rarest rule (a fifth weekday of February).
constexpr int kRuleFirstYear = 1900;
constexpr int kRuleSearchYears = 200;

const char* const kDayCodes[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

icaltimetype DateValue(Date date) {
  icaltimetype t = icaltime_null_date();
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  return t;
}

// ";BYMONTH=..." for the flagged months, nothing when all twelve are; "" in *none without any.
std::string MonthPart(const ItemRecord& record, bool* none) {
  std::string list;
  int count = 0;
  for (int m = 1; m <= 12; ++m) {
    if (record.months[m - 1] == 0) continue;
    if (count++) list += ',';
    list += std::to_string(m);
  }
  *none = count == 0;
  return count == 12 ? "" : ";BYMONTH=" + list;
}

// The rule of a repeating item, or "" with *why when it can show on no day. Of the rules that
// mean the same days it writes the ones most clients read: every day as FREQ=DAILY, weekdays of
// every week as FREQ=WEEKLY, the 31st (the month's last day when it lacks one) as BYMONTHDAY=-1;
// only the 29th and 30th, clamped, need BYSETPOS.
std::string RuleText(const ItemRecord& record, std::string* why) {
  bool noMonth;
  std::string months = MonthPart(record, &noMonth);
  if (noMonth) {
    *why = "a repeating item with no month checked";
    return "";
  }
  if (record.dayOfMonth > 0) {
    int day = record.dayOfMonth;
    std::string rule = "FREQ=MONTHLY" + months;
    if (day <= 28) return rule + ";BYMONTHDAY=" + std::to_string(day);
    if (day >= 31) return rule + ";BYMONTHDAY=-1";
    // The month's last day when it lacks the day: the last of the 28th up to the day.
    rule += ";BYMONTHDAY=28";
    for (int d = 29; d <= day; ++d) rule += "," + std::to_string(d);
    return rule + ";BYSETPOS=-1";
  }
  std::vector<int> weekdays, weeks;
  for (int w = 0; w < 7; ++w)
    if (record.weekdays[w] != 0) weekdays.push_back(w);
  for (int k = 1; k <= 5; ++k)
    if (record.weeks[k - 1] == 1) weeks.push_back(k);
  if (weekdays.empty()) *why = "a repeating item with no weekday checked";
  else if (weeks.empty()) *why = "a repeating item with no week checked";
  if (!why->empty()) return "";
  if (weeks.size() == 5 && weekdays.size() == 7) return "FREQ=DAILY" + months;
  std::string days;
  for (int w : weekdays) {
    if (weeks.size() == 5) {
      days.append(days.empty() ? "" : ",").append(kDayCodes[w]);
      continue;
    }
    for (int k : weeks) days.append(days.empty() ? "" : ",").append(std::to_string(k)).append(kDayCodes[w]);
  }
  return (weeks.size() == 5 ? "FREQ=WEEKLY" : "FREQ=MONTHLY") + months + ";BYDAY=" + days;
}

// The first day on which the calendar shows a repeating item, from kRuleFirstYear on.
bool FirstShown(const ItemRecord& record, Date* first) {
  for (int year = kRuleFirstYear; year < kRuleFirstYear + kRuleSearchYears; ++year)
    for (int month = 1; month <= 12; ++month) {
      if (record.months[month - 1] == 0) continue;
      std::vector<int> days = DaysShown(record, year, month);
      if (!days.empty()) {
        *first = {year, month, days.front()};
        return true;
      }
    }
  return false;
}

}  // namespace

icaltimetype StampNow() {
  time_t now = time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) now = std::strtoll(epoch, nullptr, 10);
  return icaltime_from_timet_with_zone(now, 0, icaltimezone_get_utc_timezone());
}

icalcomponent* NewCalendar() {
  icalcomponent* calendar = icalcomponent_new_vcalendar();
  icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Veltamo//veltamo-ical " VELTAMO_ICAL_VERSION "//EN"));
  return calendar;
}

const std::string& CalendarHead() {
  // As libical writes NewCalendar's VCALENDAR without components, less its last line.
  static const std::string head = [] {
    icalcomponent* calendar = NewCalendar();
    char* text = icalcomponent_as_ical_string_r(calendar);
    std::string lines = text;
    icalmemory_free_buffer(text);
    icalcomponent_free(calendar);
    return lines.substr(0, lines.size() - std::strlen(kCalendarTail));
  }();
  return head;
}

std::string TakeEventText(icalcomponent* event) {
  char* text = icalcomponent_as_ical_string_r(event);
  std::string lines = text;
  icalmemory_free_buffer(text);
  icalcomponent_free(event);
  return lines;
}

icalcomponent* RecordEvent(const ItemRecord& record, const std::string& uid, icaltimetype stamp, std::string* why) {
  std::vector<Date> dates;
  std::string rule;
  if (record.repeating == 0) {
    for (int month = 1; month <= 12; ++month) {
      if (record.months[month - 1] == 0) continue;
      for (int day : DaysShown(record, record.year, month)) dates.push_back({record.year, month, day});
    }
    if (dates.empty()) *why = "a single item whose date is no day of the calendar";
    else if (record.year > 9999) *why = "a single item of a year iCalendar cannot write";
    if (!why->empty()) return nullptr;
  } else {
    rule = RuleText(record, why);
    if (rule.empty()) return nullptr;
    Date first;
    if (!FirstShown(record, &first)) {
      *why = "a repeating item that shows on no day";
      return nullptr;
    }
    dates.push_back(first);
  }
  icalcomponent* event = icalcomponent_new_vevent();
  icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
  icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
  icalcomponent_add_property(event, icalproperty_new_dtstart(DateValue(dates.front())));
  icalcomponent_add_property(event, icalproperty_new_dtend(DateValue(NextDay(dates.front()))));
  icalcomponent_add_property(event, icalproperty_new_summary(Trimmed(AnsiToUtf8Text(record.text)).c_str()));
  icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
  if (!rule.empty()) {
    icalcomponent_add_property(event, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.c_str())));
    for (Date hidden : HiddenDates(record))
      icalcomponent_add_property(event, icalproperty_new_exdate(DateValue(hidden)));
  }
  // A single item flagged in more than one month shows in each of them.
  for (size_t i = 1; i < dates.size(); ++i) {
    icaldatetimeperiodtype more{};
    more.time = DateValue(dates[i]);
    more.period = icalperiodtype_null_period();
    icalcomponent_add_property(event, icalproperty_new_rdate(more));
  }
  return event;
}

}  // namespace ical

namespace ical {

namespace {

// A changed event's new version: counted up, stamped now.
void Restamp(icalcomponent* event, icaltimetype stamp) {
  for (icalproperty_kind kind : {ICAL_DTSTAMP_PROPERTY, ICAL_LASTMODIFIED_PROPERTY})
    while (icalproperty* p = icalcomponent_get_first_property(event, kind)) {
      icalcomponent_remove_property(event, p);
      icalproperty_free(p);
    }
  icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
  icalcomponent_add_property(event, icalproperty_new_lastmodified(stamp));
  icalcomponent_set_sequence(event, icalcomponent_get_sequence(event) + 1);
}

}  // namespace

bool UpdateEventFromRecord(icalcomponent* event, const ItemRecord& record, bool summary, icaltimetype stamp) {
  std::string why;
  icalcomponent* fresh = RecordEvent(record, "", stamp, &why);
  if (!fresh) return false;
  // What the record says of the days replaces what the event said of them.
  for (icalproperty_kind kind : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DURATION_PROPERTY, ICAL_RRULE_PROPERTY,
                                 ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY}) {
    while (icalproperty* p = icalcomponent_get_first_property(event, kind)) {
      icalcomponent_remove_property(event, p);
      icalproperty_free(p);
    }
    for (icalproperty* p = icalcomponent_get_first_property(fresh, kind); p;
         p = icalcomponent_get_next_property(fresh, kind))
      icalcomponent_add_property(event, icalproperty_new_clone(p));
  }
  if (summary) icalcomponent_set_summary(event, AnsiToUtf8Text(record.text).c_str());
  Restamp(event, stamp);
  icalcomponent_free(fresh);
  return true;
}

bool HideEventDates(icalcomponent* event, const std::vector<Date>& dates, icaltimetype stamp) {
  // Each EXDATE in the form of DTSTART: a date, or the start's time of that day in its zone.
  icalproperty* start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
  if (!start) return false;
  icaltimetype first = icalproperty_get_dtstart(start);
  icalparameter* zone = icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER);
  for (Date date : dates) {
    icaltimetype t = first;
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    icalproperty* exdate = icalproperty_new_exdate(t);
    if (zone) icalproperty_add_parameter(exdate, icalparameter_new_clone(zone));
    icalcomponent_add_property(event, exdate);
  }
  Restamp(event, stamp);
  return true;
}

}  // namespace ical
