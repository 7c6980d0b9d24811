// Any bytes as an iCalendar file, read as import reads one: made fit for libical and parsed by it,
// and every event turned into the records the calendar would hold, with its recurrence expanded
// where it has no Veltamo form.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ical.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (setenv("TZ", "UTC", 1), icalerror_set_errors_are_fatal(0), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  icalcomponent* root = ical::ParseCalendarText(text, "input", nullptr);
  if (!root) return 0;
  for (const ical::EventGroup& group : ical::EventGroups(root)) ical::EventRecords(group.master, group.overrides);
  icalcomponent_free(root);
  return 0;
}
