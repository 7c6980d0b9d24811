// The curved shapes of GDI beside the ellipse: Arc (the pen only), Pie and Chord (filled with the
// brush and outlined with the pen), RoundRect. An arc runs counter-clockwise on the screen from
// the radial through its start point to the radial through its end point; the same point twice
// is the whole ellipse.
#include <algorithm>
#include <cmath>
#include <functional>

#include "draw_log.h"
#include "strokes.h"

using namespace w16::gdi;

namespace {

enum class Close { Open, Centre, Chord };

struct Box {
  double left, top, right, bottom;
  double cx() const { return (left + right) / 2; }
  double cy() const { return (top + bottom) / 2; }
  double rx() const { return std::max(0.0, (right - left) / 2); }
  double ry() const { return std::max(0.0, (bottom - top) / 2); }
};

// The angle of the radial through (x, y), counter-clockwise on the screen, in the ellipse's own
// parameter (a circle once the box is scaled to a square).
double RadialAngle(const Box& b, int x, int y) {
  double dx = (x - b.cx()) / std::max(b.rx(), 1e-9), dy = (b.cy() - y) / std::max(b.ry(), 1e-9);
  return std::atan2(dy, dx);
}

void ArcPath(cairo_t* cr, const Box& b, double from, double to, Close close) {
  cairo_new_path(cr);
  if (b.rx() <= 0 || b.ry() <= 0) return;
  if (to <= from) to += 2 * M_PI;
  cairo_save(cr);
  cairo_translate(cr, b.cx(), b.cy());
  cairo_scale(cr, b.rx(), -b.ry());  // y up: increasing angles run counter-clockwise on screen
  if (close == Close::Centre) cairo_move_to(cr, 0, 0);
  cairo_arc(cr, 0, 0, 1, from, to);
  if (close != Close::Open) cairo_close_path(cr);
  cairo_restore(cr);
}

void RoundRectPath(cairo_t* cr, const Box& b, double w, double h) {
  double rx = std::min(w / 2, (b.right - b.left) / 2), ry = std::min(h / 2, (b.bottom - b.top) / 2);
  cairo_new_path(cr);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
    return;
  }
  auto corner = [&](double cx, double cy, double from) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
    cairo_restore(cr);
  };
  corner(b.right - rx, b.top + ry, -M_PI / 2);
  corner(b.right - rx, b.bottom - ry, 0);
  corner(b.left + rx, b.bottom - ry, M_PI / 2);
  corner(b.left + rx, b.top + ry, M_PI);
  cairo_close_path(cr);
}

// Fills (when filled and the brush is not hollow) and strokes the path that path() makes in the
// box inset by half the pen, as Ellipse does.
BOOL DrawCurve(HDC h, const char* op, int left, int top, int right, int bottom, bool filled,
               const std::function<void(cairo_t*, const Box&)>& path) {
  Dc* dc = LookupDc(h);
  if (!dc) return FALSE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (DrawLogOn()) {
    LogEntry e(dc, op);
    e.Points(left, top, right, bottom).Pen(dc->state.pen);
    if (filled) e.Brush(dc->state.brush);
  }
  Painter p(dc);
  if (!p.ok()) return FALSE;
  const PenData& pen = SelectedPen(dc);
  const BrushData& brush = SelectedBrush(dc);
  cairo_t* cr = p.cr();
  double inset = pen.style == PS_NULL ? 0 : pen.width / 2.0;
  Box box{left + inset, top + inset, right - inset, bottom - inset};
  if (filled && !brush.hollow) {
    path(cr, box);
    p.SetBrushSource(brush.color);
    cairo_fill(cr);
  }
  if (pen.style != PS_NULL) {
    path(cr, box);
    p.SetColor(pen.color);
    cairo_set_line_width(cr, pen.width);
    cairo_stroke(cr);
  }
  return TRUE;
}

BOOL DrawArcShape(HDC h, const char* op, int l, int t, int r, int b, int x1, int y1, int x2, int y2,
                  Close close) {
  return DrawCurve(h, op, l, t, r, b, close != Close::Open, [&](cairo_t* cr, const Box& box) {
    double from = RadialAngle(box, x1, y1), to = RadialAngle(box, x2, y2);
    ArcPath(cr, box, from, to, close);
  });
}

}  // namespace

BOOL Arc(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return DrawArcShape(dc, "arc", l, t, r, b, x1, y1, x2, y2, Close::Open);
}

BOOL Pie(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return DrawArcShape(dc, "pie", l, t, r, b, x1, y1, x2, y2, Close::Centre);
}

BOOL Chord(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return DrawArcShape(dc, "chord", l, t, r, b, x1, y1, x2, y2, Close::Chord);
}

BOOL RoundRect(HDC dc, int l, int t, int r, int b, int width, int height) {
  return DrawCurve(dc, "roundrect", l, t, r, b, true,
                   [&](cairo_t* cr, const Box& box) { RoundRectPath(cr, box, width, height); });
}
