// What the printer drivers share: their settings in WIN.INI under [device,port], the paper
// sizes they offer, and host paths and texts in the layer's code page.
#pragma once
#include <string>

#include <w16/w16.h>

#include "gdi/printer_device.h"

namespace w16::drivers {

// A printer's settings live in WIN.INI's section "device,port", as Windows drivers keep them.
class PrinterSettings {
 public:
  PrinterSettings(LPCSTR device, LPCSTR port);
  std::string Get(const char* key, const char* fallback = "") const;  // whole, however long
  void Set(const char* key, const std::string& value) const;
  void Remove(const char* key) const;
  const std::string& Section() const { return section_; }

 private:
  std::string section_;
};

enum class Paper { Letter, A4 };
// The "Paper" setting, or the driver's default paper when it names none.
Paper PaperOf(const PrinterSettings& settings, Paper byDefault);
// Keeps a paper other than the default; the default itself is not kept, so that the printer
// follows it when it changes.
void SetPaper(const PrinterSettings& settings, Paper paper, Paper byDefault);
// The sheet at 300 dpi, less the edges the printer cannot reach.
gdi::PageGeometry GeometryOf(Paper paper);

bool IsFolder(const std::string& hostPath);

// Host paths and texts go through WIN.INI and dialogs in Windows-1252; the host uses UTF-8.
std::string ToHost(const std::string& ansi);
std::string FromHost(const std::string& utf8);  // characters without a Windows-1252 byte become '?'

}  // namespace w16::drivers
