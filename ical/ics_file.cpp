// iCalendar files: read whole and parsed by libical, their events grouped by UID (a recurring
// event with its changed occurrences).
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

}  // namespace

icalcomponent* ReadCalendarFile(const std::string& path) {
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
  std::string text = bytes.str();
  icalcomponent* root = text.find('\0') == std::string::npos ? icalparser_parse_string(text.c_str()) : nullptr;
  if (root == nullptr || Calendars(root).empty()) {
    if (root) icalcomponent_free(root);
    Say((path == "-" ? std::string("standard input") : path) + ": not an iCalendar file");
    return nullptr;
  }
  return root;
}

std::vector<EventGroup> EventGroups(icalcomponent* root) {
  std::vector<EventGroup> groups;
  std::map<std::string, size_t> groupOf;
  std::vector<icalcomponent*> orphans;  // changed occurrences of no event in the file
  for (icalcomponent* calendar : Calendars(root)) {
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
      const char* uid = icalcomponent_get_uid(e);
      // An event without UID is an event of its own.
      std::string key = uid && *uid ? std::string(uid) : std::string("\n").append(std::to_string(groups.size()));
      auto [at, added] = groupOf.emplace(key, groups.size());
      if (added) groups.push_back({uid ? uid : "", nullptr, {}});
      EventGroup& group = groups[at->second];
      if (icaltime_is_null_time(icalcomponent_get_recurrenceid(e)) && group.master == nullptr)
        group.master = e;
      else
        group.overrides.push_back(e);
    }
  }
  std::vector<EventGroup> whole;
  for (EventGroup& group : groups) {
    if (group.master) {
      whole.push_back(group);
      continue;
    }
    for (icalcomponent* o : group.overrides) whole.push_back({group.uid, o, {}});
  }
  return whole;
}

}  // namespace ical
