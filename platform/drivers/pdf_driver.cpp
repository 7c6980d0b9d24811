// PDF.DRV: each document becomes a PDF file, named after the document, in the folder its setup
// dialog sets (the documents folder by default), on Letter or A4 paper (the system's by default).
#include <errno.h>

#include <vector>

#include "host_desktop.h"
#include "pdf_document.h"
#include "pdf_folder.h"
#include "printer_drivers.h"
#include "setup_dialog.h"

namespace w16::drivers {
namespace {

// Turns documents into PDF files through two entry points listed in the export table. ENABLE makes
// a device that, at the start of each document, opens a spool file in the chosen folder and gives
// the PDF document a closure to name it at the end. DEVICEMODE runs the dialog that edits the same
// WIN.INI section, so the two share nothing but those settings.
#define IDC_PDF_FOLDER 101

// The paper is read once, when the device is made; the folder is read anew for each document.
class PdfPrinter : public gdi::PrinterDevice {
 public:
  PdfPrinter(HINSTANCE module, const PrinterSettings& settings, bool information)
      : PrinterDevice(module, GeometryOf(PaperOf(settings, SystemPaper())), information),
        settings_(settings) {}

 protected:
  std::unique_ptr<gdi::PrinterOutput> StartOutput(const std::string& name, std::string* failure) override {
    std::string folder = HostFolder(settings_.Get("Folder"));
    std::string where = FolderText(folder);
    if (!IsFolder(folder)) {
      *failure = "The folder " + (folder.empty() ? settings_.Get("Folder") : where) + " does not exist.";
      return nullptr;
    }
    // The spool lies in the target folder itself, because the final naming is a link or rename,
    // which cannot cross filesystems.
    std::unique_ptr<SpoolFile> spool = SpoolFile::Create(folder, SpoolFile::Use::Keep);
    if (!spool) {
      *failure = CannotWrite(where, errno);
      return nullptr;
    }
    // Captures copies, since it runs from Finish, long after this call has returned.
    auto place = [folder, where, name](SpoolFile& file, std::string* why, const std::function<bool()>&) {
      std::string placed;
      int result = PlaceInFolder(file, folder, where, name, why, &placed);
      if (result == 1) NotifyPrinted(placed);
      return result;
    };
    return PdfDocument::Create(std::move(spool), where, name, Page(), place, failure);
  }

 private:
  PrinterSettings settings_;
};

gdi::PrinterDevice* CALLBACK Enable(HINSTANCE module, LPCSTR device, LPCSTR port, const void*,
                                    BOOL information) {
  return new PdfPrinter(module, PrinterSettings(device, port), information != 0);
}

// The paper controls share the origin 6, 36 because each button adds its own offset. kGroup on OK
// ends the radio group that the Letter button begins.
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
  PdfSetup(LPCSTR device, LPCSTR port) : SetupDialog(device, port, SystemPaper()) {}

 protected:
  void Fill(HWND dialog) override {
    std::string setting = settings_.Get("Folder");
    // Remembered so that Take can tell an untouched default from a folder the user typed.
    shown_ = setting.empty() ? FolderText(HostFolder("")) : setting;
    SetDlgItemText(dialog, IDC_PDF_FOLDER, shown_.c_str());
  }
  bool Take(HWND dialog) override {
    std::vector<char> text(GetWindowTextLength(GetDlgItem(dialog, IDC_PDF_FOLDER)) + 1);
    GetDlgItemText(dialog, IDC_PDF_FOLDER, text.data(), (int)text.size());
    std::string typed = text.data();
    // An emptied field passes, as it names the documents folder; Remove below then restores the
    // default.
    if (!IsFolder(HostFolder(typed))) {
      std::string message = "The folder " + typed + " does not exist.";
      MessageBeep(0);
      MessageBox(dialog, message.c_str(), caption_.c_str(), MB_OK | MB_ICONEXCLAMATION);
      SetFocus(GetDlgItem(dialog, IDC_PDF_FOLDER));
      return false;
    }
    // The documents folder shown and left as it was stays the default, following the desktop.
    if (typed == shown_ && settings_.Get("Folder").empty()) return true;
    std::string kept = KeptFolderText(typed);
    if (kept.empty()) {
      settings_.Remove("Folder");
    } else {
      settings_.Set("Folder", kept);
    }
    return true;
  }

 private:
  std::string shown_;
};

void CALLBACK DeviceMode(HWND parent, HINSTANCE module, LPSTR device, LPSTR port) {
  PdfSetup(device, port).Run(parent, module, kSetup);
}

// The casts hide the signatures from the compiler, so a changed parameter list must be matched by
// hand with what callers pass.
const W16ModuleExport kExports[] = {
    {"ENABLE", reinterpret_cast<FARPROC>(&Enable)},
    {"DEVICEMODE", reinterpret_cast<FARPROC>(&DeviceMode)},
};

}  // namespace

// The 2 is the number of entries in kExports and must change with it.
const W16BuiltinModule kPdfDriver = {"PDF.DRV", kExports, 2};

}  // namespace w16::drivers
