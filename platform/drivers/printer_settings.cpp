// The printer drivers' settings in WIN.INI, the paper sizes, and the code page at the host's
// edge.
#include "printer_settings.h"

#include <sys/stat.h>

#include <vector>

#include "host_desktop.h"
#include "kernel/ansi_text.h"

namespace w16::drivers {

PrinterSettings::PrinterSettings(LPCSTR device, LPCSTR port)
    : section_(std::string(device ? device : "") + "," + (port ? port : "")) {}

std::string PrinterSettings::Get(const char* key, const char* fallback) const {
  // A value that fills the buffer may have been cut: read it again into a larger one, so that
  // a long folder or queue is never taken for a shorter one.
  std::vector<char> buffer(260);
  for (;;) {
    int length = GetProfileString(section_.c_str(), key, fallback, buffer.data(), (int)buffer.size());
    if (length < (int)buffer.size() - 1) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 4);
  }
}

void PrinterSettings::Set(const char* key, const std::string& value) const {
  WriteProfileString(section_.c_str(), key, value.c_str());
}

void PrinterSettings::Remove(const char* key) const {
  WriteProfileString(section_.c_str(), key, nullptr);
}

Paper PaperOf(const PrinterSettings& settings, Paper byDefault) {
  return PaperNamed(settings.Get("Paper")).value_or(byDefault);
}

void SetPaper(const PrinterSettings& settings, Paper paper, Paper byDefault) {
  if (paper == byDefault) {
    settings.Remove("Paper");
  } else {
    settings.Set("Paper", paper == Paper::A4 ? "A4" : "Letter");
  }
}

gdi::PageGeometry GeometryOf(Paper paper) {
  gdi::PageGeometry g;
  g.dpi = 300;
  if (paper == Paper::A4) {
    g.paperWidth = 2480;  // 210 x 297 mm
    g.paperHeight = 3508;
  } else {
    g.paperWidth = 2550;  // 8.5 x 11 inches
    g.paperHeight = 3300;
  }
  // As laser printers of the time: a quarter inch at the sides, a sixth at top and bottom.
  const int side = g.dpi / 4, edge = g.dpi / 6;
  g.printable = RECT{side, edge, g.paperWidth - side, g.paperHeight - edge};
  return g;
}

bool IsFolder(const std::string& hostPath) {
  struct stat st;
  return !hostPath.empty() && stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ToHost(const std::string& ansi) { return kernel::AnsiToUtf8(ansi); }

std::string FromHost(const std::string& utf8) { return kernel::Utf8ToAnsiLossy(utf8, false); }

}  // namespace w16::drivers
