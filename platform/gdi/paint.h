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
  bool ok() const { return cr_ != nullptr; }
  cairo_t* cr() const { return cr_; }
  Dc* dc() const { return dc_; }

  // A box [left, right) x [top, bottom) in device coordinates, under the DC's ROP2 when rop.
  void FillBox(RECT box, COLORREF color, bool rop = true);
  // Inverts the pixels of a box (InvertRect, DSTINVERT).
  void InvertBox(RECT box);
  void SetColor(COLORREF color);

 private:
  void ApplyRopToPixels(RECT box, COLORREF color, int rop);
  Dc* dc_;
  cairo_t* cr_ = nullptr;
  RECT clip_{};  // surface coordinates
};

const RealFont* SelectedFont(const Dc* dc, const LOGFONT** logFont = nullptr);

}  // namespace w16::gdi
