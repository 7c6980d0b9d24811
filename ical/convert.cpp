// The two plain commands: a calendar file exported as one iCalendar file, and an iCalendar file's
// events appended to a calendar file. Nothing is written unless both files are what they claim,
// and an import lands whole or not at all: the events are converted first, then, holding the
// calendar file's lock, the file is read and written anew in one pass.
#include <set>

#include "ical.h"

namespace ical {

bool LoadCalendar(const std::string& file, bool create, std::vector<ItemRecord>* records) {
  return SelectCalendarFile(file, create) && ReadCalendar(create, records);
}

bool ReadCalendar(bool create, std::vector<ItemRecord>* records) {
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

void TellImportSummary(const ImportCounts& counts) {
  Say("imported " + std::to_string(counts.imported) + ", expanded " + std::to_string(counts.expanded) + ", skipped " +
      std::to_string(counts.skipped) + "; " + std::to_string(counts.written) + " items added to " + CalendarFileName());
  if (counts.outside > 0)
    Say(std::to_string(counts.outside) + (counts.outside > 1 ? " single items lie" : " single item lies") + " outside " +
        YearsText() + ", the years the calendar shows");
}

void ImportCounts::CountOutside(const std::vector<ItemRecord>& added) {
  for (const ItemRecord& record : added)
    if (record.repeating == 0 && (record.year < kFirstYear || record.year > LastYear())) ++outside;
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
  bool written = WritePrivateFile(output, text);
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
  std::vector<EventGroup> groups = EventGroups(root);
  std::vector<EventItems> converted;
  for (const EventGroup& group : groups) converted.push_back(EventRecords(group.master, group.overrides));
  std::vector<ItemRecord> records;
  if (!SelectCalendarFile(calendarFile, true)) {
    icalcomponent_free(root);
    return 1;
  }
  DataFileLock lock(nullptr, TRUE, "File Error");
  // Without events of the calendar's own UIDs nothing can be skipped as held: what does not fit
  // below the file's limit is refused before the calendar is read.
  size_t total = 0;
  bool own = false;
  for (size_t i = 0; i < groups.size(); ++i) {
    total += converted[i].records.size();
    own = own || groups[i].uid.rfind("veltamo-", 0) == 0;
  }
  if (!own && !RoomForImport(total)) {
    DropUnfilledCalendarFile();
    icalcomponent_free(root);
    return 1;
  }
  if (!ReadCalendar(true, &records)) {
    DropUnfilledCalendarFile();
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
  for (size_t i = 0; i < groups.size(); ++i) {
    EventItems& items = converted[i];
    if (held.count(groups[i].uid)) {
      ++already;
      const char* summary = groups[i].master ? icalcomponent_get_summary(groups[i].master) : nullptr;
      items = EventItems{};
      items.title = summary ? summary : "";
      items.notes.push_back("already in the calendar: skipped");
    }
    TellNotes(items);
    counts.Count(items.outcome);
    added.insert(added.end(), items.records.begin(), items.records.end());
  }
  icalcomponent_free(root);
  counts.CountOutside(added);
  bool ok = RewriteRecords({}, added);
  if (ok) counts.written = added.size();
  DropUnfilledCalendarFile();
  TellImportSummary(counts);
  // A file of events of which none came in (nor was in already) is a failed import.
  bool none = counts.imported + counts.expanded + already == 0 && counts.skipped > 0;
  return ok && !none ? 0 : 1;
}

}  // namespace ical
