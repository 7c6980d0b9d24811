// Item texts between the calendar's Windows-1252 and the UTF-8 of iCalendar, through the layer's
// own conversion, cut to what a record holds as the Items dialog cuts what is typed.
#include "ical.h"

namespace ical {

namespace {
constexpr size_t kTextLimit = 79;  // the Items dialog's field keeps 79 characters

// The length of the UTF-8 sequence at text[at], 0 when none starts there (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF).
size_t SequenceLength(const std::string& text, size_t at) {
  auto byte = [&](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
  unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0) return 0;
  unsigned low = 0x80, high = 0xBF;  // the second byte's range
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}
}  // namespace

std::string AnsiToUtf8Text(const char* ansi) {
  std::string text(std::char_traits<char>::length(ansi) * 3 + 1, '\0');
  text.resize(W16AnsiToUtf8(ansi, text.data(), static_cast<int>(text.size())));
  return text;
}

std::string ValidUtf8(const std::string& bytes, bool* replaced) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    size_t length = SequenceLength(bytes, at);
    if (length == 0) {
      text += '?';
      *replaced = true;
      ++at;
    } else {
      text.append(bytes, at, length);
      at += length;
    }
  }
  return text;
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string RecordText(const std::string& utf8, bool* cut, bool* invalid) {
  std::string line = ValidUtf8(utf8, invalid);
  for (char& c : line)  // a day's item is one line
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  line = Trimmed(line);
  std::string ansi(line.size() + 1, '\0');
  ansi.resize(W16Utf8ToAnsi(line.c_str(), ansi.data(), static_cast<int>(ansi.size())));
  *cut = ansi.size() > kTextLimit;
  if (*cut) ansi.resize(kTextLimit);
  return ansi;
}

}  // namespace ical
