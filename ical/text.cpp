// Item texts between the calendar's Windows-1252 and the UTF-8 of iCalendar, through the layer's
// own conversion, cut to what a record holds as the Items dialog cuts what is typed.
#include "ical.h"

namespace ical {

namespace {
constexpr size_t kTextLimit = 79;  // the Items dialog's field keeps 79 characters
}

std::string AnsiToUtf8Text(const char* ansi) {
  std::string text(std::char_traits<char>::length(ansi) * 3 + 1, '\0');
  text.resize(W16AnsiToUtf8(ansi, text.data(), static_cast<int>(text.size())));
  return text;
}

std::string RecordText(const std::string& utf8, bool* cut) {
  std::string line = utf8;
  for (char& c : line)  // a day's item is one line
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  std::string ansi(line.size() + 1, '\0');
  ansi.resize(W16Utf8ToAnsi(line.c_str(), ansi.data(), static_cast<int>(ansi.size())));
  *cut = ansi.size() > kTextLimit;
  if (*cut) ansi.resize(kTextLimit);
  return ansi;
}

}  // namespace ical
