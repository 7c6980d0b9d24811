// iCalendar files: read whole, made fit for libical and parsed by it, and their events grouped by
// UID (a recurring event with its changed occurrences).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "ical.h"

namespace ical {
namespace {

// The VCALENDARs of what libical parsed: the component itself, or the ones of a file of several.
std::vector<icalcomponent*> Calendars(icalcomponent* root) {
  if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) return {root};
  std::vector<icalcomponent*> found;
  for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
       c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
    found.push_back(c);
  return found;
}

// libical tells of what it cannot parse on standard error, in its own words ("file.c:786: ..."):
// those lines are kept from the user, who is told what was left out in the tool's words.
icalcomponent* ParseQuietly(const std::string& text, bool* complained) {
  std::fflush(stderr);
  FILE* sink = std::tmpfile();  // without one (a full disk), the complaints are not counted
  if (!sink) sink = std::fopen("/dev/null", "w");
  int kept = dup(STDERR_FILENO);
  bool quiet = sink && kept >= 0 && dup2(fileno(sink), STDERR_FILENO) >= 0;
  icalcomponent* root = icalparser_parse_string(text.c_str());
  if (quiet) {
    std::fflush(stderr);
    dup2(kept, STDERR_FILENO);
    *complained = std::ftell(sink) > 0;
  }
  if (kept >= 0) close(kept);
  if (sink) std::fclose(sink);
  return root;
}

size_t EventCount(icalcomponent* root) {
  size_t count = 0;
  for (icalcomponent* calendar : Calendars(root))
    count += static_cast<size_t>(icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT));
  return count;
}

}  // namespace

icalcomponent* ParseCalendarText(const std::string& bytes, const std::string& name, size_t* unreadable) {
  if (unreadable) *unreadable = 0;
  ScannedCalendar scanned;
  if (bytes.find('\0') == std::string::npos) scanned = ScanCalendarText(bytes);
  bool complained = false;
  icalcomponent* root = scanned.whole && !scanned.text.empty() ? ParseQuietly(scanned.text, &complained) : nullptr;
  if (root == nullptr || Calendars(root).empty()) {
    if (root) icalcomponent_free(root);
    Say(name + ": not an iCalendar file");
    return nullptr;
  }
  for (const std::string& message : scanned.refused) Say(message);
  size_t read = EventCount(root);
  size_t lost = scanned.events > read ? scanned.events - read : 0;
  if (lost > 0) Say(name + ": " + std::to_string(lost) + (lost > 1 ? " events" : " event") + " could not be read: skipped");
  else if (complained) Say(name + ": lines that are no iCalendar were left out");
  if (unreadable) *unreadable = lost + scanned.refusedEvents;
  return root;
}

icalcomponent* ReadCalendarFile(const std::string& path, size_t* unreadable) {
  std::stringstream bytes;
  if (path == "-") {
    bytes << std::cin.rdbuf();
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      Say(path + ": " + std::strerror(errno));
      return nullptr;
    }
    bytes << in.rdbuf();
  }
  return ParseCalendarText(bytes.str(), path == "-" ? std::string("standard input") : path, unreadable);
}

// Which of two versions of an event (masters of one UID) stands: the higher SEQUENCE, then the
// later DTSTAMP, then the first.
bool Newer(icalcomponent* a, icalcomponent* b) {
  int sa = icalcomponent_get_sequence(a), sb = icalcomponent_get_sequence(b);
  if (sa != sb) return sa > sb;
  return icaltime_compare(icalcomponent_get_dtstamp(a), icalcomponent_get_dtstamp(b)) > 0;
}

std::vector<EventGroup> EventGroups(icalcomponent* root) {
  StartFileLimits();
  std::vector<EventGroup> groups;
  std::vector<size_t> replaced;
  std::map<std::string, size_t> groupOf;
  for (icalcomponent* calendar : Calendars(root)) {
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
      const char* uid = icalcomponent_get_uid(e);
      // An event without UID is an event of its own.
      std::string key = uid && *uid ? std::string(uid) : std::string("\n").append(std::to_string(groups.size()));
      auto [at, added] = groupOf.emplace(key, groups.size());
      if (added) {
        groups.push_back({uid ? uid : "", nullptr, {}});
        replaced.push_back(0);
      }
      EventGroup& group = groups[at->second];
      if (!icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY)) {
        if (group.master) ++replaced[at->second];
        if (group.master == nullptr || Newer(e, group.master)) group.master = e;
      } else {
        group.overrides.push_back(e);
      }
    }
  }
  std::vector<EventGroup> whole;
  for (size_t i = 0; i < groups.size(); ++i) {
    EventGroup& group = groups[i];
    if (group.master) {
      if (replaced[i] > 0) {
        const char* summary = icalcomponent_get_summary(group.master);
        Say("\"" + std::string(summary ? summary : "") + "\": " + std::to_string(replaced[i]) + " older version" +
            (replaced[i] > 1 ? "s" : "") + " of the event (UID " + group.uid + ") replaced by its latest");
      }
      whole.push_back(group);
      continue;
    }
    // Changed occurrences of no event in the file: each an event of its own.
    for (icalcomponent* o : group.overrides) whole.push_back({group.uid, o, {}});
  }
  return whole;
}

}  // namespace ical
