// The two plain commands: a calendar file exported as one iCalendar file, and an iCalendar file's
// events appended to a calendar file. Nothing is written unless both files are what they claim.
#include <set>

#include "ical.h"

namespace ical {

bool LoadCalendar(const std::string& file, bool create, std::vector<ItemRecord>* records) {
  if (!SelectCalendarFile(file, create)) return false;
  switch (ReadRecords(records)) {
    case DataFileState::Read: return true;
    case DataFileState::Missing:
      if (create) return true;  // the first save creates it, header first
      Say(CalendarFileName() + ": no such file");
      return false;
    default: return false;
  }
}

icalcomponent* ExportedEvent(const ItemRecord& record, const std::string& uid, icaltimetype stamp) {
  std::string why;
  icalcomponent* event = RecordEvent(record, uid, stamp, &why);
  if (!event) Say("item \"" + AnsiToUtf8Text(record.text) + "\": " + why + ": not exported");
  return event;
}

void TellNotes(const EventItems& items) {
  for (const std::string& note : items.notes) Say("\"" + items.title + "\": " + note);
}

bool AppendImported(const std::vector<ItemRecord>& records, size_t* written) {
  for (const ItemRecord& record : records) {
    if (!AppendRecord(record)) return false;
    ++*written;
  }
  return true;
}

void TellImportSummary(const ImportCounts& counts) {
  Say("imported " + std::to_string(counts.imported) + ", expanded " + std::to_string(counts.expanded) + ", skipped " +
      std::to_string(counts.skipped) + "; " + std::to_string(counts.written) + " items added to " + CalendarFileName());
  if (counts.outside > 0)
    Say(std::to_string(counts.outside) + (counts.outside > 1 ? " single items lie" : " single item lies") + " outside " +
        ShownYears() + ", the years the calendar shows");
}

void ImportCounts::Count(Outcome outcome) {
  if (outcome == Outcome::Imported) ++imported;
  else if (outcome == Outcome::Expanded) ++expanded;
  else ++skipped;
}

int ExportFile(const std::string& calendarFile, const std::string& output) {
  std::vector<ItemRecord> records;
  if (!LoadCalendar(calendarFile, false, &records)) return 1;
  std::vector<std::string> uids = RecordUids(records);
  icalcomponent* calendar = NewCalendar();
  icaltimetype stamp = StampNow();
  size_t exported = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (icalcomponent* event = ExportedEvent(records[i], uids[i], stamp)) {
      icalcomponent_add_component(calendar, event);
      ++exported;
    }
  }
  char* text = icalcomponent_as_ical_string_r(calendar);
  bool written = WriteTextFile(output, text);
  icalmemory_free_buffer(text);
  icalcomponent_free(calendar);
  if (!written) return 1;
  Say("exported " + std::to_string(exported) + ", skipped " + std::to_string(records.size() - exported));
  return 0;
}

int ImportFile(const std::string& input, const std::string& calendarFile) {
  size_t unreadable = 0;
  icalcomponent* root = ReadCalendarFile(input, &unreadable);
  if (!root) return 1;
  std::vector<ItemRecord> records;
  if (!LoadCalendar(calendarFile, true, &records)) {
    icalcomponent_free(root);
    return 1;
  }
  // An event the calendar already holds (its own export read back) is not added twice.
  std::vector<std::string> uids = RecordUids(records);
  std::set<std::string> held(uids.begin(), uids.end());
  std::vector<ItemRecord> added;
  ImportCounts counts;
  counts.skipped = unreadable;
  size_t already = 0;
  for (const EventGroup& group : EventGroups(root)) {
    EventItems items;
    if (held.count(group.uid)) {
      ++already;
      items.title = group.master ? (icalcomponent_get_summary(group.master) ? icalcomponent_get_summary(group.master) : "") : "";
      items.notes.push_back("already in the calendar: skipped");
    } else {
      items = EventRecords(group.master, group.overrides);
    }
    TellNotes(items);
    counts.Count(items.outcome);
    added.insert(added.end(), items.records.begin(), items.records.end());
  }
  icalcomponent_free(root);
  for (const ItemRecord& record : added)
    if (record.repeating == 0 && (record.year < kFirstShownYear || record.year > kLastShownYear)) ++counts.outside;
  bool ok = AppendImported(added, &counts.written);
  TellImportSummary(counts);
  // A file of events of which none came in (nor was in already) is a failed import.
  bool none = counts.imported + counts.expanded + already == 0 && counts.skipped > 0;
  return ok && !none ? 0 : 1;
}

}  // namespace ical
