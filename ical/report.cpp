// What the tool tells its user: one line each on standard error, so that an export written to
// standard output stays a clean iCalendar file. The store's failures come here too, never as a box.
#include <cstdio>

#include "ical.h"

namespace ical {

void Say(const std::string& message) {
  bool replaced = false;
  std::string line = ValidUtf8(message, &replaced);
  for (char& c : line)  // texts of events may hold line breaks: one message, one line
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  std::fprintf(stderr, "veltamo-ical: %s\n", line.c_str());
}

void PrintStoreMessage(LPCSTR text, LPCSTR caption) {
  std::string line = CalendarFileName() + ": ";
  if (caption && *caption) line += std::string(caption) + ": ";
  Say(line + AnsiToUtf8Text(text));
}

}  // namespace ical
