// The drawing log: one JSON object per drawing call on any DC, in device coordinates of that
// DC, written to W16_DRAWLOG's file or kept in memory for tests.
#pragma once
#include <string>
#include <string_view>

#include <w16/gdi.h>

namespace w16::gdi {

struct Dc;

// Whether drawing calls are logged: -1 until the first DrawLogOn looks at W16_DRAWLOG, then 0 or
// 1. Every drawing call asks, so the answer is read inline.
extern int drawLogSwitch;
bool LookAtDrawLog();  // sets drawLogSwitch and answers DrawLogOn
inline bool DrawLogOn() { return drawLogSwitch < 0 ? LookAtDrawLog() : drawLogSwitch != 0; }
std::string JsonString(std::string_view ansi);  // a quoted JSON string of Windows-1252 text
std::string DeviceName(HWND hwnd);  // through the namer USER set

// One log line, written when it goes out of scope. Build it only when DrawLogOn().
class LogEntry {
 public:
  LogEntry(const Dc* dc, const char* op);
  ~LogEntry();
  LogEntry& Int(const char* name, long value);
  LogEntry& Text(const char* name, std::string_view ansi);
  LogEntry& Color(const char* name, COLORREF color);
  LogEntry& Bool(const char* name, bool value);
  LogEntry& Rect(const char* name, const RECT& r);
  LogEntry& Point(int x, int y);
  LogEntry& Points(int x, int y, int x2, int y2);
  LogEntry& Pen(HGDIOBJ pen);      // "pen" and "pen_width", nothing for a null pen
  LogEntry& Brush(HGDIOBJ brush);  // "brush", nothing for a hollow brush
  LogEntry& Font(HGDIOBJ font);    // "face", "height", "weight", "italic"
  LogEntry& Mode(int bkMode);

 private:
  void Key(const char* name);
  std::string line_;
  POINT shift_;  // device minus logical: points are logged in device coordinates
};

}  // namespace w16::gdi
