// Line strokes: exact one-pixel lines as pixel runs, styled lines, and wide pens through cairo.
#include "strokes.h"

#include <cstdlib>

namespace w16::gdi {

namespace {

// On/off lengths of the styled pens, in pixels.
struct Dashes {
  int count;
  int lengths[4];
};

Dashes DashesOf(int style) {
  switch (style) {
    case PS_DASH: return {2, {18, 6}};
    case PS_DOT: return {2, {3, 3}};
    case 3: return {4, {9, 6, 3, 6}};  // dash-dot
    case 4: return {4, {9, 3, 3, 3}};  // dash-dot-dot, its second dot folded into the gap
    default: return {1, {1 << 30}};
  }
}

// Walks the pixels of a Bresenham line, end pixel excluded, merging each row's run of pixels of
// one kind (on or off) into one box.
template <class Emit>
void WalkLine(int x0, int y0, int x1, int y1, const Dashes& dashes, Emit emit) {
  int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int steps = dx > dy ? dx : dy;
  int err = (dx > dy ? dx : -dy) / 2;
  int x = x0, y = y0;
  int dash = 0, left = dashes.lengths[0];
  int runStart = x, runY = y;
  bool runOn = true;
  int runLength = 0;
  auto flush = [&]() {
    if (runLength == 0) return;
    int a = runStart, b = runStart + (runLength - 1) * sx;
    if (a > b) std::swap(a, b);
    emit(RECT{a, runY, b + 1, runY + 1}, runOn);
    runLength = 0;
  };
  for (int i = 0; i < steps; ++i) {
    bool on = (dash % 2) == 0;
    if (dx >= dy) {
      if (runLength > 0 && (runY != y || runOn != on)) flush();
      if (runLength == 0) {
        runStart = x;
        runY = y;
        runOn = on;
      }
      ++runLength;
    } else {
      emit(RECT{x, y, x + 1, y + 1}, on);
    }
    if (--left == 0) {
      dash = (dash + 1) % dashes.count;
      left = dashes.lengths[dash];
    }
    int e2 = err;
    if (e2 > -dx) {
      err -= dy;
      x += sx;
    }
    if (e2 < dy) {
      err += dx;
      y += sy;
    }
  }
  flush();
}

}  // namespace

const PenData& SelectedPen(const Dc* dc) {
  static const PenData none{PS_NULL, 0, 0};
  const GdiObject* o = Lookup(dc->state.pen, ObjKind::Pen);
  return o ? o->pen : none;
}

const BrushData& SelectedBrush(const Dc* dc) {
  static const BrushData hollow{true, 0};
  const GdiObject* o = Lookup(dc->state.brush, ObjKind::Brush);
  return o ? o->brush : hollow;
}

void StrokeSegment(Painter& p, const PenData& pen, int x0, int y0, int x1, int y1) {
  if (pen.style == PS_NULL || (x0 == x1 && y0 == y1)) return;
  if (pen.width <= 1) {
    const Dashes dashes = DashesOf(pen.style);
    bool gaps = pen.style != PS_SOLID && p.dc()->state.bkMode == OPAQUE;
    COLORREF bk = p.dc()->state.bkColor;
    WalkLine(x0, y0, x1, y1, dashes, [&](RECT box, bool on) {
      if (on) p.FillBox(box, pen.color);
      else if (gaps) p.FillBox(box, bk);
    });
    return;
  }
  cairo_t* cr = p.cr();
  p.SetColor(pen.color);
  cairo_set_line_width(cr, pen.width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, x0 + 0.5, y0 + 0.5);
  cairo_line_to(cr, x1 + 0.5, y1 + 0.5);
  cairo_stroke(cr);
}

}  // namespace w16::gdi
