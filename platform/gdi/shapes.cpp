// Rectangle, Ellipse and Polygon: the brush fills the inside, the pen draws the outline.
// A one-pixel outline lies inside the rectangle's edge; right and bottom are exclusive.
#include <algorithm>
#include <cmath>

#include "draw_log.h"
#include "strokes.h"

using namespace w16::gdi;

namespace {

// Draws closed shapes on a DC in a fixed order: look up the DC, log the call, open a Painter, fill
// with the brush, then draw the outline over it. The log comes before the Painter is checked, so a
// call that cannot draw is still logged. Rectangle works in whole-pixel boxes, Ellipse goes
// through cairo, and Polygon fills through cairo but strokes its edges with StrokeSegment.
void Normalize(int* left, int* top, int* right, int* bottom) {
  if (*left > *right) std::swap(*left, *right);
  if (*top > *bottom) std::swap(*top, *bottom);
}

void LogShape(Dc* dc, const char* op, int l, int t, int r, int b) {
  LogEntry(dc, op).Points(l, t, r, b).Pen(dc->state.pen).Brush(dc->state.brush);
}

// An ellipse path inscribed in the box, inset by half a pixel so a stroke stays inside.
void EllipsePath(cairo_t* cr, double left, double top, double right, double bottom) {
  double cx = (left + right) / 2, cy = (top + bottom) / 2;
  double rx = std::max(0.0, (right - left) / 2), ry = std::max(0.0, (bottom - top) / 2);
  cairo_new_path(cr);
  // A scale of zero would put the cairo context into an error state, so a flat box leaves an empty
  // path and nothing is drawn.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path survives the restore but the scale does not, so a later stroke keeps an even width.
  cairo_restore(cr);
}

}  // namespace

BOOL Rectangle(HDC h, int left, int top, int right, int bottom) {
  Dc* dc = LookupDc(h);
  if (!dc) return FALSE;
  Normalize(&left, &top, &right, &bottom);
  if (DrawLogOn()) LogShape(dc, "rect", left, top, right, bottom);
  Painter p(dc);
  if (!p.ok()) return FALSE;
  const PenData& pen = SelectedPen(dc);
  const BrushData& brush = SelectedBrush(dc);
  if (pen.style == PS_NULL) {
    // Without a pen GDI fills one pixel less in each direction.
    if (!brush.hollow) p.FillBrush(RECT{left, top, right - 1, bottom - 1}, brush.color);
    return TRUE;
  }
  int w = pen.width;
  // The pen is centred on the edge pixels: with width 3, {10, 10, 20, 20} gives outer {9, 9, 21,
  // 21} and inner {12, 12, 18, 18}.
  RECT outer{left - (w - 1) / 2, top - (w - 1) / 2, right + w / 2, bottom + w / 2};
  if (w == 1) outer = RECT{left, top, right, bottom};
  RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
  // When FillFramed returns false, the inside and the frame are drawn separately below.
  if (pen.style == PS_SOLID && inner.right > inner.left && inner.bottom > inner.top &&
      p.FillFramed(outer, inner, pen.color, brush.hollow ? nullptr : &brush.color))
    return TRUE;
  if (!brush.hollow) p.FillBrush(inner, brush.color);
  if (pen.style != PS_SOLID) {
    // Each one-pixel side leaves out its end pixel, which the next side starts with, so the
    // corners are not drawn twice. The dash pattern starts afresh on each side.
    StrokeSegment(p, pen, left, top, right - 1, top);
    StrokeSegment(p, pen, right - 1, top, right - 1, bottom - 1);
    StrokeSegment(p, pen, right - 1, bottom - 1, left, bottom - 1);
    StrokeSegment(p, pen, left, bottom - 1, left, top);
    return TRUE;
  }
  // The pen leaves no inside: width 3 on {10, 10, 14, 14} makes inner {12, 12, 12, 12}, so the
  // whole outer box takes the pen's colour.
  if (inner.right <= inner.left || inner.bottom <= inner.top) {
    p.FillBox(outer, pen.color);
    return TRUE;
  }
  // Top and bottom take the full width and the sides only the height between them, so the four
  // boxes do not overlap.
  p.FillBox(RECT{outer.left, outer.top, outer.right, inner.top}, pen.color);
  p.FillBox(RECT{outer.left, inner.bottom, outer.right, outer.bottom}, pen.color);
  p.FillBox(RECT{outer.left, inner.top, inner.left, inner.bottom}, pen.color);
  p.FillBox(RECT{inner.right, inner.top, outer.right, inner.bottom}, pen.color);
  return TRUE;
}

BOOL Ellipse(HDC h, int left, int top, int right, int bottom) {
  Dc* dc = LookupDc(h);
  if (!dc) return FALSE;
  Normalize(&left, &top, &right, &bottom);
  if (DrawLogOn()) LogShape(dc, "ellipse", left, top, right, bottom);
  Painter p(dc);
  if (!p.ok()) return FALSE;
  const PenData& pen = SelectedPen(dc);
  const BrushData& brush = SelectedBrush(dc);
  cairo_t* cr = p.cr();
  // Half the pen width keeps the stroke within the box: a box from 0 to 10 with width 1 has its
  // path from 0.5 to 9.5.
  double inset = pen.style == PS_NULL ? 0 : pen.width / 2.0;
  if (!brush.hollow) {
    EllipsePath(cr, left + inset, top + inset, right - inset, bottom - inset);
    p.SetBrushSource(brush.color);
    cairo_fill(cr);
  }
  if (pen.style != PS_NULL) {
    // cairo_fill consumed the path, so it is built again for the stroke.
    EllipsePath(cr, left + inset, top + inset, right - inset, bottom - inset);
    p.SetColor(pen.color);
    cairo_set_line_width(cr, pen.width);
    cairo_stroke(cr);
  }
  return TRUE;
}

BOOL Polygon(HDC h, const POINT* points, int count) {
  Dc* dc = LookupDc(h);
  if (!dc || !points || count < 2) return FALSE;
  if (DrawLogOn()) {
    LogEntry e(dc, "polygon");
    e.Point(points[0].x, points[0].y).Int("points", count).Pen(dc->state.pen).Brush(dc->state.brush);
  }
  Painter p(dc);
  if (!p.ok()) return FALSE;
  const PenData& pen = SelectedPen(dc);
  const BrushData& brush = SelectedBrush(dc);
  cairo_t* cr = p.cr();
  if (!brush.hollow) {
    cairo_new_path(cr);
    // The half pixel puts the corners at pixel centres, as StrokeSegment does for wide pens.
    for (int i = 0; i < count; ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);  // GDI's default ALTERNATE
    p.SetBrushSource(brush.color);
    cairo_fill(cr);
  }
  for (int i = 0; i < count; ++i) {
    const POINT& a = points[i];
    // The modulo closes the outline: with 3 points the last edge runs from point 2 to point 0. If
    // the caller repeats the first point at the end, that edge has no length and StrokeSegment
    // skips it.
    const POINT& b = points[(i + 1) % count];
    StrokeSegment(p, pen, a.x, a.y, b.x, b.y);
  }
  return TRUE;
}
