// The display's capabilities and the DCs not tied to a window: CreateDC and CreateIC (the
// display here, printers through their drivers), CreateCompatibleDC, GetDeviceCaps and Escape.
#include <cstring>
#include <memory>

#include "../kernel/ansi_text.h"
#include "dc.h"
#include "image_device.h"
#include "objects.h"
#include "printer_device.h"

namespace w16::gdi {

namespace {

struct ScreenInfo {
  int width = 1024, height = 768, dpi = 96;
  bool mono = false;
};
ScreenInfo screen;

// An information context of the display: it measures, it does not draw.
class DisplayInfo : public Device {
 public:
  cairo_t* Context() override { return nullptr; }
  RECT Bounds() const override { return {0, 0, screen.width, screen.height}; }
  int Caps(int index) const override { return ScreenCaps(index); }
  std::string LogFields(HWND) const override { return "\"dev\":\"display\""; }
};

// A display DC draws on a screen-sized image of its own: the layer composes the screen from
// the windows' surfaces, so nothing drawn here reaches a window.
class DisplayImage : public ImageDevice {
 public:
  DisplayImage() : ImageDevice(screen.width, screen.height) {}
  std::string LogFields(HWND) const override { return "\"dev\":\"display\""; }
};

bool IsDisplay(LPCSTR driver) { return driver && kernel::AnsiEqualNoCase(driver, "DISPLAY"); }

}  // namespace

void SetScreenCaps(int width, int height, int dpi, bool monochrome) {
  screen = {width, height, dpi > 0 ? dpi : 96, monochrome};
  ScaleStockFonts(screen.dpi);
}

int ScreenCaps(int index) {
  switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return screen.width * 254 / (screen.dpi * 10);
    case VERTSIZE: return screen.height * 254 / (screen.dpi * 10);
    case HORZRES: return screen.width;
    case VERTRES: return screen.height;
    case BITSPIXEL: return screen.mono ? 1 : 4;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return screen.mono ? 2 : 16;
    case NUMFONTS: return 0;
    case NUMCOLORS: return screen.mono ? 2 : 16;
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return screen.dpi;
    case LOGPIXELSY: return screen.dpi;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64;
    default: return 0;
  }
}

}  // namespace w16::gdi

using namespace w16::gdi;

namespace {

HDC OnOwnDevice(Device* device) {
  RECT all = device->Bounds();
  return CreateDeviceDC(device, true, POINT{0, 0}, all, nullptr);
}

}  // namespace

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData) {
  if (!IsDisplay(driver)) return CreatePrinterDC(driver, device, output, initData, false);
  return OnOwnDevice(new DisplayImage);
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData) {
  if (!IsDisplay(driver)) return CreatePrinterDC(driver, device, output, initData, true);
  return OnOwnDevice(new DisplayInfo);
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !LookupDc(dc)) return nullptr;
  // A memory DC starts with a one-pixel bitmap, as in Windows.
  return OnOwnDevice(new ImageDevice(1, 1));
}

int GetDeviceCaps(HDC h, int index) {
  Dc* dc = LookupDc(h);
  if (!dc || !dc->device) return 0;
  return dc->device->Caps(index);
}

int Escape(HDC h, int escape, int count, const void* inData, void* outData) {
  Dc* dc = LookupDc(h);
  if (!dc || !dc->device) return SP_ERROR;
  return dc->device->Escape(h, escape, count, inData, outData);
}
