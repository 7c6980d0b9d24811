// veltamo-ical, the bridge between veltamo.cal and iCalendar: the calendar's items as all-day
// events and back, on the calendar's own item store, with libical for the iCalendar side. The
// functions of each file are listed under one heading per file.
#pragma once
#include <libical/ical.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "veltamo.h"

namespace ical {

struct Date {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const Date&) const = default;
};
Date NextDay(Date date);  // the calendar's month lengths
int Weekday(Date date);  // 0 = Sunday
std::string DateText(Date date);  // 1993-03-15, for reports
long long DayNumber(Date date);  // days since 0000-03-01, for any year
Date DateOfDay(long long number);

// The calendar's years (calendar_years.cpp), read as the calendar reads them: expansions, rule
// checks and hidden occurrences (in the record up to 2009, beside the file after it) keep to them,
// and the reports name them.
constexpr int kFirstYear = FIRST_CALENDAR_YEAR;
int LastYear();
std::string YearsText();  // "1990-2042"

// What an import takes of one file at most, so that no input costs unbounded time or memory. Each
// limit passed is told, naming the event.
constexpr int kMaxNesting = 10;  // components inside each other; real calendars use 3 or 4
constexpr size_t kMaxLineBytes = 1 << 20;  // an unfolded content line
constexpr size_t kMaxEventItems = 1000;  // records of one event: more make no calendar
constexpr size_t kMaxFileItems = 50000;  // records of one file beyond one an event
constexpr size_t kMaxEventSteps = 100000;  // occurrences of an event's rules walked, up to the calendar's last year
constexpr size_t kMaxFileSteps = 300000;  // the same for a file

// ---- report.cpp: what the tool tells its user, on standard error ----------------------------
// "veltamo-ical: message" on one line: line breaks and controls as blanks, what is no UTF-8 as "?".
void Say(const std::string& message);
// The store's failure messages, printed rather than shown in a box.
void PrintStoreMessage(LPCSTR text, LPCSTR caption);

// ---- data_file.cpp: the calendar file, reached through the layer as the calendar reaches it --
// The file the store works on: path, or the calendar folder's veltamo.cal when path is empty.
// Enters its folder (creating the calendar folder when create is set); false after a message.
bool SelectCalendarFile(const std::string& path, bool create);
const std::string& CalendarFileName();  // as given, for messages
enum class DataFileState { Read, Missing, Failed };
// Every record of the file in order; Failed after a message (a file the calendar rejects gets
// the calendar's own).
DataFileState ReadRecords(std::vector<ItemRecord>* records);
// The same, each record handed to take as it is read: memory does not grow with the file.
DataFileState ForEachRecord(const std::function<void(const ItemRecord&)>& take);
// Changes the file in one rewrite, all or nothing: the records at the indexes removed (0 = the
// first, ascending) go and the added ones come behind the rest. The caller holds the store's lock
// (DataFileLock) from the reading of the records on, so the indexes are the file's. False after
// the store's message; the file is then as it was.
bool RewriteRecords(const std::vector<size_t>& removed, const std::vector<ItemRecord>& added);
// Whether count more records fit in the calendar file below its limit; false after the store's
// message.
bool RoomForImport(size_t count);
// A calendar file that was not there when it was selected and holds no item (its lock made it, a
// failed import left its header only) is removed, the lock held: the run leaves it as it found it.
void DropUnfilledCalendarFile();
// OutputFile::Open and WriteTextFile for a file of the user's data: created for the user alone,
// or keeping the mode of the file it replaces.
class OutputFile;
bool OpenPrivateFile(OutputFile* file, const std::string& path);
bool WritePrivateFile(const std::string& path, const std::string& text);

// ---- record_days.cpp: where the calendar shows a record, by the month loading's placement ---
std::vector<int> DaysShown(const ItemRecord& record, int year, int month);
// The dates on which the record's occurrence is hidden, in the record's masks and after 2009.
std::vector<Date> HiddenDates(const ItemRecord& record);
// Hides the record's occurrence on date (from 1990 on) as the today-only deletion does.
void HideOn(ItemRecord* record, Date date);

// ---- item_uid.cpp: stable identifiers of records --------------------------------------------
// What identifies a record: its kind, rule, date and text as the month loading reads them, not
// its hidden occurrences, so that hiding one keeps the item's identity.
std::string IdentityKey(const ItemRecord& record);
// The identity and the hidden occurrences: equal for records the calendar shows alike.
std::string ContentKey(const ItemRecord& record);
uint64_t KeyHashValue(const std::string& key);
std::string KeyHash(const std::string& key);  // its value in 16 hex digits
uint64_t IdentityHash(const ItemRecord& record);  // KeyHashValue of IdentityKey
// The UIDs of a file's records in order: "veltamo-" and the identity's hash, with a counter
// ("-2", "-3", ...) only among records of the same hash. Made from the hashes of every record,
// the numbering keeps only those held more than once, so records can come one by one.
class UidNumbering {
 public:
  explicit UidNumbering(std::vector<uint64_t> hashes);  // every record's, in any order
  std::string Next(uint64_t hash);  // the UID of the next record of the file, of this hash
 private:
  std::unordered_map<uint64_t, int> seen_;
};
std::vector<std::string> RecordUids(const std::vector<ItemRecord>& records);
// Whether a UID is one of the records of the hashes given (every record's of a calendar): 8
// bytes a record rather than the UIDs themselves.
class HeldUids {
 public:
  explicit HeldUids(std::vector<uint64_t> hashes);
  bool Holds(const std::string& uid) const;
 private:
  std::vector<uint64_t> hashes_;  // sorted
};

// ---- text.cpp: item texts between Windows-1252 and UTF-8 ------------------------------------
std::string AnsiToUtf8Text(const char* ansi);
// Bytes as UTF-8: each sequence that is none becomes "?"; *replaced tells whether one was.
std::string ValidUtf8(const std::string& bytes, bool* replaced);
std::string Trimmed(const std::string& text);  // without blanks and tabs at either end
// A text as a record holds it: Windows-1252 ("?" for what the code page lacks or what is no
// UTF-8), controls as blanks, no blanks at the ends, at most 79 characters as the Items dialog
// saves; *cut tells whether it was cut, *invalid whether bytes were no UTF-8.
std::string RecordText(const std::string& utf8, bool* cut, bool* invalid);

// ---- record_events.cpp: a record as an all-day VEVENT ---------------------------------------
// The event of a record, stamped with stamp; null with *why when the calendar shows it on no day.
icalcomponent* RecordEvent(const ItemRecord& record, const std::string& uid, icaltimetype stamp, std::string* why);
// An event that a changed record came from, changed to match it: its days (all-day, as the
// record holds them: date, rule, hidden days) replaced, the summary with the record's text when
// summary is set, the sequence counted up, every other property kept. False when the record
// shows on no day.
bool UpdateEventFromRecord(icalcomponent* event, const ItemRecord& record, bool summary, icaltimetype stamp);
// The same for days hidden since, each an EXDATE in the form of the event's DTSTART, the rest as
// it was; false for an event without DTSTART.
bool HideEventDates(icalcomponent* event, const std::vector<Date>& dates, icaltimetype stamp);
icalcomponent* NewCalendar();  // a VCALENDAR with VERSION and PRODID
// NewCalendar's text around its events, as libical writes it with them: the lines before the
// events, and the last line; so events can be written one by one.
const std::string& CalendarHead();
constexpr char kCalendarTail[] = "END:VCALENDAR\r\n";
std::string TakeEventText(icalcomponent* event);  // its text; the event is freed
icaltimetype StampNow();  // SOURCE_DATE_EPOCH when set, for reproducible files

// ---- event_records.cpp: an event as the records the calendar can hold -----------------------
enum class Outcome { Imported, Expanded, Skipped };
struct EventItems {
  Outcome outcome = Outcome::Skipped;
  std::vector<ItemRecord> records;
  std::vector<std::string> notes;  // what the user is told: cuts, expansions, the reason of a skip
  std::string title;  // the event's summary, for the notes
};
// master: a VEVENT without RECURRENCE-ID; overrides: the ones of its UID with one. The limits of
// an event and of its file apply (EventGroups starts a file's).
EventItems EventRecords(icalcomponent* master, const std::vector<icalcomponent*>& overrides);

// ---- event_rules.cpp: recurrence rules that have a Veltamo form ----------------------------
// The repeating records (text empty, nothing hidden) that show exactly the days of rule started
// on start; empty when the rule has no such form.
std::vector<ItemRecord> RuleRecords(const icalrecurrencetype& rule, Date start);

void StartFileLimits();  // the limits of a file count from here

// ---- ics_scan.cpp: iCalendar bytes made fit for the parser ---------------------------------
struct ScannedCalendar {
  std::string text;  // CRLF lines, folded, every END matching its BEGIN
  bool whole = false;  // every component ended: else text is empty
  size_t events = 0;  // VEVENTs of a VCALENDAR in text
  size_t refusedEvents = 0;  // the ones left out for a limit
  std::vector<std::string> refused;  // what was left out and why, one message each
};
ScannedCalendar ScanCalendarText(const std::string& bytes);

// ---- ics_file.cpp: iCalendar files ----------------------------------------------------------
// The VCALENDAR of iCalendar bytes, name standing for them in messages; null after a message
// when they are none. What was left out is told; *unreadable (when given) counts the events.
icalcomponent* ParseCalendarText(const std::string& bytes, const std::string& name, size_t* unreadable);
// The same for a file ("-": standard input).
icalcomponent* ReadCalendarFile(const std::string& path, size_t* unreadable = nullptr);
// Every event of a calendar, grouped by UID: the master first, then its overrides. Of several
// masters of one UID (versions of an event) the highest SEQUENCE, then the latest DTSTAMP, is
// kept, the others told as replaced. Starts the file's limits.
struct EventGroup {
  std::string uid;
  icalcomponent* master = nullptr;
  std::vector<icalcomponent*> overrides;
};
std::vector<EventGroup> EventGroups(icalcomponent* calendar);

// ---- output_file.cpp: files written whole or not at all ---------------------------------------
// A file written as its text comes: beside path, renamed over it at Commit once on the disk;
// "-" is standard output, written as it comes. Uncommitted, the temporary goes.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();
  bool Open(const std::string& path);  // false after a message; the mode is the umask's
  bool Write(const char* data, size_t size);  // false once a write failed (Commit tells)
  bool Write(const std::string& text) { return Write(text.data(), text.size()); }
  bool Commit();  // false after a message, the target as it was
 private:
  friend class FileBatch;
  bool Flush();
  bool Finish(bool durable);  // written out and closed, fsynced when durable
  void Fail();  // the temporary removed and the failure told
  std::string path_, temporary_, buffer_;
  int fd_ = -1;
  int error_ = 0;
};
// Writes text to path ("-": standard output) whole or not at all; false after a message.
bool WriteTextFile(const std::string& path, const std::string& text);
// Files of one folder written whole, made durable together at Commit: one sync of the disk, then
// each renamed into place and the folder synced. The temporaries of an uncommitted batch go.
class FileBatch {
 public:
  FileBatch() = default;
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;
  ~FileBatch();
  bool Add(const std::string& path, const std::string& text);  // false after a message
  bool Commit(const std::string& dir);  // every file in its place and durable; false after a message
 private:
  std::vector<std::pair<std::string, std::string>> pending_;  // temporary, target
};

// ---- convert.cpp: export to and import from one iCalendar file, and their common steps -------
// Each command returns the exit code: 0 done, 1 failed (after a message).
int ExportFile(const std::string& calendarFile, const std::string& output);
int ImportFile(const std::string& input, const std::string& calendarFile);
// Reads the selected calendar file; a missing one is empty when create is set (the first save
// creates it). False after a message.
bool ReadCalendar(bool create, std::vector<ItemRecord>* records);
// The event of a record, or null after telling why it has none.
icalcomponent* ExportedEvent(const ItemRecord& record, const std::string& uid, icaltimetype stamp);
void TellNotes(const EventItems& items);
struct ImportCounts {
  size_t imported = 0, expanded = 0, skipped = 0, written = 0;
  size_t outside = 0;  // single items added outside the years the calendar shows
  void Count(Outcome outcome);
  void CountOutside(const std::vector<ItemRecord>& added);
};
void TellImportSummary(const ImportCounts& counts);

// ---- vdir.cpp: one .ics file per item, as vdirsyncer and khal keep calendars ---------------
int ExportVdir(const std::string& dir, const std::string& calendarFile);
int ImportVdir(const std::string& dir, const std::string& calendarFile);

// ---- command_line.cpp: the tool's entry -----------------------------------------------------
int IcalMain(int argc, char** argv);

}  // namespace ical
