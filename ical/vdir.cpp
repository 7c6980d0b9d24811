// The calendar as a vdir, one .ics file per item named by its UID, as vdirsyncer syncs with a
// CalDAV server and khal reads. A state file in the folder remembers which files the tool wrote
// (by UID, with the record each was written from) and which events it imported (by UID, with the
// records they became), so that an import takes only what changed elsewhere since, and an export
// never doubles what came from elsewhere. Both hold the calendar file's lock from reading the
// state to writing it, so that two runs, or a run and a calendar, never act on each other's
// half-done work; an import changes the calendar file in one rewrite, all or nothing.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ical.h"

namespace ical {
namespace {

const char kStateName[] = ".veltamo-ical";  // not .ics: vdirsyncer and khal pass it by

struct Imported {
  std::string file;  // its name in the folder
  std::vector<std::string> keys;  // content hashes of the records it became, sorted
};
struct State {
  // UIDs of the files the tool wrote, each with the content hash of the record it was written
  // from (empty in a state of an older version: unknown).
  std::map<std::string, std::vector<std::string>> exported;
  std::map<std::string, Imported> imported;
};

// UIDs are free text: tabs, line ends and '%' travel as %XX in the state's tab-separated lines.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t' || c == '\n' || c == '\r' || c == '%') {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  return fields;
}

State ReadState(const std::string& dir) {
  State state;
  std::ifstream in(dir + "/" + kStateName);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f = Fields(line, '\t');
    if ((f.size() == 2 || f.size() == 3) && f[0] == "exported")
      state.exported[Unescape(f[1])] = f.size() == 3 ? Fields(f[2], ',') : std::vector<std::string>{};
    if (f.size() >= 3 && f[0] == "imported")
      state.imported[Unescape(f[1])] = {Unescape(f[2]), f.size() > 3 ? Fields(f[3], ',') : std::vector<std::string>{}};
  }
  return state;
}

bool WriteState(const std::string& dir, const State& state) {
  std::string text = "# veltamo-ical: the files it wrote here and the events it took from here\n";
  for (const auto& [uid, keys] : state.exported) {
    text += "exported\t" + Escape(uid);
    for (size_t i = 0; i < keys.size(); ++i) text += (i ? "," : "\t") + keys[i];
    text += "\n";
  }
  for (const auto& [uid, imported] : state.imported) {
    text += "imported\t" + Escape(uid) + "\t" + Escape(imported.file) + "\t";
    for (size_t i = 0; i < imported.keys.size(); ++i) text += (i ? "," : "") + imported.keys[i];
    text += "\n";
  }
  return WritePrivateFile(dir + "/" + kStateName, text);
}

std::vector<std::string> IcsFiles(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ics") == 0 && name[0] != '.') names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> ContentHashes(const std::vector<ItemRecord>& records) {
  std::vector<std::string> hashes;
  for (const ItemRecord& record : records) hashes.push_back(KeyHash(ContentKey(record)));
  return hashes;
}

// The records (by index) that an imported event's keys stand for, one record per key, none taken
// twice; *taken marks them.
std::vector<size_t> RecordsOf(const Imported& imported, const std::vector<std::string>& hashes, std::vector<bool>* taken) {
  std::vector<size_t> found;
  for (const std::string& key : imported.keys)
    for (size_t i = 0; i < hashes.size(); ++i)
      if (!(*taken)[i] && hashes[i] == key) {
        (*taken)[i] = true;
        found.push_back(i);
        break;
      }
  return found;
}

// The file text of one item's event, stamped with stamp.
std::string EventFileText(const ItemRecord& record, const std::string& uid, icaltimetype stamp) {
  std::string why;
  icalcomponent* event = RecordEvent(record, uid, stamp, &why);
  if (!event) return "";
  return CalendarHead() + TakeEventText(event) + kCalendarTail;
}

// The DTSTAMP of the event in an existing file, so that an unchanged item keeps its file, and
// the file's text (*text) to compare with.
bool FileStamp(const std::string& path, icaltimetype* stamp, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream bytes;
  bytes << in.rdbuf();
  *text = bytes.str();
  icalcomponent* root = icalparser_parse_string(text->c_str());
  if (!root) return false;
  icalcomponent* event = icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT
                             ? root
                             : icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
  bool found = event && icalcomponent_get_first_property(event, ICAL_DTSTAMP_PROPERTY);
  if (found) *stamp = icalcomponent_get_dtstamp(event);
  icalcomponent_free(root);
  return found;
}

// What identifies a record but its text: its kind, rule and date.
std::string DaysKey(const ItemRecord& record) {
  std::string key = IdentityKey(record);
  return key.substr(0, key.size() - std::char_traits<char>::length(record.text));
}

// The record that the one record of an imported event became when it was changed here: the one
// record, not otherwise accounted for, that kept the most of it (all but its hidden days, else its
// days, else its text); none when no such record, or more than one, is found.
bool ChangedRecord(const ItemRecord& was, const std::vector<ItemRecord>& records, const std::vector<bool>& taken,
                   size_t* index) {
  auto same = [&](int tier, const ItemRecord& r) {
    if (tier == 0) return IdentityKey(r) == IdentityKey(was);
    if (tier == 1) return DaysKey(r) == DaysKey(was);
    return std::strcmp(r.text, was.text) == 0;
  };
  for (int tier = 0; tier < 3; ++tier) {
    size_t found = 0, count = 0;
    for (size_t i = 0; i < records.size(); ++i)
      if (!taken[i] && same(tier, records[i])) found = i, ++count;
    if (count == 1) {
      *index = found;
      return true;
    }
    if (count > 1) return false;
  }
  return false;
}

// The file text of an imported event updated to show the changed record, or "" when the file is
// no longer what was imported or the update would not read back as the record. In place, only
// what changed is touched: a new text (after the time a timed event's items begin with) and
// newly hidden days; else the days are replaced whole, as all-day ones.
std::string UpdatedEventText(const std::string& original, const std::string& uid, const std::string& key,
                             const std::vector<ItemRecord>& records, const std::vector<bool>& taken, bool inPlace,
                             icaltimetype now, size_t* index) {
  icalcomponent* root = icalparser_parse_string(original.c_str());
  if (!root) return "";
  std::string text;
  for (const EventGroup& group : EventGroups(root)) {
    if (group.uid != uid || !group.master) continue;
    EventItems was = EventRecords(group.master, group.overrides);
    if (was.records.size() != 1 || KeyHash(ContentKey(was.records[0])) != key) break;
    if (!ChangedRecord(was.records[0], records, taken, index)) break;
    const ItemRecord& before = was.records[0];
    const ItemRecord& changed = records[*index];
    bool newText = std::strcmp(changed.text, before.text) != 0;
    bool updated;
    if (inPlace) {
      if (DaysKey(changed) != DaysKey(before)) break;
      const char* summary = icalcomponent_get_summary(group.master);
      bool cut, invalid;
      std::string shown = RecordText(summary ? summary : "", &cut, &invalid), all = before.text;
      bool prefixed = all.size() >= shown.size() && all.compare(all.size() - shown.size(), shown.size(), shown) == 0;
      std::string prefix = prefixed ? all.substr(0, all.size() - shown.size()) : "";
      if (newText && (!prefixed || std::string(changed.text).rfind(prefix, 0) != 0)) break;
      if (newText) icalcomponent_set_summary(group.master, AnsiToUtf8Text(changed.text + prefix.size()).c_str());
      std::vector<Date> hidden = HiddenDates(changed), hiddenBefore = HiddenDates(before), added;
      for (Date date : hidden)
        if (std::find(hiddenBefore.begin(), hiddenBefore.end(), date) == hiddenBefore.end()) added.push_back(date);
      updated = HideEventDates(group.master, added, now);
    } else {
      // A timed event's text shows its time: once its days are the record's, so is its summary.
      bool timed = !icalcomponent_get_dtstart(group.master).is_date;
      for (icalcomponent* moved : group.overrides) {  // occurrences of the days it had
        icalcomponent_remove_component(icalcomponent_get_parent(moved), moved);
        icalcomponent_free(moved);
      }
      updated = UpdateEventFromRecord(group.master, changed, newText || timed, now);
    }
    EventItems after = updated ? EventRecords(group.master, {}) : EventItems{};
    if (after.records.size() != 1 || ContentKey(after.records[0]) != ContentKey(changed)) break;
    char* file = icalcomponent_as_ical_string_r(root);
    text = file;
    icalmemory_free_buffer(file);
    break;
  }
  icalcomponent_free(root);
  return text;
}

// An imported event whose record was changed here, updated in its own file: the same file and
// UID, the days and the text the calendar now shows, everything else the event held kept. False
// (the file untouched) when no changed record is found for it or the update fails.
bool UpdateChangedEvent(const std::string& path, const std::string& uid, const Imported& imported,
                        const std::vector<ItemRecord>& records, const std::vector<bool>& taken, icaltimetype now,
                        size_t* index) {
  if (imported.keys.size() != 1) return false;  // an event expanded into several items stays as it is
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string text = UpdatedEventText(bytes.str(), uid, imported.keys[0], records, taken, true, now, index);
  if (text.empty()) text = UpdatedEventText(bytes.str(), uid, imported.keys[0], records, taken, false, now, index);
  return !text.empty() && WriteTextFile(path, text);
}

std::vector<std::string> Sorted(std::vector<std::string> keys) {
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace

int ExportVdir(const std::string& dir, const std::string& calendarFile) {
  std::vector<ItemRecord> records;
  if (!SelectCalendarFile(calendarFile, false)) return 1;
  DataFileLock lock(nullptr, FALSE, "File Error");
  if (!ReadCalendar(false, &records)) return 1;
  if (!IsFolder(dir) && mkdir(dir.c_str(), 0700) != 0) {
    Say(dir + ": " + std::strerror(errno));
    return 1;
  }
  State state = ReadState(dir);
  std::vector<std::string> uids = RecordUids(records);
  std::vector<std::string> hashes = ContentHashes(records);
  // Items that came from the folder stay as the files they came in; an event whose item was
  // changed here is updated in its file; an event whose items were all deleted here loses it.
  std::vector<bool> fromFolder(records.size(), false);
  std::vector<std::string> gone;
  for (const auto& [uid, imported] : state.imported)
    if (RecordsOf(imported, hashes, &fromFolder).empty() && !imported.keys.empty()) gone.push_back(uid);
  // Own items exported as they are now are no changed imported ones.
  std::vector<bool> accounted = fromFolder;
  for (size_t i = 0; i < records.size(); ++i) {
    auto own = state.exported.find(uids[i]);
    if (own != state.exported.end() && own->second == std::vector<std::string>{hashes[i]}) accounted[i] = true;
  }
  size_t removed = 0, updated = 0;
  icaltimetype now = StampNow();
  for (const std::string& uid : gone) {
    Imported& imported = state.imported[uid];
    size_t index;
    if (UpdateChangedEvent(dir + "/" + imported.file, uid, imported, records, accounted, now, &index)) {
      fromFolder[index] = accounted[index] = true;
      imported.keys = {hashes[index]};
      ++updated;
      continue;
    }
    if (unlink((dir + "/" + imported.file).c_str()) == 0) ++removed;
    state.imported.erase(uid);
  }
  std::map<std::string, std::vector<std::string>> exported;
  size_t written = updated, unchanged = 0, skipped = 0;
  FileBatch batch;
  for (size_t i = 0; i < records.size(); ++i) {
    if (fromFolder[i]) continue;
    std::string path = dir + "/" + uids[i] + ".ics";
    icaltimetype stamp = now;
    std::string before;
    bool existed = FileStamp(path, &stamp, &before);
    std::string text = EventFileText(records[i], uids[i], stamp);
    if (text.empty()) {
      ExportedEvent(records[i], uids[i], now);  // tells why
      ++skipped;
      continue;
    }
    exported[uids[i]] = {hashes[i]};
    if (existed && before == text) {
      ++unchanged;
      continue;
    }
    if (!batch.Add(path, existed ? EventFileText(records[i], uids[i], now) : text)) return 1;
    ++written;
  }
  // One sync for all of them: durable when the command returns, each whole or not there.
  if (!batch.Commit(dir)) return 1;
  for (const auto& [uid, keys] : state.exported)
    if (!exported.count(uid) && unlink((dir + "/" + uid + ".ics").c_str()) == 0) ++removed;
  state.exported = exported;
  if (!WriteState(dir, state)) return 1;
  Say(dir + ": " + std::to_string(written) + " written, " + std::to_string(unchanged) + " unchanged, " +
      std::to_string(removed) + " removed, " + std::to_string(skipped) + " skipped");
  return 0;
}

int ImportVdir(const std::string& dir, const std::string& calendarFile) {
  if (!IsFolder(dir)) {
    Say(dir + ": no such folder");
    return 1;
  }
  std::vector<ItemRecord> records;
  if (!SelectCalendarFile(calendarFile, true)) return 1;
  DataFileLock lock(nullptr, TRUE, "File Error");
  if (!ReadCalendar(true, &records)) {
    DropUnfilledCalendarFile();
    return 1;
  }
  State state = ReadState(dir);
  std::vector<std::string> uids = RecordUids(records);
  std::vector<std::string> hashes = ContentHashes(records);
  std::map<std::string, size_t> recordOf;
  for (size_t i = 0; i < uids.size(); ++i) recordOf[uids[i]] = i;
  std::vector<bool> removing(records.size(), false);
  std::vector<ItemRecord> added;
  std::set<std::string> present;
  ImportCounts counts;
  size_t changed = 0, deleted = 0;
  std::set<std::string> unread;  // files that could not be read: their items stay as they are
  auto take = [&](const std::string& uid, const std::string& file, const EventItems& items) {
    TellNotes(items);
    counts.Count(items.outcome);
    added.insert(added.end(), items.records.begin(), items.records.end());
    state.imported[uid] = {file, Sorted(ContentHashes(items.records))};
  };
  for (const std::string& file : IcsFiles(dir)) {
    size_t unreadable = 0;
    icalcomponent* root = ReadCalendarFile(dir + "/" + file, &unreadable);
    counts.skipped += unreadable;
    if (!root) {
      // Told; skipped, so that one bad file never stops the sync of the others, now or later.
      unread.insert(file);
      continue;
    }
    for (const EventGroup& group : EventGroups(root)) {
      if (group.uid.empty()) continue;  // a vdir item without UID cannot be remembered
      present.insert(group.uid);
      EventItems items = EventRecords(group.master, group.overrides);
      std::vector<std::string> keys = Sorted(ContentHashes(items.records));
      auto own = recordOf.find(group.uid);
      auto written = state.exported.find(group.uid);
      if (written != state.exported.end() || own != recordOf.end()) {
        // The tool's own file: nothing new unless it was changed elsewhere since it was written.
        // A file as it was written is no news even when the item changed here since: that
        // change goes out with the next export.
        bool asWritten = written != state.exported.end() && !written->second.empty() && keys == written->second;
        if (own == recordOf.end() || asWritten || keys == std::vector<std::string>{hashes[own->second]}) continue;
        removing[own->second] = true;
        state.exported.erase(group.uid);
        take(group.uid, file, items);
        ++changed;
        continue;
      }
      auto before = state.imported.find(group.uid);
      if (before != state.imported.end()) {
        if (before->second.keys == keys) continue;
        RecordsOf(before->second, hashes, &removing);  // the records it became give way
        take(group.uid, file, items);
        ++changed;
        continue;
      }
      take(group.uid, file, items);
    }
    icalcomponent_free(root);
  }
  // A file that could not be read is still there: its events were not deleted.
  for (const auto& [uid, keys] : state.exported)
    if (unread.count(uid + ".ics")) present.insert(uid);
  for (const auto& [uid, imported] : state.imported)
    if (unread.count(imported.file)) present.insert(uid);
  // What was deleted elsewhere goes here too.
  for (auto it = state.exported.begin(); it != state.exported.end();) {
    auto own = recordOf.find(it->first);
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    if (own != recordOf.end() && !removing[own->second]) {
      removing[own->second] = true;
      ++deleted;
    }
    it = state.exported.erase(it);
  }
  for (auto it = state.imported.begin(); it != state.imported.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    deleted += RecordsOf(it->second, hashes, &removing).size();
    it = state.imported.erase(it);
  }
  // The records read under the lock are the file's: they go by their places in it, all in the
  // one rewrite that adds the new ones.
  std::vector<size_t> removed;
  for (size_t i = 0; i < records.size(); ++i)
    if (removing[i]) removed.push_back(i);
  counts.CountOutside(added);
  bool ok = RewriteRecords(removed, added);
  if (ok) counts.written = added.size();
  DropUnfilledCalendarFile();
  // The state follows the calendar only once the calendar has taken everything.
  ok = ok && WriteState(dir, state);
  TellImportSummary(counts);
  if (changed || deleted)
    Say(std::to_string(changed) + " changed elsewhere, " + std::to_string(deleted) + " items deleted elsewhere removed");
  if (!unread.empty()) Say(std::to_string(unread.size()) + " files of " + dir + " could not be read: skipped");
  return ok ? 0 : 1;
}

}  // namespace ical
