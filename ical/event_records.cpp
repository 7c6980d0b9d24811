// An event as what the calendar can hold: a single item per day it covers (a timed event's text
// starting with its local start time), a repeating item when its rule has a Veltamo form (the
// excluded dates of the calendar's years hidden), or else its occurrences in those years as single
// items.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>

#include "ical.h"

namespace ical {
namespace {

constexpr int kMaxDaysPerEvent = 31;  // an event over more days keeps its first month's worth
constexpr size_t kMaxExpandedItems = 1000;  // more single items than this make no calendar
constexpr int kMaxRuleSteps = 200000;  // a rule's occurrences looked at, from its start on

// A moment as the user's clock shows it: dates as they stand, floating times as written, times
// of a zone (UTC included) in the local time of this machine.
struct Moment {
  Date date;
  int hour = 0, minute = 0;
  bool timed = false;
};

Moment LocalMoment(icaltimetype t) {
  if (t.is_date) return {{t.year, t.month, t.day}, 0, 0, false};
  if (t.zone == nullptr) return {{t.year, t.month, t.day}, t.hour, t.minute, true};
  time_t when = icaltime_as_timet_with_zone(t, t.zone);
  struct tm local;
  localtime_r(&when, &local);
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min, true};
}

// The time of an EXDATE, RDATE or RECURRENCE-ID with the zone its TZID names.
icaltimetype PropertyTime(icalproperty* property, icalcomponent* event) {
  if (icalproperty_isa(property) == ICAL_RDATE_PROPERTY) {
    icaldatetimeperiodtype value = icalproperty_get_rdate(property);
    if (icaltime_is_null_time(value.time)) return icaltime_null_time();  // a period: not supported
  }
  return icalproperty_get_datetime_with_component(property, event);
}

std::vector<icalproperty*> Properties(icalcomponent* event, icalproperty_kind kind) {
  std::vector<icalproperty*> found;
  for (icalproperty* p = icalcomponent_get_first_property(event, kind); p; p = icalcomponent_get_next_property(event, kind))
    found.push_back(p);
  return found;
}

// The dates and times that an event's recurrence leaves out, as it names them.
struct Exclusions {
  std::set<time_t> times;
  std::set<Date> dates;
  std::vector<Date> localDates;  // each, as the user's calendar shows it
  void Add(icaltimetype t) {
    if (icaltime_is_null_time(t)) return;
    if (t.is_date) dates.insert({t.year, t.month, t.day});
    else times.insert(icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone()));
    localDates.push_back(LocalMoment(t).date);
  }
  bool Excludes(icaltimetype t) const {
    if (!t.is_date && times.count(icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone())))
      return true;
    return dates.count(LocalMoment(t).date) > 0;
  }
};

// An occurrence from start to end (null: one day) as the user's days: the first, and the day
// after the last. A timed end at midnight ends the day before.
struct Span {
  Moment first;
  Date stop;
};
Span SpanOf(icaltimetype start, icaltimetype end) {
  Span span{LocalMoment(start), {}};
  span.stop = NextDay(span.first.date);
  if (!icaltime_is_null_time(end)) {
    Moment last = LocalMoment(end);
    Date after = !span.first.timed || (last.hour == 0 && last.minute == 0) ? last.date : NextDay(last.date);
    if (after > span.stop) span.stop = after;
  }
  return span;
}

class Builder {
 public:
  explicit Builder(EventItems* out) : out_(out) {}
  ~Builder() {
    if (cut_) out_->notes.push_back("text cut to 79 characters");
    if (longest_ > kMaxDaysPerEvent)
      out_->notes.push_back("lasts " + std::to_string(longest_) + " days: its first " + std::to_string(kMaxDaysPerEvent) +
                            " imported");
  }

  std::string Text(const std::string& utf8) {
    bool cut = false;
    std::string text = RecordText(utf8, &cut);
    cut_ = cut_ || cut;
    return text;
  }

  // Single items for each day from start up to end (null: one day); timed ones' first text
  // starts with the local start time.
  void AddSpan(icaltimetype start, icaltimetype end, const std::string& summary, std::vector<ItemRecord>* into) {
    auto [first, stop] = SpanOf(start, end);
    int days = 0;
    for (Date d = first.date; d < stop; d = NextDay(d)) {
      if (++days > kMaxDaysPerEvent) continue;
      std::string text = days == 1 && first.timed ? TimePrefix(first) + summary : summary;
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
  bool cut_ = false;
  int longest_ = 0;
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
  auto hidden = [&](Date date) { return date < start || std::find(hide.begin(), hide.end(), date) != hide.end(); };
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

// The repeating records of an event whose rule has a Veltamo form; empty otherwise.
std::vector<ItemRecord> MappedRecords(icalcomponent* master, icaltimetype start, const Exclusions& excluded,
                                      Builder* builder, EventItems* out) {
  std::vector<icalproperty*> rules = Properties(master, ICAL_RRULE_PROPERTY);
  if (rules.size() != 1 || !Properties(master, ICAL_RDATE_PROPERTY).empty()) return {};
  // One day per occurrence, on the same weekday and day here as where it was written.
  auto [first, stop] = SpanOf(start, icalcomponent_get_dtend(master));
  if (stop != NextDay(first.date) || (first.timed && first.date != Date{start.year, start.month, start.day})) return {};
  std::vector<ItemRecord> records = RuleRecords(icalproperty_get_rrule(rules[0]), first.date);
  if (records.empty()) return {};
  int outside = 0;
  std::vector<Date> hide;
  for (Date date : excluded.localDates) {
    if (Masked(date)) hide.push_back(date);
    else ++outside;
  }
  std::string text = builder->Text((first.timed ? Builder::TimePrefix(first) : "") + Summary(master));
  for (ItemRecord& record : records) lstrcpyn(record.text, text.c_str(), ITEM_TEXT_SIZE);
  const std::vector<ItemRecord> plain = records;
  if (!HideExactly(&records, hide, first.date)) {
    // The weekdays of one record share their occurrences' bits: one record per weekday then.
    records = OneWeekdayEach(plain);
    HideExactly(&records, hide, first.date);
  }
  if (outside > 0)
    out->notes.push_back(std::to_string(outside) + " excluded date" + (outside > 1 ? "s" : "") +
                         " outside " + YearsText() + " cannot be hidden and still show");
  return records;
}

// The occurrences in the calendar's years, in order, without the excluded ones.
std::vector<icaltimetype> ShownOccurrences(icalcomponent* master, icaltimetype start, const Exclusions& excluded) {
  std::vector<icaltimetype> found;
  auto take = [&](icaltimetype t) {
    if (Masked(LocalMoment(t).date) && !excluded.Excludes(t)) found.push_back(t);
  };
  std::vector<icalproperty*> rules = Properties(master, ICAL_RRULE_PROPERTY);
  if (rules.empty()) take(start);  // a set of RDATEs includes its start
  for (icalproperty* p : rules) {
    icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(p), start);
    if (!it) continue;
    for (int step = 0; step < kMaxRuleSteps; ++step) {
      icaltimetype t = icalrecur_iterator_next(it);
      if (icaltime_is_null_time(t)) break;
      t.zone = start.zone;
      if (LocalMoment(t).date.year > LastYear()) break;
      take(t);
    }
    icalrecur_iterator_free(it);
  }
  for (icalproperty* p : Properties(master, ICAL_RDATE_PROPERTY)) {
    icaltimetype t = PropertyTime(p, master);
    if (!icaltime_is_null_time(t)) take(t);
  }
  std::sort(found.begin(), found.end(), [](icaltimetype a, icaltimetype b) { return icaltime_compare(a, b) < 0; });
  found.erase(std::unique(found.begin(), found.end(), [](icaltimetype a, icaltimetype b) { return icaltime_compare(a, b) == 0; }),
              found.end());
  return found;
}

}  // namespace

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
  icaltimetype start = icalcomponent_get_dtstart(master);
  if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start)) return skip("no start date");
  icaltimetype end = icalcomponent_get_dtend(master);
  bool recurring = !Properties(master, ICAL_RRULE_PROPERTY).empty() || !Properties(master, ICAL_RDATE_PROPERTY).empty();
  {
    Builder builder(&out);
    if (!recurring) {
      builder.AddSpan(start, end, Summary(master), &out.records);
      out.outcome = Outcome::Imported;
    } else {
      Exclusions excluded;
      for (icalproperty* p : Properties(master, ICAL_EXDATE_PROPERTY)) excluded.Add(PropertyTime(p, master));
      for (icalcomponent* o : overrides) excluded.Add(icalcomponent_get_recurrenceid(o));
      out.records = MappedRecords(master, start, excluded, &builder, &out);
      out.outcome = Outcome::Imported;
      if (out.records.empty()) {
        icaldurationtype length = icaltime_is_null_time(end) ? icaldurationtype_null_duration() : icaltime_subtract(end, start);
        for (icaltimetype t : ShownOccurrences(master, start, excluded))
          builder.AddSpan(t, icaltime_is_null_time(end) ? icaltime_null_time() : icaltime_add(t, length), Summary(master),
                          &out.records);
        std::vector<icalproperty*> rules = Properties(master, ICAL_RRULE_PROPERTY);
        std::string what = rules.size() == 1 ? "its rule " + RuleName(icalproperty_get_rrule(rules[0])) : "its recurrence";
        if (out.records.size() > kMaxExpandedItems)
          return skip(what + " has no Veltamo form and would need " + std::to_string(out.records.size()) +
                      " single items in " + YearsText());
        if (out.records.empty()) return skip(what + " has no Veltamo form and no occurrence in " + YearsText());
        out.outcome = Outcome::Expanded;
        out.notes.push_back(what + " has no Veltamo form: expanded into " + std::to_string(out.records.size()) +
                            " single items for " + YearsText());
      }
      // A changed occurrence is an event of its own on its day.
      for (icalcomponent* o : overrides) {
        if (icalcomponent_get_status(o) == ICAL_STATUS_CANCELLED) continue;
        icaltimetype when = icalcomponent_get_dtstart(o);
        if (icaltime_is_null_time(when)) continue;
        std::string summary = Summary(o).empty() ? Summary(master) : Summary(o);
        builder.AddSpan(when, icalcomponent_get_dtend(o), summary, &out.records);
      }
    }
  }
  return out;
}

}  // namespace ical
