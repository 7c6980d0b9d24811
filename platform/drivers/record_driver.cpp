// RECORD.DRV: a printer that keeps each page's drawing in the drawing log only and writes
// nothing, so that tests can check printouts page by page. Its paper is Letter unless set, on
// every machine alike.
#include <w16/resources.h>

#include "printer_drivers.h"
#include "printer_settings.h"
#include "setup_dialog.h"

namespace w16::drivers {
namespace {

class RecordOutput : public gdi::PrinterOutput {
 public:
  explicit RecordOutput(const gdi::PageGeometry& page) {
    cairo_rectangle_t extents{0, 0, page.paperWidth * 72.0 / page.dpi, page.paperHeight * 72.0 / page.dpi};
    surface_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, &extents);
  }
  ~RecordOutput() override { cairo_surface_destroy(surface_); }
  cairo_surface_t* Surface() override { return surface_; }
  int Finish(const std::function<bool()>&) override { return 1; }
  void Discard() override {}

 private:
  cairo_surface_t* surface_;
};

class RecordPrinter : public gdi::PrinterDevice {
 public:
  RecordPrinter(HINSTANCE module, const PrinterSettings& settings, bool information)
      : PrinterDevice(module, GeometryOf(PaperOf(settings, Paper::Letter)), information) {}

 protected:
  std::unique_ptr<gdi::PrinterOutput> StartOutput(const std::string&, std::string*) override {
    return std::make_unique<RecordOutput>(Page());
  }
};

gdi::PrinterDevice* CALLBACK Enable(HINSTANCE module, LPCSTR device, LPCSTR port, const void*,
                                    BOOL information) {
  return new RecordPrinter(module, PrinterSettings(device, port), information != 0);
}

// Its setup is a notice: there is nothing to set.
void CALLBACK DeviceMode(HWND parent, HINSTANCE, LPSTR device, LPSTR port) {
  MessageBox(parent, "This printer keeps its pages in the drawing log and has no settings.",
             SetupCaption(device, port).c_str(), MB_OK | MB_ICONASTERISK);
}

const W16ModuleExport kExports[] = {
    {"ENABLE", reinterpret_cast<FARPROC>(&Enable)},
    {"DEVICEMODE", reinterpret_cast<FARPROC>(&DeviceMode)},
};

}  // namespace

const W16BuiltinModule kRecordDriver = {"RECORD.DRV", kExports, 2};

}  // namespace w16::drivers
