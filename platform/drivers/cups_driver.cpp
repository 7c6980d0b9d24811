// CUPS.DRV: each document, as PDF, goes to a CUPS queue with "lp -d QUEUE -t NAME", titled
// with the document's name. The queue is the one chosen in its setup dialog (from "lpstat -e"),
// else the port. Without a queue, or without CUPS, ENDDOC fails with SP_ERROR.
#include <filesystem>
#include <sstream>

#include "cups_queues.h"
#include "pdf_document.h"
#include "printer_drivers.h"
#include "setup_dialog.h"

namespace w16::drivers {

std::string CupsQueue(const PrinterSettings& settings, LPCSTR port) {
  std::string queue = settings.Get("Queue");
  if (queue.empty() && port) queue = port;
  while (!queue.empty() && (queue.back() == ':' || queue.back() == ' ')) queue.pop_back();
  return queue;
}

std::vector<std::string> LpCommand(const std::string& queue, const std::string& title,
                                   const std::string& file) {
  return {"lp", "-d", ToHost(queue), "-t", ToHost(title), file};
}

int SendToQueue(const std::string& queue, const std::string& title, const std::string& file) {
  if (queue.empty()) return SP_ERROR;
  return RunHostCommand(LpCommand(queue, title, file)) == 0 ? 1 : SP_ERROR;
}

std::vector<std::string> ListQueues() {
  std::string output;
  std::vector<std::string> queues;
  if (RunHostCommand({"lpstat", "-e"}, &output) != 0) return queues;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) queues.push_back(FromHost(line));
  }
  return queues;
}

namespace {

#define IDC_CUPS_QUEUES 101
#define IDC_CUPS_NONE 102

class CupsPrinter : public gdi::PrinterDevice {
 public:
  CupsPrinter(HINSTANCE module, const PrinterSettings& settings, LPCSTR port, bool information)
      : PrinterDevice(module, GeometryOf(PaperOf(settings)), information),
        queue_(CupsQueue(settings, port)) {}

 protected:
  std::unique_ptr<gdi::PrinterOutput> StartOutput(const std::string& name) override {
    std::error_code error;
    std::string folder = std::filesystem::temp_directory_path(error).string();
    if (error) folder = "/tmp";
    std::string queue = queue_;
    return PdfDocument::Create(folder, name, Page(), [queue, name](const std::string& file) {
      return SendToQueue(queue, name, file);
    });
  }

 private:
  std::string queue_;
};

gdi::PrinterDevice* CALLBACK Enable(HINSTANCE module, LPCSTR device, LPCSTR port, const void*,
                                    BOOL information) {
  return new CupsPrinter(module, PrinterSettings(device, port), port, information != 0);
}

const W16DialogTemplate kSetup = {
    "CUPSSETUP",
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    20, 20, 226, 110,
    "CUPS Printer",
    "Helv",
    8,
    {
        w16rc::LText("&Print to queue:", -1, 6, 6, 160, 8),
        w16rc::ListBox(IDC_CUPS_QUEUES, 6, 16, 160, 48, WS_VSCROLL | LBS_NOTIFY),
        w16rc::LText("", IDC_CUPS_NONE, 6, 66, 160, 8),
        PaperGroup(6, 70),
        LetterButton(6, 70),
        A4Button(6, 70),
        w16rc::DefPushButton("OK", IDOK, 176, 6, 42, 14, w16rc::kGroup),
        w16rc::PushButton("Cancel", IDCANCEL, 176, 24, 42, 14),
    }};

class CupsSetup : public SetupDialog {
 public:
  CupsSetup(LPCSTR device, LPCSTR port) : SetupDialog(device, port), port_(port ? port : "") {}

 protected:
  void Fill(HWND dialog) override {
    std::vector<std::string> queues = ListQueues();
    std::string current = CupsQueue(settings_, port_.c_str());
    for (const std::string& q : queues) {
      LRESULT index = SendDlgItemMessage(dialog, IDC_CUPS_QUEUES, LB_ADDSTRING, 0,
                                         reinterpret_cast<LPARAM>(q.c_str()));
      if (lstrcmpi(q.c_str(), current.c_str()) == 0)
        SendDlgItemMessage(dialog, IDC_CUPS_QUEUES, LB_SETCURSEL, index, 0);
    }
    if (queues.empty()) SetDlgItemText(dialog, IDC_CUPS_NONE, "No CUPS queue was found.");
  }
  bool Take(HWND dialog) override {
    LRESULT index = SendDlgItemMessage(dialog, IDC_CUPS_QUEUES, LB_GETCURSEL, 0, 0);
    if (index < 0) return true;
    char queue[260] = "";
    if (SendDlgItemMessage(dialog, IDC_CUPS_QUEUES, LB_GETTEXTLEN, index, 0) < (LRESULT)sizeof queue) {
      SendDlgItemMessage(dialog, IDC_CUPS_QUEUES, LB_GETTEXT, index, reinterpret_cast<LPARAM>(queue));
      settings_.Set("Queue", queue);
    }
    return true;
  }

 private:
  std::string port_;
};

void CALLBACK DeviceMode(HWND parent, HINSTANCE module, LPSTR device, LPSTR port) {
  CupsSetup(device, port).Run(parent, module, kSetup);
}

const W16ModuleExport kExports[] = {
    {"ENABLE", reinterpret_cast<FARPROC>(&Enable)},
    {"DEVICEMODE", reinterpret_cast<FARPROC>(&DeviceMode)},
};

}  // namespace

const W16BuiltinModule kCupsDriver = {"CUPS.DRV", kExports, 2};

}  // namespace w16::drivers
