// GDI's side of printing: a printer's pages, its escapes (documents, pages, the abort
// procedure) and its capabilities. A printer driver derives from PrinterDevice and says only
// where a document's pages go; the module's "ENABLE" entry makes the device for CreateDC.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "device.h"

namespace w16::gdi {

// A sheet in device units: the paper, and the printable area within it.
struct PageGeometry {
  int dpi = 300;
  int paperWidth = 2550, paperHeight = 3300;
  RECT printable{75, 75, 2475, 3225};
};

// Where one document's pages go; the driver makes one at each STARTDOC.
class PrinterOutput {
 public:
  virtual ~PrinterOutput() = default;
  // The document's surface in points (1/72 inch), one cairo page per printed page.
  virtual cairo_surface_t* Surface() = 0;
  // After the last page: delivers the document; 1, or an SP_ error, and nothing left behind.
  // A delivery that takes a while asks goOn (the abort procedure) now and then: false stops it.
  virtual int Finish(const std::function<bool()>& goOn) = 0;
  // The job is given up: nothing of it may remain.
  virtual void Discard() = 0;
  // Why a page or the document failed, as a sentence for the user; empty when it did not.
  const std::string& Failure() const { return failure_; }

 protected:
  std::string failure_;
};

class PrinterDevice : public Device {
 public:
  // The device holds one reference to its driver module and frees it when it goes.
  PrinterDevice(HINSTANCE module, const PageGeometry& page, bool information);
  ~PrinterDevice() override;  // an open document is discarded
  cairo_t* Context() override;
  RECT Bounds() const override { return {0, 0, page_.paperWidth, page_.paperHeight}; }
  int Caps(int index) const override;
  std::string LogFields(HWND hwnd) const override;
  int Escape(HDC dc, int escape, int count, const void* inData, void* outData) override;
  const PageGeometry& Page() const { return page_; }

 protected:
  // The output of a new document (its name is never empty), or nullptr, with *failure saying
  // why, when it cannot start.
  virtual std::unique_ptr<PrinterOutput> StartOutput(const std::string& name, std::string* failure) = 0;

 private:
  int StartDoc(const std::string& name);
  int NewFrame(HDC dc);
  int EndDoc(HDC dc);
  bool AbortProcSaysGoOn(HDC dc);
  void Abandon();  // discards the open document
  void UseSurface(cairo_surface_t* surface);
  int Failed(int code, const std::string& why);  // keeps why for W16_GETPRINTERROR

  HINSTANCE module_;
  PageGeometry page_;
  bool information_;
  int pageNumber_ = 1;
  LPABORTPROC abortProc_ = nullptr;
  std::unique_ptr<PrinterOutput> output_;
  std::string failure_;  // of the last escape that failed
  cairo_surface_t* scratch_ = nullptr;  // drawing outside a document lands here, unseen
  cairo_t* cr_ = nullptr;
};

// A printer driver module's "ENABLE": the device for (device, port, initData), or nullptr.
using PrinterEnableEntry = PrinterDevice* (*)(HINSTANCE module, LPCSTR device, LPCSTR port,
                                              const void* initData, BOOL information);

// CreateDC and CreateIC for anything but the display: the driver module named driver (".DRV"
// added when it has no extension) makes the device.
HDC CreatePrinterDC(LPCSTR driver, LPCSTR device, LPCSTR port, const void* initData,
                    bool information);

}  // namespace w16::gdi
