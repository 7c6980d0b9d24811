// Printer devices: the document and page escapes with the abort procedure, the capabilities of
// a printer, and CreateDC's search for the driver module of a printer.
#include "printer_device.h"

#include <algorithm>
#include <cstring>

#include <w16/kernel.h>

#include "dc.h"
#include "draw_log.h"

namespace w16::gdi {

namespace {

// Runs a print job on a printer DC. CreatePrinterDC loads the driver module, whose ENABLE entry
// makes the PrinterDevice, and wraps it in a DC; after that Escape passes the job's calls on and
// logs them. A document is open exactly while output_ is set. StartDoc points the cairo context at
// the output's surface, and ending or abandoning the document points it back at the scratch
// surface. The reason for a failure stays in failure_ for W16_GETPRINTERROR until another failure
// replaces it or the next STARTDOC clears it.
constexpr size_t kMaxDocumentName = 255;

const char* EscapeName(int escape) {
  switch (escape) {
    case STARTDOC: return "startdoc";
    case NEWFRAME: return "newframe";
    case ENDDOC: return "enddoc";
    // LogEscape is called for four escapes only, so what falls through to here is ABORTDOC.
    default: return "abortdoc";
  }
}

// Print jobs show in the drawing log beside the drawing, so a page's end is seen in order.
void LogEscape(HDC h, int escape, int result, const std::string* name = nullptr) {
  if (!DrawLogOn()) return;
  const Dc* dc = LookupDc(h);
  if (!dc) return;
  LogEntry e(dc, EscapeName(escape));
  if (name) e.Text("text", *name);
  e.Int("result", result);
}

// STARTDOC's name is a zero-terminated string, whatever its count says.
std::string DocumentName(const void* inData) {
  const char* text = static_cast<const char*>(inData);
  // At most 255 bytes are read, so a longer name is cut. A null pointer gives an empty name, for
  // which StartDoc puts "Document".
  return text ? std::string(text, strnlen(text, kMaxDocumentName)) : std::string();
}

}  // namespace

PrinterDevice::PrinterDevice(HINSTANCE module, const PageGeometry& page, bool information)
    : module_(module), page_(page), information_(information) {
  // An information DC gets neither scratch surface nor context, so Context() returns null, and
  // StartDoc refuses it.
  if (information_) return;
  cairo_rectangle_t extents{0, 0, static_cast<double>(page_.paperWidth),
                            static_cast<double>(page_.paperHeight)};
  // Takes what is drawn while no document is open, over the whole paper in printer pixels.
  scratch_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, &extents);
  cr_ = cairo_create(scratch_);
}

PrinterDevice::~PrinterDevice() {
  // An open document is discarded, not finished. The context goes before the output whose surface
  // it may be drawing on, and the module is freed last.
  if (output_) output_->Discard();
  if (cr_) cairo_destroy(cr_);
  output_.reset();
  if (scratch_) cairo_surface_destroy(scratch_);
  if (module_) FreeLibrary(module_);
}

cairo_t* PrinterDevice::Context() { return cr_; }

void PrinterDevice::UseSurface(cairo_surface_t* surface) {
  if (cr_) cairo_destroy(cr_);
  cr_ = cairo_create(surface);
  // The new context has none of the old one's settings, so the record of them is marked as not
  // set.
  contextState.set = false;
}

int PrinterDevice::Caps(int index) const {
  int width = page_.printable.right - page_.printable.left;
  int height = page_.printable.bottom - page_.printable.top;
  switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASPRINTER;
    // Millimetres from pixels in whole numbers, 25.4 to the inch: 2400 pixels at 300 dpi give
    // 609600 / 3000 = 203. Both sizes measure the printable area, not the paper.
    case HORZSIZE: return width * 254 / (page_.dpi * 10);
    case VERTSIZE: return height * 254 / (page_.dpi * 10);
    case HORZRES: return width;
    case VERTRES: return height;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case NUMCOLORS: return -1;
    case ASPECTX: return page_.dpi;
    case ASPECTY: return page_.dpi;
    // The diagonal of a square dpi pixels wide, with 1.414 for the root of 2: 300 gives 424.
    case ASPECTXY: return page_.dpi * 1414 / 1000;
    case LOGPIXELSX: return page_.dpi;
    case LOGPIXELSY: return page_.dpi;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64;
    default: return 0;
  }
}

std::string PrinterDevice::LogFields(HWND) const {
  return "\"dev\":\"printer\",\"page\":" + std::to_string(pageNumber_);
}

int PrinterDevice::Failed(int code, const std::string& why) {
  failure_ = why;
  return code;
}

// With no procedure set the job goes on. The procedure may itself send ABORTDOC, so NewFrame and
// EndDoc look at output_ again after asking.
bool PrinterDevice::AbortProcSaysGoOn(HDC dc) { return !abortProc_ || abortProc_(dc, 0) != 0; }

void PrinterDevice::Abandon() {
  if (!output_) return;
  output_->Discard();
  // The context must leave the output's surface before the output is released.
  UseSurface(scratch_);
  output_.reset();
}

int PrinterDevice::StartDoc(const std::string& name) {
  failure_.clear();
  // A second STARTDOC is refused without disturbing the document already open.
  if (output_ || information_) return SP_ERROR;
  std::string why;
  output_ = StartOutput(name.empty() ? std::string("Document") : name, &why);
  if (!output_) return Failed(SP_ERROR, why);
  cairo_surface_t* surface = output_->Surface();
  // cairo's page surfaces measure in points, 72 to the inch, while the drawing is in printer
  // pixels. At 300 dpi the scale is 0.24, so 300 pixels make 72 points, one inch.
  cairo_surface_set_device_scale(surface, 72.0 / page_.dpi, 72.0 / page_.dpi);
  UseSurface(surface);
  pageNumber_ = 1;
  return 1;
}

int PrinterDevice::NewFrame(HDC dc) {
  if (!output_) return SP_ERROR;
  if (!AbortProcSaysGoOn(dc)) {
    Abandon();
    return SP_APPABORT;
  }
  if (!output_) return SP_ERROR;  // the abort procedure ended the document itself
  cairo_show_page(cr_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_status(output_->Surface()) != CAIRO_STATUS_SUCCESS) {
    // Copied first, because Abandon releases the output that knows the reason.
    std::string why = output_->Failure();
    Abandon();
    return Failed(SP_OUTOFDISK, why);
  }
  return 1;
}

int PrinterDevice::EndDoc(HDC dc) {
  if (!output_) return SP_ERROR;
  if (!AbortProcSaysGoOn(dc)) {
    Abandon();
    return SP_APPABORT;
  }
  if (!output_) return SP_ERROR;
  UseSurface(scratch_);
  // The callback lets the output ask the abort procedure while it finishes. A result of zero or
  // less goes back to the caller as it is, with its reason kept.
  int result = output_->Finish([this, dc] { return AbortProcSaysGoOn(dc); });
  std::string why = output_->Failure();
  output_.reset();
  return result > 0 ? 1 : Failed(result, why);
}

int PrinterDevice::Escape(HDC dc, int escape, int count, const void* inData, void* outData) {
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (!inData) return 0;
      int asked = *static_cast<const int*>(inData);
      // This list has to match the cases below; an escape added there must be added here for
      // programs to find it.
      return asked == QUERYESCSUPPORT || asked == SETABORTPROC || asked == STARTDOC ||
             asked == NEWFRAME || asked == ENDDOC || asked == ABORTDOC ||
             asked == GETPHYSPAGESIZE || asked == GETPRINTINGOFFSET || asked == W16_GETPRINTERROR;
    }
    case W16_GETPRINTERROR: {
      if (!outData || count <= 0) return 0;
      // Here count is the size of the buffer, and one byte is kept for the closing zero. A count
      // of 1 gives an empty string and returns 0.
      size_t length = std::min(failure_.size(), static_cast<size_t>(count - 1));
      std::memcpy(outData, failure_.data(), length);
      static_cast<char*>(outData)[length] = 0;
      return static_cast<int>(length);
    }
    case SETABORTPROC:
      // inData is the procedure's own address, not a pointer to it; null takes the procedure away.
      abortProc_ = reinterpret_cast<LPABORTPROC>(const_cast<void*>(inData));
      return 1;
    case STARTDOC: {
      std::string name = DocumentName(inData);
      int result = StartDoc(name);
      LogEscape(dc, escape, result, &name);
      return result;
    }
    case NEWFRAME: {
      int result = NewFrame(dc);
      LogEscape(dc, escape, result);
      // Counted after the log entry, so the page just ended is still the current one when that is
      // written. A failed page does not count.
      if (result > 0) ++pageNumber_;
      return result;
    }
    case ENDDOC: {
      int result = EndDoc(dc);
      LogEscape(dc, escape, result);
      return result;
    }
    case ABORTDOC: {
      // Decided before Abandon, which clears output_.
      int result = output_ ? 1 : SP_ERROR;
      Abandon();
      LogEscape(dc, escape, result);
      return result;
    }
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
      if (!outData) return 0;
      POINT* p = static_cast<POINT*>(outData);
      *p = escape == GETPHYSPAGESIZE ? POINT{page_.paperWidth, page_.paperHeight}
                                     : POINT{page_.printable.left, page_.printable.top};
      return 1;
    }
    default:
      return 0;
  }
}

HDC CreatePrinterDC(LPCSTR driver, LPCSTR device, LPCSTR port, const void* initData,
                    bool information) {
  if (!driver || !*driver || !device) return nullptr;
  std::string file = driver;
  // A name with a dot anywhere is used as given; "PRINTER" becomes "PRINTER.DRV".
  if (file.find('.') == std::string::npos) file += ".DRV";
  HINSTANCE module = LoadLibrary(file.c_str());
  // As in 16-bit Windows, a handle below 32 is an error code, with nothing loaded to free.
  if (HandleValue(module) < 32) return nullptr;
  auto enable = reinterpret_cast<PrinterEnableEntry>(GetProcAddress(module, "ENABLE"));
  PrinterDevice* printer = enable ? enable(module, device, port, initData, information) : nullptr;
  // Covers both a module without ENABLE and a driver that refuses the printer. Once a device is
  // made, its destructor frees the module it holds.
  if (!printer) {
    FreeLibrary(module);
    return nullptr;
  }
  const RECT& area = printer->Page().printable;
  // The origin is the printable area's corner, so logical (0, 0) is the first printable pixel, not
  // the paper's edge.
  return CreateDeviceDC(printer, true, POINT{area.left, area.top}, area, nullptr);
}

}  // namespace w16::gdi
