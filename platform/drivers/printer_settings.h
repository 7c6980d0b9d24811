// What the printer drivers share: their settings in WIN.INI under [device,port], the paper
// sizes they offer, the default folder for PDF files, and running host commands (lp, lpstat).
#pragma once
#include <string>
#include <vector>

#include <w16/w16.h>

#include "gdi/printer_device.h"

namespace w16::drivers {

// A printer's settings live in WIN.INI's section "device,port", as Windows drivers keep them.
class PrinterSettings {
 public:
  PrinterSettings(LPCSTR device, LPCSTR port);
  std::string Get(const char* key, const char* fallback = "") const;
  void Set(const char* key, const std::string& value) const;
  const std::string& Section() const { return section_; }

 private:
  std::string section_;
};

enum class Paper { Letter, A4 };
Paper PaperOf(const PrinterSettings& settings);  // "Paper", Letter unless it says A4
void SetPaper(const PrinterSettings& settings, Paper paper);
// The sheet at 300 dpi, less the edges the printer cannot reach.
gdi::PageGeometry GeometryOf(Paper paper);

// ${XDG_DOCUMENTS_DIR:-~/Documents} when that folder exists, else the current directory.
std::string DefaultDocumentsFolder();
bool IsFolder(const std::string& hostPath);

// Host paths and texts go through WIN.INI and dialogs in Windows-1252; the host uses UTF-8.
std::string ToHost(const std::string& ansi);
std::string FromHost(const std::string& utf8);  // characters without a Windows-1252 byte become '?'

// Runs a host program found on PATH, without a shell; its exit code, or -1 when it could not
// run. Its standard output goes to *output when given, else nowhere.
int RunHostCommand(const std::vector<std::string>& argv, std::string* output = nullptr);

}  // namespace w16::drivers
