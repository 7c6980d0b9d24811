// Rectangle arithmetic: SetRect, OffsetRect, IntersectRect and the rest.
#include <algorithm>

#include <w16/gdi.h>

// Does integer arithmetic on rectangles whose right and bottom edges lie just outside, so a box
// with right <= left or bottom <= top holds no point. Null pointers are accepted: the setters then
// do nothing and the tests return FALSE, except that IsRectEmpty counts null as empty.
void SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (r) *r = RECT{left, top, right, bottom};
}

void SetRectEmpty(RECT* r) {
  if (r) *r = RECT{0, 0, 0, 0};
}

void CopyRect(RECT* to, const RECT* from) {
  if (to && from) *to = *from;
}

BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

BOOL PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

void OffsetRect(RECT* r, int dx, int dy) {
  if (!r) return;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}

void InflateRect(RECT* r, int dx, int dy) {
  if (!r) return;
  // Negative amounts shrink and can cross the edges: {0, 0, 4, 4} by -3 becomes {3, 3, 1, 1},
  // which counts as empty.
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  // Built in a local, so out may be the same rectangle as a or b.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (r.right <= r.left || r.bottom <= r.top) {
    *out = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *out = r;
  return TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  bool aEmpty = IsRectEmpty(a), bEmpty = IsRectEmpty(b);
  if (aEmpty && bEmpty) {
    *out = RECT{0, 0, 0, 0};
    return FALSE;
  }
  // An empty rectangle adds nothing; otherwise {0, 0, 0, 0} would stretch the union to the origin.
  if (aEmpty) *out = *b;
  else if (bEmpty) *out = *a;
  else
    *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
         a->bottom == b->bottom;
}
