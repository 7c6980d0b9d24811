// The device interface behind every DC: a cairo surface of any kind (a window's pixels, a
// printer's PDF page), its capabilities, and its name in the drawing log. Printer drivers
// derive their own devices from it.
#pragma once
#include <cairo.h>

#include <string>

#include <w16/gdi.h>

namespace w16::gdi {

struct Dc;

class Device {
 public:
  virtual ~Device();

  // The context to draw with, or nullptr when the device only measures (an information
  // context). The caller sets clip, matrix and source for each call.
  virtual cairo_t* Context() = 0;
  // The pixels, for devices whose output is an image (XOR drawing, GetPixel); else nullptr.
  virtual cairo_surface_t* Image() { return nullptr; }
  // Image()'s pixel rows and their stride in bytes, or nullptr.
  virtual unsigned char* Pixels(int* stride) { return nullptr; }
  // Bounds of what can be drawn, in surface coordinates.
  virtual RECT Bounds() const = 0;
  // A drawing call changed the pixels of this box (surface coordinates): window surfaces keep it
  // so that only what changed is presented.
  virtual void Changed(const RECT& box) {}
  virtual int Caps(int index) const = 0;
  // The JSON members naming this device in the drawing log, e.g. "dev":"printer","page":2.
  virtual std::string LogFields(HWND hwnd) const = 0;
  // Printer escapes; a device that knows none answers 0 as Windows' display drivers do.
  virtual int Escape(HDC dc, int escape, int count, const void* inData, void* outData) {
    return 0;
  }

  // The clip and origin last set on Context(), so that calls in a row on one DC skip setting
  // them again; whoever changes the context's clip otherwise clears contextSet.
  struct ContextState {
    bool set = false;
    RECT clip{};
    POINT origin{};
  } contextState;

  // Image devices are written both through cairo and directly; each side hands the pixels over
  // only when the other is about to use them, since cairo's calls cost more than small drawings.
  void BeforeDirectAccess() {  // cairo's drawing is finished in the pixels
    if (!cairoDrew_) return;
    cairo_surface_flush(Image());
    cairoDrew_ = false;
  }
  void AfterDirectWrites() { pixelsWritten_ = true; }
  void BeforeCairo() {  // cairo forgets what it knew of the pixels
    if (pixelsWritten_) cairo_surface_mark_dirty(Image());
    pixelsWritten_ = false;
    cairoDrew_ = true;
  }

  // Devices going away detach their DCs, whose drawing then fails instead of crashing.
  void Attach(Dc* dc);
  void Detach(Dc* dc);

 private:
  Dc* first_ = nullptr;
  bool cairoDrew_ = false, pixelsWritten_ = false;
};

// Capabilities of the screen (SetScreenCaps), shared by every display device.
int ScreenCaps(int index);

// A DC on a device; the DC owns the device when ownsDevice is set (printer DCs).
HDC CreateDeviceDC(Device* device, bool ownsDevice, POINT origin, RECT clip, HWND hwnd);

}  // namespace w16::gdi
