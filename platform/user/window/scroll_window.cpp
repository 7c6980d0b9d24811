// ScrollWindow: moves a window's client contents by (dx, dy). The scrolled area is invalidated
// whole, so the program paints it at its new position (what it shows is what Windows showed once
// the paint is done); without a rectangle the child windows move along, as in Windows.
#include <w16/user.h>

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip) {
  if (!IsWindow(hwnd) || (dx == 0 && dy == 0)) return;
  RECT area;
  if (rect)
    area = *rect;
  else
    GetClientRect(hwnd, &area);
  if (clip) IntersectRect(&area, &area, clip);
  if (!rect) {
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT r;
      GetWindowRect(child, &r);
      POINT at = {r.left, r.top};
      ScreenToClient(hwnd, &at);
      SetWindowPos(child, nullptr, at.x + dx, at.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (!IsRectEmpty(&area)) InvalidateRect(hwnd, &area, TRUE);
}
