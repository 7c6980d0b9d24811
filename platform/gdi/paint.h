// What every drawing call does first and last: find the DC, prepare cairo for it (clip, origin,
// no antialiasing) and fill pixel boxes under the DC's raster operation.
#pragma once
#include <cairo.h>

#include <w16/gdi.h>

#include "dc.h"
#include "font_face.h"

namespace w16::gdi {

class Painter {
 public:
  explicit Painter(Dc* dc);  // ok() is false for a DC that cannot draw
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  bool ok() const { return cr_ != nullptr; }
  // The context, for drawing with cairo itself: the whole clip counts as changed then.
  cairo_t* cr() {
    byCairo_ = true;
    return cr_;
  }
  Dc* dc() const { return dc_; }

  // A box [left, right) x [top, bottom) in device coordinates, under the DC's ROP2 when rop.
  void FillBox(RECT box, COLORREF color, bool rop = true);
  // Inverts the pixels of a box (InvertRect, DSTINVERT).
  void InvertBox(RECT box);
  void SetColor(COLORREF color);
  // Narrows the clip for the rest of this call (device coordinates).
  void ClipTo(const RECT& box);
  // Whether glyphs can be blended straight into the device's pixels.
  bool Raster() const { return image_ != nullptr; }
  // Blends a glyph's coverage in a colour with its top-left pixel at device (x, y).
  void BlendGlyph(const GlyphImage& glyph, int x, int y, COLORREF color);

 private:
  void ApplyRopToPixels(RECT box, COLORREF color, int rop);
  // The part of a device box inside the clip, in surface coordinates; false when none.
  bool ToSurface(RECT box, RECT* out) const;
  uint32_t* Row(int y) { return reinterpret_cast<uint32_t*>(data_ + y * stride_); }
  void Touch(const RECT& r);

  Dc* dc_;
  cairo_t* cr_ = nullptr;
  RECT clip_{};  // surface coordinates
  // Image devices are written directly for boxes and glyphs (cairo costs more per call).
  cairo_surface_t* image_ = nullptr;
  unsigned char* data_ = nullptr;
  int stride_ = 0;
  RECT touched_{0, 0, 0, 0};
  bool byCairo_ = false;
};

const RealFont* SelectedFont(const Dc* dc, const LOGFONT** logFont = nullptr);

}  // namespace w16::gdi
