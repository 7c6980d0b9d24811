// The two plain commands: a calendar file exported as one iCalendar file, and an iCalendar file's
// events appended to a calendar file. Nothing is written unless both files are what they claim,
// and an import lands whole or not at all: the events are converted first, then, holding the
// calendar file's lock, the file is read and written anew in one pass.
#include <set>

#include "ical.h"

namespace ical {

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

// Null means the record has no event form; the reason has been told by then and the caller just
// goes on. Otherwise the event belongs to the caller.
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
  // Read twice, one record at a time, under the lock so that both readings see the same file:
  // first the identities' hashes (the UIDs count records of the same hash), then the events,
  // each written as it is made.
  if (!SelectCalendarFile(calendarFile, false)) return 1;
  DataFileLock lock(nullptr, FALSE, "File Error");
  std::vector<uint64_t> hashes;
  DataFileState state = ForEachRecord([&](const ItemRecord& record) { hashes.push_back(IdentityHash(record)); });
  if (state == DataFileState::Missing) Say(CalendarFileName() + ": no such file");
  if (state != DataFileState::Read) return 1;
  size_t total = hashes.size();
  UidNumbering numbering(std::move(hashes));
  OutputFile file;
  if (!OpenPrivateFile(&file, output)) return 1;
  file.Write(CalendarHead());
  icaltimetype stamp = StampNow();
  size_t exported = 0, read = 0;
  state = ForEachRecord([&](const ItemRecord& record) {
    if (read++ >= total) return;  // appended since (to a file none could lock): no UID counted
    icalcomponent* event = ExportedEvent(record, numbering.Next(IdentityHash(record)), stamp);
    if (!event) return;
    file.Write(TakeEventText(event));
    ++exported;
  });
  if (state != DataFileState::Read) return 1;
  file.Write(kCalendarTail);
  if (!file.Commit()) return 1;
  Say("exported " + std::to_string(exported) + ", skipped " + std::to_string(total - exported));
  return 0;
}

int ImportFile(const std::string& input, const std::string& calendarFile) {
  size_t unreadable = 0;
  icalcomponent* root = ReadCalendarFile(input, &unreadable);
  if (!root) return 1;
  std::vector<EventGroup> groups = EventGroups(root);
  std::vector<EventItems> converted;
  converted.reserve(groups.size());
  for (const EventGroup& group : groups) converted.push_back(EventRecords(group.master, group.overrides));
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
  // An event the calendar already holds (its own export read back) is not added twice: the
  // calendar's records are read for their identities' hashes only.
  std::vector<uint64_t> hashes;
  DataFileState state = ForEachRecord([&](const ItemRecord& record) {
    if (own) hashes.push_back(IdentityHash(record));
  });
  if (state == DataFileState::Failed) {
    DropUnfilledCalendarFile();
    icalcomponent_free(root);
    return 1;
  }
  HeldUids held(std::move(hashes));
  std::vector<ItemRecord> added;
  added.reserve(total);
  ImportCounts counts;
  counts.skipped = unreadable;
  size_t already = 0;
  for (size_t i = 0; i < groups.size(); ++i) {
    EventItems& items = converted[i];
    if (own && held.Holds(groups[i].uid)) {
      ++already;
      const char* summary = groups[i].master ? icalcomponent_get_summary(groups[i].master) : nullptr;
      items = EventItems{};
      items.title = summary ? summary : "";
      items.notes.push_back("already in the calendar: skipped");
    }
    TellNotes(items);
    counts.Count(items.outcome);
    added.insert(added.end(), items.records.begin(), items.records.end());
    items = EventItems{};  // freed once taken: the records are in memory once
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
