// Brush fills of rectangles: FillRect, FrameRect, InvertRect, PatBlt, and the pixel images
// USER draws icons with. Brushes go through the Painter's FillBrush, which dithers them on a
// two-colour screen.
#include "draw_log.h"
#include "gdi/surface.h"
#include "strokes.h"

namespace w16::gdi {

namespace {

// Draws by one path: look up the DC, refuse bad arguments, write the log line, then build a
// Painter and draw only if it is ok, so a call whose Painter fails is still logged. FillRect and
// FrameRect get their colour from the brush argument through BrushColor, while PatBlt uses the
// brush selected into the DC. The one piece of shared state is sysColorSource, null until
// SetSysColorSource is called; until then system colour indices give no colour.
COLORREF (*sysColorSource)(int) = nullptr;

// FillRect and FrameRect take a system colour index + 1 in place of a brush, as in Windows.
bool BrushColor(HBRUSH brush, COLORREF* color) {
  uintptr_t v = reinterpret_cast<uintptr_t>(brush);
  // The index is one less than the value: 6 asks for colour 5. Zero is left out, so a null brush
  // goes on to Lookup.
  if (v >= 1 && v <= 32) {
    if (!sysColorSource) return false;
    *color = sysColorSource(static_cast<int>(v - 1)) & 0xFFFFFF;
    return true;
  }
  const GdiObject* o = Lookup(brush, ObjKind::Brush);
  if (!o || o->brush.hollow) return false;
  *color = o->brush.color;
  return true;
}

}  // namespace

void SetSysColorSource(COLORREF (*source)(int index)) { sysColorSource = source; }

BOOL DrawImage(HDC h, int x, int y, int width, int height, const uint32_t* pixels,
               const uint8_t* opaque) {
  Dc* dc = LookupDc(h);
  if (!dc || !pixels || width <= 0 || height <= 0) return FALSE;
  if (DrawLogOn()) LogEntry(dc, "icon").Points(x, y, x + width, y + height);
  Painter p(dc);
  if (!p.ok()) return FALSE;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  unsigned char* data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  for (int row = 0; row < height; ++row) {
    // The stride is in bytes and may exceed the row's pixels, whereas the source arrays are
    // packed, width entries a row.
    auto* out = reinterpret_cast<uint32_t*>(data + row * stride);
    for (int col = 0; col < width; ++col) {
      int i = row * width + col;
      bool shown = !opaque || opaque[i];
      // ARGB32 is premultiplied, so a masked-out pixel has to be 0 throughout. A shown one gets
      // full alpha whatever its top byte held: 0x00FF8040 becomes 0xFFFF8040.
      out[col] = shown ? (0xFF000000u | (pixels[i] & 0xFFFFFF)) : 0;
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_set_source_surface(p.cr(), image, x, y);
  cairo_paint(p.cr());
  // The context's source holds its own reference to the image; this drops only ours.
  cairo_surface_destroy(image);
  return TRUE;
}

}  // namespace w16::gdi

using namespace w16::gdi;

int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
  Dc* dc = LookupDc(h);
  COLORREF color = 0;
  if (!dc || !rect) return FALSE;
  bool solid = BrushColor(brush, &color);
  if (DrawLogOn()) {
    LogEntry e(dc, "fill");
    e.Points(rect->left, rect->top, rect->right, rect->bottom);
    if (solid) e.Color("brush", color);
  }
  // Without a colour the result tells a null brush (FALSE) from any other value (nonzero).
  if (!solid) return reinterpret_cast<uintptr_t>(brush) != 0;  // a hollow brush paints nothing
  Painter p(dc);
  if (!p.ok()) return FALSE;
  p.FillBrush(*rect, color, false);
  return TRUE;
}

int FrameRect(HDC h, const RECT* rect, HBRUSH brush) {
  Dc* dc = LookupDc(h);
  COLORREF color = 0;
  if (!dc || !rect) return FALSE;
  bool solid = BrushColor(brush, &color);
  if (DrawLogOn()) {
    LogEntry e(dc, "frame");
    e.Points(rect->left, rect->top, rect->right, rect->bottom);
    if (solid) e.Color("brush", color);
  }
  if (!solid) return reinterpret_cast<uintptr_t>(brush) != 0;
  Painter p(dc);
  if (!p.ok()) return FALSE;
  const RECT& r = *rect;
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  // Right and bottom are exclusive: for {0, 0, 10, 5} the rows are 0 and 4, and the side columns 0
  // and 9 cover rows 1 to 3, leaving the corners to the rows.
  p.FillBrush(RECT{r.left, r.top, r.right, r.top + 1}, color, false);
  p.FillBrush(RECT{r.left, r.bottom - 1, r.right, r.bottom}, color, false);
  p.FillBrush(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, color, false);
  p.FillBrush(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, color, false);
  return TRUE;
}

void InvertRect(HDC h, const RECT* rect) {
  Dc* dc = LookupDc(h);
  if (!dc || !rect) return;
  if (DrawLogOn()) LogEntry(dc, "invert").Points(rect->left, rect->top, rect->right, rect->bottom);
  Painter p(dc);
  if (p.ok()) p.InvertBox(*rect);
}

BOOL PatBlt(HDC h, int x, int y, int w, int hgt, DWORD rop) {
  Dc* dc = LookupDc(h);
  if (!dc) return FALSE;
  RECT box{x, y, x + w, y + hgt};
  // A negative extent reaches back from the origin: x = 10 with w = -4 gives 6 to 10.
  if (box.left > box.right) std::swap(box.left, box.right);
  if (box.top > box.bottom) std::swap(box.top, box.bottom);
  const BrushData& brush = SelectedBrush(dc);
  // Refused before logging, so an unsupported operation leaves no log line.
  if (rop != PATCOPY && rop != DSTINVERT) return FALSE;
  if (DrawLogOn()) {
    LogEntry e(dc, rop == PATCOPY ? "fill" : "invert");
    e.Points(box.left, box.top, box.right, box.bottom);
    if (rop == PATCOPY) e.Brush(dc->state.brush);
  }
  Painter p(dc);
  if (!p.ok()) return FALSE;
  if (rop == DSTINVERT) p.InvertBox(box);
  else if (!brush.hollow) p.FillBrush(box, brush.color, false);
  return TRUE;
}
