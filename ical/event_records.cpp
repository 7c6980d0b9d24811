// An event as what the calendar can hold: a single item per day it covers (a timed event's text
// starting with its local start time), a repeating item when its rule has a Veltamo form (the
// excluded dates of the calendar's years hidden), or else its occurrences in those years as
// single items. Times are read in the zone their TZID names: the system's zone database knows the
// common ones; a file's own VTIMEZONE serves only for the names it does not know.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>

#include "ical.h"

namespace ical {
namespace {

constexpr int kMaxDaysPerEvent = 31;  // an event over more days keeps its first month's worth
constexpr long long kFarDays = 400;  // a length beyond this is reckoned in whole days
constexpr size_t kMaxZoneDates = 1000;  // the observances and RDATEs of a file's VTIMEZONE
constexpr size_t kRuleSetUpSteps = 10;  // what a rule's iterator costs before its first step

size_t fileItems = 0, fileSteps = 0;  // what the current file has taken of its limits

// A moment as the user's clock shows it: dates as they stand, floating times as written, times
// of a zone (UTC included) in the local time of this machine.
struct Moment {
  Date date;
  int hour = 0, minute = 0;
  bool timed = false;
};

Date Written(icaltimetype t) { return {t.year, t.month, t.day}; }

Moment LocalMoment(icaltimetype t) {
  if (t.is_date) return {Written(t), 0, 0, false};
  if (t.zone == nullptr) return {Written(t), t.hour, t.minute, true};
  time_t when = icaltime_as_timet_with_zone(t, t.zone);
  struct tm local;
  localtime_r(&when, &local);
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min, true};
}

// A file's VTIMEZONE that expands in bounded time: yearly rules and a bounded number of dates.
bool Bounded(icaltimezone* zone) {
  icalcomponent* definition = icaltimezone_get_component(zone);
  if (!definition) return false;
  size_t dates = 0;
  for (icalcomponent* o = icalcomponent_get_first_component(definition, ICAL_ANY_COMPONENT); o;
       o = icalcomponent_get_next_component(definition, ICAL_ANY_COMPONENT)) {
    dates += 1 + static_cast<size_t>(icalcomponent_count_properties(o, ICAL_RDATE_PROPERTY));
    for (icalproperty* p = icalcomponent_get_first_property(o, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(o, ICAL_RRULE_PROPERTY))
      if (icalproperty_get_rrule(p).freq != ICAL_YEARLY_RECURRENCE) return false;
  }
  return dates <= kMaxZoneDates;
}

// The zone a TZID names: the database's zone of that name, or of the name's end after a prefix
// ("/mozilla.org/20050126_1/Europe/Berlin"); else the file's VTIMEZONE; else none (floating).
icaltimezone* ZoneNamed(const char* tzid, icalcomponent* event) {
  if (!tzid || !*tzid) return nullptr;
  std::string name = tzid;
  for (size_t at = 0; at != std::string::npos; at = name.find('/', at + 1)) {
    std::string tail = name.substr(at == 0 ? 0 : at + 1);
    if (icaltimezone* zone = icaltimezone_get_builtin_timezone(tail.c_str())) return zone;
  }
  icalcomponent* calendar = icalcomponent_get_parent(event);
  icaltimezone* own = calendar ? icalcomponent_get_timezone(calendar, tzid) : nullptr;
  return own && Bounded(own) ? own : nullptr;
}

// A DTSTART, DTEND, EXDATE, RDATE or RECURRENCE-ID as written, with the zone of its TZID (an
// RDATE's period: its start).
icaltimetype PropertyTime(icalproperty* property, icalcomponent* event) {
  icaltimetype t;
  switch (icalproperty_isa(property)) {
    case ICAL_DTSTART_PROPERTY: t = icalproperty_get_dtstart(property); break;
    case ICAL_DTEND_PROPERTY: t = icalproperty_get_dtend(property); break;
    case ICAL_EXDATE_PROPERTY: t = icalproperty_get_exdate(property); break;
    case ICAL_RECURRENCEID_PROPERTY: t = icalproperty_get_recurrenceid(property); break;
    case ICAL_RDATE_PROPERTY: {
      icaldatetimeperiodtype value = icalproperty_get_rdate(property);
      t = icaltime_is_null_time(value.time) ? value.period.start : value.time;
      break;
    }
    default: return icaltime_null_time();
  }
  if (icaltime_is_null_time(t) || t.is_date || icaltime_is_utc(t)) return t;
  icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
  t.zone = tzid ? ZoneNamed(icalparameter_get_tzid(tzid), event) : nullptr;
  return t;
}

icaltimetype EventTime(icalcomponent* event, icalproperty_kind kind) {
  icalproperty* p = icalcomponent_get_first_property(event, kind);
  return p ? PropertyTime(p, event) : icaltime_null_time();
}

long long Seconds(icaldurationtype d) {
  long long s = ((d.weeks * 7LL + d.days) * 24 + d.hours) * 3600LL + d.minutes * 60LL + d.seconds;
  return d.is_neg ? -s : s;
}

// t moved by days whole days, its clock kept.
icaltimetype DaysLater(icaltimetype t, long long days) {
  Date d = DateOfDay(DayNumber(Written(t)) + days);
  t.year = d.year;
  t.month = d.month;
  t.day = d.day;
  return t;
}

// The time length after t: by libical for what an event may last, in whole days beyond.
icaltimetype Later(icaltimetype t, long long seconds) {
  if (seconds > kFarDays * 86400) return DaysLater(t, seconds / 86400);
  return icaltime_add(t, icaldurationtype_from_int(static_cast<int>(seconds)));
}

// An event's end: its DTEND, or its start and DURATION; null for none (one day).
icaltimetype EventEnd(icalcomponent* event, icaltimetype start) {
  if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) return PropertyTime(p, event);
  icalproperty* p = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY);
  long long seconds = p ? Seconds(icalproperty_get_duration(p)) : 0;
  return seconds > 0 ? Later(start, seconds) : icaltime_null_time();
}

// The end of an occurrence at t of an event from start to end: as long after t.
icaltimetype EndAt(icaltimetype t, icaltimetype start, icaltimetype end) {
  if (icaltime_is_null_time(end)) return end;
  long long days = DayNumber(Written(end)) - DayNumber(Written(start));
  if (days > kFarDays || days < -kFarDays) {
    icaltimetype far = end;
    far.zone = t.zone;
    Date d = DateOfDay(DayNumber(Written(t)) + days);
    far.year = d.year;
    far.month = d.month;
    far.day = d.day;
    return far;
  }
  return icaltime_add(t, icaltime_subtract(end, start));
}

std::vector<icalproperty*> Properties(icalcomponent* event, icalproperty_kind kind) {
  std::vector<icalproperty*> found;
  for (icalproperty* p = icalcomponent_get_first_property(event, kind); p; p = icalcomponent_get_next_property(event, kind))
    found.push_back(p);
  return found;
}

// The dates and times that an event's recurrence leaves out, as it names them. A date leaves out
// the occurrence on that day as written, in the event's own zone (old exports name the
// occurrences of timed events by their date).
struct Exclusions {
  std::set<time_t> times;
  std::set<Date> dates;
  std::vector<Date> localDates;  // each, as the user's calendar shows it
  void Add(icaltimetype t) {
    if (icaltime_is_null_time(t)) return;
    if (t.is_date) dates.insert(Written(t));
    else times.insert(icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone()));
    localDates.push_back(LocalMoment(t).date);
  }
  bool Excludes(icaltimetype t) const {
    if (!t.is_date && times.count(icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone())))
      return true;
    return dates.count(Written(t)) > 0;
  }
};

// An occurrence from start to end (null: one day) as the user's days: the first, and the day
// after the last. A timed end at midnight ends the day before; an end far away is counted in
// whole days as written.
struct Span {
  Moment first;
  Date stop;
};
Span SpanOf(icaltimetype start, icaltimetype end) {
  Span span{LocalMoment(start), {}};
  span.stop = NextDay(span.first.date);
  if (icaltime_is_null_time(end)) return span;
  long long written = DayNumber(Written(end)) - DayNumber(Written(start));
  if (written > kFarDays) {
    span.stop = DateOfDay(DayNumber(span.first.date) + written);
    return span;
  }
  Moment last = LocalMoment(end);
  Date after = !span.first.timed || (last.hour == 0 && last.minute == 0) ? last.date : NextDay(last.date);
  if (after > span.stop) span.stop = after;
  return span;
}

// The single items a span becomes: its days, no more than the kept ones.
size_t SpanItems(const Span& span) {
  long long days = DayNumber(span.stop) - DayNumber(span.first.date);
  return static_cast<size_t>(std::clamp<long long>(days, 1, kMaxDaysPerEvent));
}

struct Occurrence {
  icaltimetype start, end;
  std::string summary;
};

class Builder {
 public:
  explicit Builder(EventItems* out) : out_(out) {}
  ~Builder() {
    if (cut_) out_->notes.push_back("text cut to 79 characters");
    if (invalid_) out_->notes.push_back("text cut: what was no UTF-8 became \"?\"");
    if (longest_ > kMaxDaysPerEvent)
      out_->notes.push_back("lasts " + std::to_string(longest_) + " days: its first " + std::to_string(kMaxDaysPerEvent) +
                            " imported");
  }

  std::string Text(const std::string& utf8) {
    bool cut = false, invalid = false;
    std::string text = RecordText(utf8, &cut, &invalid);
    cut_ = cut_ || cut;
    invalid_ = invalid_ || invalid;
    return text;
  }

  // Single items for each day from start up to end (null: one day); timed ones' first text
  // starts with the local start time.
  void AddSpan(icaltimetype start, icaltimetype end, const std::string& summary, std::vector<ItemRecord>* into) {
    Span span = SpanOf(start, end);
    long long days = DayNumber(span.stop) - DayNumber(span.first.date);
    Date d = span.first.date;
    for (size_t n = 0; n < SpanItems(span); ++n, d = NextDay(d)) {
      std::string text = n == 0 && span.first.timed ? TimePrefix(span.first) + summary : summary;
      ItemRecord record;
      MakeSingleRecord(&record, static_cast<SHORT>(d.day), static_cast<SHORT>(d.month), static_cast<SHORT>(d.year),
                       Text(text).c_str(), 0);
      into->push_back(record);
    }
    longest_ = std::max(longest_, days);
  }

  static std::string TimePrefix(Moment m) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d ", m.hour, m.minute);
    return text;
  }

 private:
  EventItems* out_;
  bool cut_ = false, invalid_ = false;
  long long longest_ = 0;
};

std::string Summary(icalcomponent* event) {
  const char* summary = icalcomponent_get_summary(event);
  return summary ? summary : "";
}

std::string RuleName(icalrecurrencetype rule) {
  char* text = icalrecurrencetype_as_string_r(&rule);
  std::string name = text ? text : "";
  icalmemory_free_buffer(text);
  return name;
}

// A weekday rule over several weekdays hides by occurrence, which its weekdays share: split it
// so that an excluded date hides that weekday alone.
std::vector<ItemRecord> OneWeekdayEach(const std::vector<ItemRecord>& records) {
  std::vector<ItemRecord> split;
  for (const ItemRecord& record : records) {
    if (record.dayOfMonth > 0) {
      split.push_back(record);
      continue;
    }
    for (int w = 0; w < 7; ++w) {
      if (!record.weekdays[w]) continue;
      ItemRecord one = record;
      std::fill(std::begin(one.weekdays), std::end(one.weekdays), 0);
      one.weekdays[w] = 1;
      split.push_back(one);
    }
  }
  return split;
}

bool Masked(Date date) { return date.year >= kFirstYear && date.year <= LastYear(); }

bool Contains(const std::vector<int>& days, int day) { return std::find(days.begin(), days.end(), day) != days.end(); }

// Hides the excluded dates and, the calendar repeating an item in every year, the days before
// the start, in the calendar's years; false when that hid more than those days.
bool HideExactly(std::vector<ItemRecord>* records, const std::vector<Date>& hide, Date start) {
  // hide: sorted, each date once
  auto hidden = [&](Date date) { return date < start || std::binary_search(hide.begin(), hide.end(), date); };
  std::set<std::pair<int, int>> months;  // where a hidden and a shown day may share a bit
  for (Date date : hide) months.insert({date.year, date.month});
  if (Masked(start)) months.insert({start.year, start.month});
  bool exact = true;
  for (ItemRecord& record : *records) {
    const ItemRecord whole = record;
    for (Date date : hide)
      if (Contains(DaysShown(whole, date.year, date.month), date.day)) HideOn(&record, date);
    for (int year = kFirstYear; year <= LastYear() && year <= start.year; ++year)
      for (int month = 1; month <= 12; ++month)
        for (int day : DaysShown(whole, year, month))
          if (Date{year, month, day} < start) HideOn(&record, {year, month, day});
    for (auto [year, month] : months) {
      std::vector<int> expected;
      for (int day : DaysShown(whole, year, month))
        if (!hidden({year, month, day})) expected.push_back(day);
      exact = exact && DaysShown(record, year, month) == expected;
    }
  }
  return exact;
}

// The repeating records of an event whose rule has a Veltamo form; empty otherwise. A start that
// is no day of the rule is an occurrence still, as a single item.
std::vector<ItemRecord> MappedRecords(icalcomponent* master, icaltimetype start, icaltimetype end,
                                      const Exclusions& excluded, Builder* builder, EventItems* out) {
  std::vector<icalproperty*> rules = Properties(master, ICAL_RRULE_PROPERTY);
  if (rules.size() != 1 || !Properties(master, ICAL_RDATE_PROPERTY).empty()) return {};
  // One day per occurrence, on the same weekday and day here as where it was written.
  auto [first, stop] = SpanOf(start, end);
  if (stop != NextDay(first.date) || (first.timed && first.date != Written(start))) return {};
  std::vector<ItemRecord> records = RuleRecords(icalproperty_get_rrule(rules[0]), first.date);
  if (records.empty()) return {};
  int outside = 0;
  std::set<Date> hideSet;
  for (Date date : excluded.localDates) {
    if (Masked(date)) hideSet.insert(date);
    else ++outside;
  }
  std::vector<Date> hide(hideSet.begin(), hideSet.end());
  std::string text = builder->Text((first.timed ? Builder::TimePrefix(first) : "") + Summary(master));
  for (ItemRecord& record : records) lstrcpyn(record.text, text.c_str(), ITEM_TEXT_SIZE);
  const std::vector<ItemRecord> plain = records;
  bool onRule = false;
  for (const ItemRecord& record : plain)
    onRule = onRule || Contains(DaysShown(record, first.date.year, first.date.month), first.date.day);
  if (!HideExactly(&records, hide, first.date)) {
    // The weekdays of one record share their occurrences' bits: one record per weekday then.
    records = OneWeekdayEach(plain);
    HideExactly(&records, hide, first.date);
  }
  if (!onRule && !excluded.Excludes(start)) builder->AddSpan(start, end, Summary(master), &records);
  if (outside > 0)
    out->notes.push_back(std::to_string(outside) + " excluded date" + (outside > 1 ? "s" : "") + " outside " +
                         YearsText() + " cannot be hidden and still show");
  return records;
}

// A BY list without repeated values: libical searches for seconds (a year's worth of days for
// each of hundreds of years) when one repeats.
void Distinct(short* list, int size) {
  int kept = 0;
  for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
    if (std::find(list, list + kept, list[i]) == list + kept) list[kept++] = list[i];
  std::fill(list + kept, list + size, static_cast<short>(ICAL_RECURRENCE_ARRAY_MAX));
}

void Distinct(icalrecurrencetype* rule) {
  Distinct(rule->by_second, ICAL_BY_SECOND_SIZE);
  Distinct(rule->by_minute, ICAL_BY_MINUTE_SIZE);
  Distinct(rule->by_hour, ICAL_BY_HOUR_SIZE);
  Distinct(rule->by_day, ICAL_BY_DAY_SIZE);
  Distinct(rule->by_month_day, ICAL_BY_MONTHDAY_SIZE);
  Distinct(rule->by_year_day, ICAL_BY_YEARDAY_SIZE);
  Distinct(rule->by_week_no, ICAL_BY_WEEKNO_SIZE);
  Distinct(rule->by_month, ICAL_BY_MONTH_SIZE);
  Distinct(rule->by_set_pos, ICAL_BY_SETPOS_SIZE);
}

// A rule that names no day that exists: days of the month none of its months has (the 30th of
// February), or only weekdays in a position no month (no year) has (the 51st Friday). libical
// searches centuries for the first occurrence of such a rule.
bool NamesNoDay(const icalrecurrencetype& rule) {
  auto none = [](const short* list) { return list[0] == ICAL_RECURRENCE_ARRAY_MAX; };
  if (!none(rule.by_month) && !none(rule.by_month_day)) {
    bool any = false;
    for (int m = 0; m < ICAL_BY_MONTH_SIZE && rule.by_month[m] != ICAL_RECURRENCE_ARRAY_MAX; ++m) {
      int month = icalrecurrencetype_month_month(rule.by_month[m]);
      int longest = month == 2 ? 29 : MonthLength(static_cast<SHORT>(month), 1993);
      for (int d = 0; d < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[d] != ICAL_RECURRENCE_ARRAY_MAX; ++d)
        any = any || std::abs(rule.by_month_day[d]) <= longest;
    }
    if (!any) return true;
  }
  if (none(rule.by_day)) return false;
  bool inMonth = rule.freq == ICAL_MONTHLY_RECURRENCE || (rule.freq == ICAL_YEARLY_RECURRENCE && !none(rule.by_month));
  int farthest = inMonth ? 5 : 53;
  for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
    if (std::abs(icalrecurrencetype_day_position(rule.by_day[i])) <= farthest) return false;
  return true;
}

// Why the expansion of an event stops: it names the limit.
enum class Walked { Done, TooManySteps, TooManyItems };

struct ByStart {
  bool operator()(icaltimetype a, icaltimetype b) const { return icaltime_compare(a, b) < 0; }
};

// The occurrences in the calendar's years, in order, without the excluded ones: the start, the rules'
// and the RDATEs'. Stops at the limits of steps (the event's and the file's) and of items.
Walked MaskedOccurrences(icalcomponent* master, icaltimetype start, icaltimetype end, const Exclusions& excluded,
                         std::vector<Occurrence>* occurrences) {
  std::map<icaltimetype, icaltimetype, ByStart> found;
  auto take = [&](icaltimetype t, icaltimetype until) {
    if (Masked(LocalMoment(t).date) && !excluded.Excludes(t)) found.emplace(t, until);
    return found.size() <= kMaxEventItems;
  };
  if (!take(start, end)) return Walked::TooManyItems;
  size_t steps = 0;
  auto step = [&](size_t n) {
    steps += n;
    fileSteps += n;
    return steps <= kMaxEventSteps && fileSteps <= kMaxFileSteps;
  };
  for (icalproperty* p : Properties(master, ICAL_RRULE_PROPERTY)) {
    // Setting up a rule costs libical as much as a few of its occurrences.
    if (!step(kRuleSetUpSteps)) return Walked::TooManySteps;
    icalrecurrencetype rule = icalproperty_get_rrule(p);
    // The walk ends with the calendar's years: libical's search for a next occurrence ends there too,
    // not at its own limit centuries later.
    if (rule.count == 0 && (icaltime_is_null_time(rule.until) || rule.until.year > LastYear() + 1)) {
      rule.until = icaltime_null_time();
      rule.until.year = LastYear() + 1;
      rule.until.month = 1;
      rule.until.day = 2;
      rule.until.is_date = start.is_date;
    }
    Distinct(&rule);
    if (NamesNoDay(rule)) continue;
    icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
    if (!it) continue;
    Walked walked = Walked::Done;
    for (;;) {
      icaltimetype t = icalrecur_iterator_next(it);
      if (icaltime_is_null_time(t)) break;
      t.zone = start.zone;
      if (LocalMoment(t).date.year > LastYear()) break;
      if (!step(1)) {
        walked = Walked::TooManySteps;
        break;
      }
      if (!take(t, EndAt(t, start, end))) {
        walked = Walked::TooManyItems;
        break;
      }
    }
    icalrecur_iterator_free(it);
    if (walked != Walked::Done) return walked;
  }
  for (icalproperty* p : Properties(master, ICAL_RDATE_PROPERTY)) {
    icaltimetype t = PropertyTime(p, master);
    if (icaltime_is_null_time(t)) continue;
    icaldatetimeperiodtype value = icalproperty_get_rdate(p);
    icaltimetype until = EndAt(t, start, end);
    if (icaltime_is_null_time(value.time)) {  // a period: its own end
      if (!icaltime_is_null_time(value.period.end)) {
        until = value.period.end;
        if (!icaltime_is_utc(until)) until.zone = t.zone;
      } else {
        long long seconds = Seconds(value.period.duration);
        until = seconds > 0 ? Later(t, seconds) : icaltime_null_time();
      }
    }
    if (!take(t, until)) return Walked::TooManyItems;
  }
  for (const auto& [t, until] : found) occurrences->push_back({t, until, Summary(master)});
  return Walked::Done;
}

// The lines of an event that libical could not read: it keeps them as X-LIC-ERROR properties.
size_t UnreadLines(icalcomponent* event) {
  return static_cast<size_t>(icalcomponent_count_properties(event, ICAL_XLICERROR_PROPERTY));
}

}  // namespace

void StartFileLimits() {
  fileItems = 0;
  fileSteps = 0;
}

EventItems EventRecords(icalcomponent* master, const std::vector<icalcomponent*>& overrides) {
  EventItems out;
  out.title = Summary(master);
  auto skip = [&out](const std::string& why) {
    out.outcome = Outcome::Skipped;
    out.records.clear();
    out.notes.push_back(why + ": skipped");
    return out;
  };
  if (icalcomponent_get_status(master) == ICAL_STATUS_CANCELLED) return skip("cancelled");
  icaltimetype start = EventTime(master, ICAL_DTSTART_PROPERTY);
  if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start)) return skip("no start date");
  icaltimetype end = EventEnd(master, start);
  if (size_t unread = UnreadLines(master))
    out.notes.push_back(std::to_string(unread) + (unread > 1 ? " lines could not be read and were" : " line could not be read and was") +
                        " left out");
  std::vector<icalproperty*> rules = Properties(master, ICAL_RRULE_PROPERTY);
  bool recurring = !rules.empty() || !Properties(master, ICAL_RDATE_PROPERTY).empty();
  std::string what = rules.size() == 1 ? "its rule " + RuleName(icalproperty_get_rrule(rules[0])) : "its recurrence";
  std::vector<Occurrence> singles;  // what becomes single items
  size_t expanded = 0;  // the items of the rule's occurrences
  out.outcome = Outcome::Imported;
  {
    Builder builder(&out);
    if (!recurring) {
      singles.push_back({start, end, Summary(master)});
    } else {
      Exclusions excluded;
      for (icalproperty* p : Properties(master, ICAL_EXDATE_PROPERTY)) excluded.Add(PropertyTime(p, master));
      for (icalcomponent* o : overrides) excluded.Add(EventTime(o, ICAL_RECURRENCEID_PROPERTY));
      out.records = MappedRecords(master, start, end, excluded, &builder, &out);
      if (out.records.empty()) {
        std::string limit = what + " has no Veltamo form and would need more than " + std::to_string(kMaxEventItems) +
                            " single items in " + YearsText() + ", the limit";
        switch (MaskedOccurrences(master, start, end, excluded, &singles)) {
          case Walked::TooManySteps:
            if (fileSteps > kMaxFileSteps)
              return skip(what + " goes past the file's limit of " + std::to_string(kMaxFileSteps) +
                          " occurrences up to " + std::to_string(LastYear()));
            return skip(what + " has more than " + std::to_string(kMaxEventSteps) + " occurrences up to " +
                        std::to_string(LastYear()) + ", the limit");
          case Walked::TooManyItems: return skip(limit);
          case Walked::Done: break;
        }
        if (singles.empty()) return skip(what + " has no Veltamo form and no occurrence in " + YearsText());
        out.outcome = Outcome::Expanded;
        for (const Occurrence& o : singles) expanded += SpanItems(SpanOf(o.start, o.end));
      }
      // A changed occurrence is an event of its own on its day.
      for (icalcomponent* o : overrides) {
        if (icalcomponent_get_status(o) == ICAL_STATUS_CANCELLED) continue;
        icaltimetype when = EventTime(o, ICAL_DTSTART_PROPERTY);
        if (icaltime_is_null_time(when)) continue;
        singles.push_back({when, EventEnd(o, when), Summary(o).empty() ? Summary(master) : Summary(o)});
      }
    }
    // Counted before they are built: an event never makes more items than it may keep.
    size_t items = out.records.size();
    for (const Occurrence& o : singles) items += SpanItems(SpanOf(o.start, o.end));
    if (items > kMaxEventItems && out.outcome == Outcome::Expanded)
      return skip(what + " has no Veltamo form and would need " + std::to_string(items) + " single items in " +
                  YearsText() + ", more than the limit of " + std::to_string(kMaxEventItems));
    if (items > kMaxEventItems) return skip("would make " + std::to_string(items) + " items, more than the limit of " +
                                            std::to_string(kMaxEventItems));
    // An event's first item is as long as its text in the file; only what it makes beyond that
    // counts toward the file's limit, so a long file of plain events is taken whole.
    if (items > 1 && fileItems + items - 1 > kMaxFileItems)
      return skip("the file's limit of " + std::to_string(kMaxFileItems) + " items made by expansions and spans is reached");
    for (const Occurrence& o : singles) builder.AddSpan(o.start, o.end, o.summary, &out.records);
    if (!out.records.empty()) fileItems += out.records.size() - 1;
    if (out.outcome == Outcome::Expanded)
      out.notes.push_back(what + " has no Veltamo form: expanded into " + std::to_string(expanded) + " single items for " +
                          YearsText());
  }
  return out;
}

}  // namespace ical
