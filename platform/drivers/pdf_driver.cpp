// PDF.DRV: each document becomes a PDF file, named after the document, in the folder its setup
// dialog sets (the documents folder by default), on Letter or A4 paper.
#include <cstdlib>

#include "pdf_document.h"
#include "printer_drivers.h"
#include "setup_dialog.h"

namespace w16::drivers {
namespace {

#define IDC_PDF_FOLDER 101

// The folder setting as the host sees it: "~/" stands for the home folder, and an empty
// setting for the documents folder.
std::string HostFolder(const std::string& setting) {
  std::string folder = ToHost(setting);
  while (!folder.empty() && folder.back() == ' ') folder.pop_back();
  while (!folder.empty() && folder.front() == ' ') folder.erase(0, 1);
  if (folder == "~" || folder.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    folder = std::string(home ? home : "") + folder.substr(1);
  }
  return folder.empty() ? DefaultDocumentsFolder() : folder;
}

class PdfPrinter : public gdi::PrinterDevice {
 public:
  PdfPrinter(HINSTANCE module, const PrinterSettings& settings, bool information)
      : PrinterDevice(module, GeometryOf(PaperOf(settings)), information), settings_(settings) {}

 protected:
  std::unique_ptr<gdi::PrinterOutput> StartOutput(const std::string& name) override {
    std::string folder = HostFolder(settings_.Get("Folder"));
    if (!IsFolder(folder)) return nullptr;
    return PdfDocument::Create(folder, name, Page(), [folder, name](const std::string& file) {
      return PlaceInFolder(file, folder, name);
    });
  }

 private:
  PrinterSettings settings_;
};

gdi::PrinterDevice* CALLBACK Enable(HINSTANCE module, LPCSTR device, LPCSTR port, const void*,
                                    BOOL information) {
  return new PdfPrinter(module, PrinterSettings(device, port), information != 0);
}

const W16DialogTemplate kSetup = {
    "PDFSETUP",
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    20, 20, 262, 82,
    "PDF Printer",
    "Helv",
    8,
    {
        w16rc::LText("&Save PDF files in:", -1, 6, 6, 160, 8),
        w16rc::EditText(IDC_PDF_FOLDER, 6, 16, 200, 12, ES_AUTOHSCROLL),
        PaperGroup(6, 36),
        LetterButton(6, 36),
        A4Button(6, 36),
        w16rc::DefPushButton("OK", IDOK, 214, 6, 42, 14, w16rc::kGroup),
        w16rc::PushButton("Cancel", IDCANCEL, 214, 24, 42, 14),
    }};

class PdfSetup : public SetupDialog {
 public:
  using SetupDialog::SetupDialog;

 protected:
  void Fill(HWND dialog) override {
    SetDlgItemText(dialog, IDC_PDF_FOLDER, FromHost(HostFolder(settings_.Get("Folder"))).c_str());
  }
  bool Take(HWND dialog) override {
    char text[260];
    GetDlgItemText(dialog, IDC_PDF_FOLDER, text, sizeof text);
    std::string folder = HostFolder(text);
    if (!IsFolder(folder)) {
      std::string message = "The folder " + FromHost(folder) + " does not exist.";
      MessageBeep(0);
      MessageBox(dialog, message.c_str(), caption_.c_str(), MB_OK | MB_ICONEXCLAMATION);
      SetFocus(GetDlgItem(dialog, IDC_PDF_FOLDER));
      return false;
    }
    settings_.Set("Folder", FromHost(folder));
    return true;
  }
};

void CALLBACK DeviceMode(HWND parent, HINSTANCE module, LPSTR device, LPSTR port) {
  PdfSetup(device, port).Run(parent, module, kSetup);
}

const W16ModuleExport kExports[] = {
    {"ENABLE", reinterpret_cast<FARPROC>(&Enable)},
    {"DEVICEMODE", reinterpret_cast<FARPROC>(&DeviceMode)},
};

}  // namespace

const W16BuiltinModule kPdfDriver = {"PDF.DRV", kExports, 2};

}  // namespace w16::drivers
