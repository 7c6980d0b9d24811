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
  icalcomponent* calendar = NewCalendar();
  icalcomponent_add_component(calendar, event);
  char* text = icalcomponent_as_ical_string_r(calendar);
  std::string file = text;
  icalmemory_free_buffer(text);
  icalcomponent_free(calendar);
  return file;
}

// The DTSTAMP of the event in an existing file, so that an unchanged item keeps its file.
bool FileStamp(const std::string& path, icaltimetype* stamp) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream bytes;
  bytes << in.rdbuf();
  icalcomponent* root = icalparser_parse_string(bytes.str().c_str());
  if (!root) return false;
  icalcomponent* event = icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT
                             ? root
                             : icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
  bool found = event && icalcomponent_get_first_property(event, ICAL_DTSTAMP_PROPERTY);
  if (found) *stamp = icalcomponent_get_dtstamp(event);
  icalcomponent_free(root);
  return found;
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
  // Items that came from the folder stay as the files they came in; an event whose items were
  // all deleted here loses its file.
  std::vector<bool> fromFolder(records.size(), false);
  size_t removed = 0;
  for (auto it = state.imported.begin(); it != state.imported.end();) {
    if (!RecordsOf(it->second, hashes, &fromFolder).empty() || it->second.keys.empty()) {
      ++it;
      continue;
    }
    if (unlink((dir + "/" + it->second.file).c_str()) == 0) ++removed;
    it = state.imported.erase(it);
  }
  std::map<std::string, std::vector<std::string>> exported;
  size_t written = 0, unchanged = 0, skipped = 0;
  icaltimetype now = StampNow();
  for (size_t i = 0; i < records.size(); ++i) {
    if (fromFolder[i]) continue;
    std::string path = dir + "/" + uids[i] + ".ics";
    icaltimetype stamp = now;
    bool existed = FileStamp(path, &stamp);
    std::string text = EventFileText(records[i], uids[i], stamp);
    if (text.empty()) {
      ExportedEvent(records[i], uids[i], now);  // tells why
      ++skipped;
      continue;
    }
    exported[uids[i]] = {hashes[i]};
    std::ifstream old(path, std::ios::binary);
    std::stringstream bytes;
    if (old) bytes << old.rdbuf();
    if (existed && bytes.str() == text) {
      ++unchanged;
      continue;
    }
    if (!WriteTextFile(path, EventFileText(records[i], uids[i], now))) return 1;
    ++written;
  }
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
    icalcomponent* root = ReadCalendarFile(dir + "/" + file);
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
