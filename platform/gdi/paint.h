// What every drawing call does first and last: find the DC, prepare cairo for it when the call
// draws through cairo (clip, origin, no antialiasing), and write boxes, brushes and glyphs
// straight into the pixels of image devices under the DC's raster operation. While USER's
// GrayString grays a DC, its solid colours (text, pen lines) become the gray ink on every other
// pixel, a checkerboard aligned to the surface.
#pragma once
#include <cairo.h>

#include <w16/gdi.h>

#include "dc.h"
#include "font_face.h"
#include "pixels.h"

namespace w16::gdi {

class Painter {
 public:
  explicit Painter(Dc* dc);  // ok() is false for a DC that cannot draw
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  bool ok() const { return ok_; }
  // The context, set up for this DC on first use (image devices rarely need it).
  cairo_t* cr();
  Dc* dc() const { return dc_; }

  // A box [left, right) x [top, bottom) in device coordinates in one colour (pens, text
  // backgrounds), under the DC's ROP2 when rop.
  void FillBox(RECT box, COLORREF color, bool rop = true);
  // The same box filled with a brush of that colour: dithered on a two-colour screen.
  void FillBrush(RECT box, COLORREF color, bool rop = true);
  // A solid outline (outer less inner) in the pen's colour around an inside filled with a brush
  // (none when brush is nullptr), as Rectangle draws them; false when the device or the raster
  // operation needs them drawn one box at a time.
  bool FillFramed(const RECT& outer, const RECT& inner, COLORREF pen, const COLORREF* brush);
  // A cairo source for a brush of that colour, dithered as FillBrush does.
  void SetBrushSource(COLORREF color);
  // Inverts the pixels of a box (InvertRect, DSTINVERT).
  void InvertBox(RECT box);
  void SetColor(COLORREF color);
  // Narrows the clip for the rest of this call (device coordinates).
  void ClipTo(const RECT& box);
  // Whether glyphs and pixel blocks can be written straight into the device's pixels.
  bool Raster() const { return image_ != nullptr; }
  // Blends a glyph's coverage in a colour with its top-left pixel at device (x, y).
  void BlendGlyph(const GlyphImage& glyph, int x, int y, COLORREF color);
  // The same, only where the glyph lies outside a device box.
  void BlendGlyphAround(const GlyphImage& glyph, int x, int y, COLORREF color, const RECT& box);
  // Copies a block of pixels (rows of stride pixels) to the device box it covers.
  void CopyPixels(RECT box, const uint32_t* pixels, int stride);

 private:
  void WillWrite(const RECT& area);  // before any direct write, of area (surface coordinates)
  void Touch(const RECT& r);
  void SetRepeatedSource(cairo_surface_t* cell);  // takes the cell
  void SetGraySource();  // the gray ink on every other pixel
  void ApplyRopToPixels(RECT box, COLORREF color, int rop, int ditherLevel);
  // The part of a device box inside the clip, in surface coordinates; false when none.
  bool ToSurface(RECT box, RECT* out) const;
  // The dither level of a brush colour on a two-colour screen, or -1 when the brush is solid
  // in *solid (pure black or white on a two-colour screen).
  int BrushDither(COLORREF color, COLORREF* solid);

  Dc* dc_;
  bool ok_ = false;
  cairo_t* cr_ = nullptr;  // once set up
  PixelRows rows_;  // image devices: the surface, clipped (surface coordinates)
  // Image devices are written directly for boxes and glyphs (cairo costs more per call).
  cairo_surface_t* image_ = nullptr;
  int twoColour_ = -1;  // a two-colour screen's image: 1, else 0; -1 until a brush asks
  // Who wrote the image device's pixels last in this call, so each hands over to the other.
  enum class Writer { None, Direct, Cairo } last_ = Writer::None;
  RECT touched_{0, 0, 0, 0};  // what this call changed, for the device's changed boxes
};

const RealFont* SelectedFont(const Dc* dc, const LOGFONT** logFont = nullptr);

}  // namespace w16::gdi
