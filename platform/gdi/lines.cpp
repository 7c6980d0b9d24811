// MoveTo, LineTo and Polyline with the current position, and single pixels.
#include "draw_log.h"
#include "strokes.h"

using namespace w16::gdi;

// Draws lines and single pixels for a DC handle, and each call fails at once when the handle finds
// no DC. The current position lives in the DC's state: MoveTo and LineTo change it, while Polyline
// works only from its own points and leaves it alone. The calls that draw log first, then open a
// Painter and give up if it is not ok. GetPixel uses no Painter and reads the device's image
// itself.
DWORD MoveTo(HDC h, int x, int y) {
  Dc* dc = LookupDc(h);
  if (!dc) return 0;
  POINT old = dc->state.position;
  dc->state.position = {x, y};
  return MAKELONG(old.x, old.y);
}

DWORD GetCurrentPosition(HDC h) {
  Dc* dc = LookupDc(h);
  return dc ? MAKELONG(dc->state.position.x, dc->state.position.y) : 0;
}

BOOL LineTo(HDC h, int x, int y) {
  Dc* dc = LookupDc(h);
  if (!dc) return FALSE;
  POINT from = dc->state.position;
  // The position moves before the Painter is made, so a LineTo that fails on a DC that cannot draw
  // still advances it.
  dc->state.position = {x, y};
  if (DrawLogOn()) LogEntry(dc, "line").Points(from.x, from.y, x, y).Pen(dc->state.pen);
  Painter p(dc);
  if (!p.ok()) return FALSE;
  StrokeSegment(p, SelectedPen(dc), from.x, from.y, x, y);
  return TRUE;
}

BOOL Polyline(HDC h, const POINT* points, int count) {
  Dc* dc = LookupDc(h);
  if (!dc || !points || count < 2) return FALSE;
  if (DrawLogOn()) {
    for (int i = 1; i < count; ++i)
      LogEntry(dc, "line")
          .Points(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y)
          .Pen(dc->state.pen);
  }
  Painter p(dc);
  if (!p.ok()) return FALSE;
  const PenData& pen = SelectedPen(dc);
  for (int i = 1; i < count; ++i)
    StrokeSegment(p, pen, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  return TRUE;
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
  Dc* dc = LookupDc(h);
  if (!dc) return 0xFFFFFFFF;
  // Without its high byte a drawn colour can never equal the failure value 0xFFFFFFFF.
  color &= 0xFFFFFF;
  if (DrawLogOn()) LogEntry(dc, "pixel").Point(x, y).Color("fg", color);
  Painter p(dc);
  if (!p.ok()) return 0xFFFFFFFF;
  p.FillBox(RECT{x, y, x + 1, y + 1}, color, false);
  return color;
}

COLORREF GetPixel(HDC h, int x, int y) {
  Dc* dc = LookupDc(h);
  if (!dc || !dc->device || !dc->device->Image()) return 0xFFFFFFFF;
  RECT clip = EffectiveClip(dc);
  int sx = x + dc->origin.x, sy = y + dc->origin.y;
  // The right and bottom edges are exclusive: with clip.right at 100, column 99 is read and 100 is
  // refused.
  if (sx < clip.left || sx >= clip.right || sy < clip.top || sy >= clip.bottom) return 0xFFFFFFFF;
  dc->device->BeforeDirectAccess();
  cairo_surface_t* image = dc->device->Image();
  const unsigned char* data = cairo_image_surface_get_data(image);
  // The stride counts bytes, so the row is found on the byte pointer before the cast; sx then
  // counts whole pixels.
  uint32_t v = reinterpret_cast<const uint32_t*>(data + sy * cairo_image_surface_get_stride(image))[sx];
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}
