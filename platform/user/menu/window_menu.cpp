// The menu a top-level window carries in its frame: USER keeps the handle; changing it lays the
// frame out again, as the menu bar's height changes the client area.
#include "user/user_internal.h"

using namespace w16::user;

HMENU GetMenu(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = Find(hwnd);
  if (w == nullptr || (w->style & WS_CHILD)) return FALSE;
  w->menu = menu;
  DrawMenuBar(hwnd);
  return TRUE;
}

void DrawMenuBar(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr || (w->style & WS_CHILD)) return;
  RECT oldClient = w->client;
  RecalcClient(w);
  if (!(w = Find(hwnd))) return;
  bool moved = oldClient.left != w->client.left || oldClient.top != w->client.top ||
               oldClient.right != w->client.right || oldClient.bottom != w->client.bottom;
  if (moved) {
    InvalidateWindow(w, nullptr, true, true);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
  } else {
    w->ncDirty = true;
  }
}
