// The drawing log's writer: JSON Lines to a file (W16_DRAWLOG) or to memory (tests), and the
// device namer USER installs so a window's lines carry its top-level caption.
#include "draw_log.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "../kernel/ansi_text.h"
#include "dc.h"
#include "gdi/surface.h"
#include "objects.h"

namespace w16::gdi {

namespace {

// Builds one JSON object for each drawing call and collects the lines in this shared state, in
// memory and also in a file when one is open. A LogEntry starts its line with the device's
// members, the window and the operation; chained calls append more members, and its destructor
// closes and stores the line. Coordinates come in as logical and are written as device
// coordinates. LogEntry does not consult drawLogSwitch itself, so a caller tests whether the log
// is on before making one.
struct LogState {
  std::FILE* file = nullptr;
  std::string path;
  std::string text;  // every line of this run, for DrawLogText
  std::function<std::string(HWND)> namer;
};

LogState& State() {
  static LogState s;
  return s;
}

const char kHex[] = "0123456789abcdef";

}  // namespace

// -1 means that the environment has not been looked at yet; LookAtDrawLog and StartDrawLog settle
// it to 0 or 1.
int drawLogSwitch = -1;

bool LookAtDrawLog() {
  drawLogSwitch = 0;
  const char* path = std::getenv("W16_DRAWLOG");
  if (path && *path) StartDrawLog(path);
  return drawLogSwitch != 0;
}

void StartDrawLog(const char* path) {
  LogState& s = State();
  // The log is on even for a null or empty path, or a file that cannot be opened; lines then go to
  // memory alone.
  drawLogSwitch = 1;
  std::string wanted = path ? path : "";
  // Opening the same path again with "w" would wipe the lines already written.
  if (wanted == s.path) return;
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.path = wanted;
  if (!wanted.empty()) {
    s.file = std::fopen(wanted.c_str(), "w");
    if (!s.file) std::fprintf(stderr, "w16: cannot write the drawing log %s\n", wanted.c_str());
  }
}

// The reference is to the live text: it grows with later entries and is emptied by ClearDrawLog,
// which leaves the file alone.
const std::string& DrawLogText() { return State().text; }

void ClearDrawLog() { State().text.clear(); }

void SetDeviceNamer(std::function<std::string(HWND)> namer) { State().namer = std::move(namer); }

std::string DeviceName(HWND hwnd) {
  const LogState& s = State();
  return s.namer ? s.namer(hwnd) : std::string();
}

std::string JsonString(std::string_view ansi) {
  std::string utf8 = kernel::AnsiToUtf8(ansi);
  std::string out = "\"";
  // The bytes are taken as unsigned, so those of multibyte UTF-8 characters, 0x80 and up, are not
  // mistaken for control characters and pass through as they are.
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// The shift is taken once here, so the whole line uses the mapping in force when the entry was
// made.
LogEntry::LogEntry(const Dc* dc, const char* op) : line_("{"), shift_(LogicalShift(dc->state)) {
  // LogFields is appended without Key, so it must return complete members with no leading comma. A
  // DC whose device has gone starts with hwnd instead.
  if (dc->device) line_ += dc->device->LogFields(dc->hwnd);
  Int("hwnd", static_cast<long>(HandleValue(dc->hwnd)));
  Key("op");
  line_ += '"';
  // The operation and the key names are not escaped, so they must be plain text without quotes or
  // backslashes.
  line_ += op;
  line_ += '"';
}

// Nothing is stored before this point, so lines appear in the order in which entries are
// destroyed.
LogEntry::~LogEntry() {
  line_ += "}\n";
  LogState& s = State();
  s.text += line_;
  if (s.file) {
    std::fputs(line_.c_str(), s.file);
    std::fflush(s.file);  // the log must survive a program that ends abruptly
  }
}

void LogEntry::Key(const char* name) {
  // A length of 1 is just the opening brace, so the first member gets no comma.
  if (line_.size() > 1) line_ += ',';
  line_ += '"';
  line_ += name;
  line_ += "\":";
}

LogEntry& LogEntry::Int(const char* name, long value) {
  Key(name);
  line_ += std::to_string(value);
  return *this;
}

LogEntry& LogEntry::Text(const char* name, std::string_view ansi) {
  Key(name);
  line_ += JsonString(ansi);
  return *this;
}

LogEntry& LogEntry::Color(const char* name, COLORREF c) {
  Key(name);
  // Ten bytes fit exactly: two quotes, the #, six hex digits and the terminator.
  char buffer[10];
  std::snprintf(buffer, sizeof buffer, "\"#%02x%02x%02x\"", GetRValue(c), GetGValue(c), GetBValue(c));
  line_ += buffer;
  return *this;
}

LogEntry& LogEntry::Bool(const char* name, bool value) {
  Key(name);
  line_ += value ? "true" : "false";
  return *this;
}

LogEntry& LogEntry::Rect(const char* name, const RECT& r) {
  // The array holds two corners, not a width and height: with a shift of (10, 0), the box 0, 0,
  // 20, 5 is written as [10,0,30,5].
  Key(name);
  line_ += '[' + std::to_string(r.left + shift_.x) + ',' + std::to_string(r.top + shift_.y) + ',' +
           std::to_string(r.right + shift_.x) + ',' + std::to_string(r.bottom + shift_.y) + ']';
  return *this;
}

LogEntry& LogEntry::Point(int x, int y) { return Int("x", x + shift_.x).Int("y", y + shift_.y); }

LogEntry& LogEntry::Points(int x, int y, int x2, int y2) {
  return Point(x, y).Int("x2", x2 + shift_.x).Int("y2", y2 + shift_.y);
}

LogEntry& LogEntry::Pen(HGDIOBJ pen) {
  const GdiObject* o = Lookup(pen, ObjKind::Pen);
  // A null pen adds no members, so a line without "pen" had no outline; Brush treats a hollow
  // brush the same way.
  if (o && o->pen.style != PS_NULL) Color("pen", o->pen.color).Int("pen_width", o->pen.width);
  return *this;
}

LogEntry& LogEntry::Brush(HGDIOBJ brush) {
  const GdiObject* o = Lookup(brush, ObjKind::Brush);
  if (o && !o->brush.hollow) Color("brush", o->brush.color);
  return *this;
}

LogEntry& LogEntry::Font(HGDIOBJ font) {
  const GdiObject* o = Lookup(font, ObjKind::Font);
  if (!o) return *this;
  const LOGFONT& lf = o->font.logFont;
  return Text("face", lf.lfFaceName)
      .Int("height", lf.lfHeight)
      .Int("weight", lf.lfWeight)
      .Bool("italic", lf.lfItalic != 0);
}

LogEntry& LogEntry::Mode(int bkMode) {
  Key("mode");
  line_ += bkMode == OPAQUE ? "\"opaque\"" : "\"transparent\"";
  return *this;
}

}  // namespace w16::gdi
