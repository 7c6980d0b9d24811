// DrawFocusRect: the dotted rectangle around the control with the focus. It inverts every
// other pixel of the outline, so drawing it twice takes it away again, as in Windows.
#include "user/user_internal.h"

void DrawFocusRect(HDC dc, const RECT* rect) {
  if (dc == nullptr || rect == nullptr) return;
  const RECT& r = *rect;
  if (r.right <= r.left || r.bottom <= r.top) return;
  auto dot = [dc](int x, int y) { PatBlt(dc, x, y, 1, 1, DSTINVERT); };
  for (int x = r.left; x < r.right; x += 2) {
    dot(x, r.top);
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  // The sides continue the pattern of the corners and leave the corners alone.
  int start = r.top + 2 - ((r.top + 2 - r.top) % 2);
  for (int y = start; y < r.bottom - 1; y += 2) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
}
