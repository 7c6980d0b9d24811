// Bevels and outlines in the Windows 3.1 look, drawn with pens of the system colours.
#include "user/frame/button_face.h"

#include <algorithm>

#include "user/dialog/dialog_controls.h"

namespace w16::user {

// The pen is made for this one call, and the old one goes back in before DeleteObject, since a pen
// still selected into a DC must not be deleted.
void DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

namespace {

// The bevel inside a frame: light on top and left, shadow on bottom and right.
void Bevel(HDC dc, RECT r, int width, COLORREF light, COLORREF dark) {
  // r is a copy, so shrinking it for the next ring leaves the caller's rectangle alone. The dark
  // lines own the corners where the colours meet: in a 10 by 10 box, light covers pixels 0 to 8 of
  // the top and left edges, dark 0 to 9 of the bottom and right.
  for (int i = 0; i < width; ++i) {
    DrawLine(dc, r.left, r.top, r.right - 1, r.top, light);
    DrawLine(dc, r.left, r.top, r.left, r.bottom - 1, light);
    DrawLine(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, dark);
    DrawLine(dc, r.right - 1, r.top, r.right - 1, r.bottom, dark);
    InflateRect(&r, -1, -1);
  }
}

}  // namespace

RECT DrawPushButtonFrame(HDC dc, const RECT& rect, bool pressed, bool isDefault) {
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  const RECT& r = rect;
  // The outline leaves the four corner pixels out: the rounded look.
  DrawLine(dc, r.left + 1, r.top, r.right - 1, r.top, frame);
  DrawLine(dc, r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1, frame);
  DrawLine(dc, r.left, r.top + 1, r.left, r.bottom - 1, frame);
  DrawLine(dc, r.right - 1, r.top + 1, r.right - 1, r.bottom - 1, frame);
  RECT inner = r;
  InflateRect(&inner, -1, -1);
  if (isDefault) {
    HBRUSH brush = CreateSolidBrush(frame);
    FrameRect(dc, &inner, brush);
    DeleteObject(brush);
    InflateRect(&inner, -1, -1);
  }
  FillSolid(dc, inner, GetSysColor(COLOR_BTNFACE));
  if (pressed) {
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    DrawLine(dc, inner.left, inner.top, inner.right, inner.top, shadow);
    DrawLine(dc, inner.left, inner.top, inner.left, inner.bottom, shadow);
    // A pressed face has no shading at right and bottom, so it loses only its left column and top
    // row. A plain 75 by 23 button at (0, 0) returns (2, 2, 74, 22) pressed and (3, 3, 72, 20)
    // raised.
    RECT face = inner;
    face.left += 1;
    face.top += 1;
    return face;
  }
  Bevel(dc, inner, 2, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  RECT face = inner;
  InflateRect(&face, -2, -2);
  return face;
}

RECT DrawRaisedBox(HDC dc, const RECT& rect, bool pressed) {
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
  RECT inner = rect;
  InflateRect(&inner, -1, -1);
  FillSolid(dc, inner, GetSysColor(COLOR_BTNFACE));
  if (pressed) {
    DrawLine(dc, inner.left, inner.top, inner.right, inner.top, GetSysColor(COLOR_BTNSHADOW));
    DrawLine(dc, inner.left, inner.top, inner.left, inner.bottom, GetSysColor(COLOR_BTNSHADOW));
    // Shifting the whole rectangle moves a glyph centred in it by exactly one pixel: a 17 by 17
    // box returns (1, 1, 16, 16) raised, bevel included, and (2, 2, 17, 17) pressed.
    OffsetRect(&inner, 1, 1);
    return inner;
  }
  Bevel(dc, inner, 1, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  return inner;
}

void DrawArrowGlyph(HDC dc, const RECT& box, int direction, COLORREF colour) {
  int w = box.right - box.left, h = box.bottom - box.top;
  int size = std::max(2, std::min(w, h) / 3);  // half the base of the triangle
  int cx = box.left + w / 2, cy = box.top + h / 2;
  // Rows of the triangle, from the tip outwards.
  for (int i = 0; i < size; ++i) {
    // Centres the rows on the box: size 5 gives offsets -2 to 2, with widths 1, 3, 5, 7 and 9.
    // Directions 1 and 3 negate the offset, which puts the tip at the other end.
    int tipOffset = i - size / 2;
    switch (direction) {
      case 0: DrawLine(dc, cx - i, cy + tipOffset, cx + i + 1, cy + tipOffset, colour); break;
      case 1: DrawLine(dc, cx - i, cy - tipOffset, cx + i + 1, cy - tipOffset, colour); break;
      case 2: DrawLine(dc, cx + tipOffset, cy - i, cx + tipOffset, cy + i + 1, colour); break;
      default: DrawLine(dc, cx - tipOffset, cy - i, cx - tipOffset, cy + i + 1, colour); break;
    }
  }
}

}  // namespace w16::user
