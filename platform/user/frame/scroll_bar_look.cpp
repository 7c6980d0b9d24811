// The one drawing and geometry of a scroll bar (w16/control_kit.h): arrows as square as the bar
// is thick, the thumb as big as an arrow, the page areas between them.
#include <algorithm>

#include <w16/control_kit.h>

namespace {

// Turns a bar's rectangle, range and position into offsets along it, and uses them to draw the
// bar, to find the part under a point and to turn a dragged thumb back into a position. Measure
// works them out afresh on each call, so drawing and hit testing agree as long as both get the
// same W16ScrollBar. Along and AlongOf map the two axes, which lets vertical and horizontal bars
// share the rest.
struct Geometry {
  int length, thickness;  // along and across the bar
  int arrow;  // size of each arrow button
  int thumbStart, thumb;  // offset and size of the thumb along the bar, thumb 0 when none
};

Geometry Measure(const W16ScrollBar& b) {
  Geometry g{};
  int w = b.rect.right - b.rect.left, h = b.rect.bottom - b.rect.top;
  g.length = b.vertical ? h : w;
  g.thickness = b.vertical ? w : h;
  g.arrow = std::min(g.thickness, g.length / 2);
  int track = g.length - 2 * g.arrow;
  // The thumb needs at least 2 pixels of travel: with 17-pixel arrows, a bar under 53 pixels long
  // has none.
  g.thumb = b.max > b.min && track >= g.arrow + 2 ? g.arrow : 0;
  int range = std::max(1, b.max - b.min);
  // Length 100, arrows of 17, range 0..10 and pos 5 leave a travel of 66 - 17 = 49, so the thumb
  // starts at 17 + 49 * 5 / 10 = 41. std::clamp requires that max is not below min.
  g.thumbStart = g.arrow + (track - g.thumb) * (std::clamp(b.pos, b.min, b.max) - b.min) / range;
  return g;
}

// The part of the bar from..to along it.
RECT Along(const W16ScrollBar& b, int from, int to) {
  const RECT& r = b.rect;
  if (b.vertical) return RECT{r.left, r.top + from, r.right, r.top + to};
  return RECT{r.left + from, r.top, r.left + to, r.bottom};
}

int AlongOf(const W16ScrollBar& b, POINT p) { return b.vertical ? p.y - b.rect.top : p.x - b.rect.left; }

}  // namespace

W16ScrollPart W16ScrollBarHit(const W16ScrollBar& b, POINT p) {
  Geometry g = Measure(b);
  int at = AlongOf(b, p);
  if (at < g.arrow) return W16_SB_ARROWBACK;
  if (at >= g.length - g.arrow) return W16_SB_ARROWFORWARD;
  if (!g.thumb) return W16_SB_NONE;
  if (at < g.thumbStart) return W16_SB_PAGEBACK;
  if (at >= g.thumbStart + g.thumb) return W16_SB_PAGEFORWARD;
  return W16_SB_THUMB;
}

int W16ScrollBarThumbOffset(const W16ScrollBar& b) {
  Geometry g = Measure(b);
  return g.thumb ? g.thumbStart : 0;
}

int W16ScrollBarPosAt(const W16ScrollBar& b, POINT p, int grab) {
  Geometry g = Measure(b);
  int track = g.length - 2 * g.arrow - g.thumb;
  if (track <= 0) return b.pos;
  // Taking off grab, the pointer's distance into the thumb when pressed, keeps the thumb from
  // jumping to the pointer.
  int at = AlongOf(b, p) - grab - g.arrow;
  return b.min + std::clamp(at, 0, track) * (b.max - b.min) / track;
}

int W16ScrollBarCode(W16ScrollPart part) {
  switch (part) {
    case W16_SB_ARROWBACK: return SB_LINEUP;
    case W16_SB_ARROWFORWARD: return SB_LINEDOWN;
    case W16_SB_PAGEBACK: return SB_PAGEUP;
    case W16_SB_PAGEFORWARD: return SB_PAGEDOWN;
    // The thumb has no repeating command; TrackScrollBar takes a negative code as the sign to drag
    // instead.
    default: return -1;
  }
}

void W16DrawScrollBar(HDC dc, const W16ScrollBar& b, HBRUSH background) {
  Geometry g = Measure(b);
  bool v = b.vertical;
  RECT whole = Along(b, 0, g.length);
  FillRect(dc, &whole, background);
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  FrameRect(dc, &whole, frame);
  DeleteObject(frame);
  bool enabled = b.enabled && b.max > b.min;
  RECT back = Along(b, 0, g.arrow);
  RECT face = W16DrawRaisedBox(dc, back, b.pressed == W16_SB_ARROWBACK && b.inside);
  // Captures face by reference, so face must be set for each button before its arrow is drawn.
  auto arrow = [&](int direction) {
    W16DrawEnabledOrGray(dc, enabled, GetSysColor(COLOR_BTNTEXT),
                         [&](COLORREF glyph) { W16DrawArrowGlyph(dc, face, direction, glyph); });
  };
  arrow(v ? 0 : 2);
  RECT forward = Along(b, g.length - g.arrow, g.length);
  face = W16DrawRaisedBox(dc, forward, b.pressed == W16_SB_ARROWFORWARD && b.inside);
  arrow(v ? 1 : 3);
  if (!g.thumb || !enabled) return;
  if ((b.pressed == W16_SB_PAGEBACK || b.pressed == W16_SB_PAGEFORWARD) && b.inside) {
    RECT page = b.pressed == W16_SB_PAGEBACK ? Along(b, g.arrow, g.thumbStart)
                                             : Along(b, g.thumbStart + g.thumb, g.length - g.arrow);
    // Shrinks the page area across the bar only, so that inverting it spares the frame lines at
    // the sides.
    InflateRect(&page, v ? -1 : 0, v ? 0 : -1);
    InvertRect(dc, &page);
  }
  W16DrawRaisedBox(dc, Along(b, g.thumbStart, g.thumbStart + g.thumb), false);
}
