// The modal loops of the frame: moving a window by its caption or sizing it by its border
// (within WM_GETMINMAXINFO's limits, Esc puts it back), and pressing a minimize or maximize box
// (the command comes only when the button is released over the box). Each loop takes its input
// through GetMessage and dispatches everything else, so painting and timers go on meanwhile.
#include <algorithm>

#include "user/user_internal.h"

namespace w16::user {
namespace {

bool IsInput(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_KEYFIRST && m <= WM_KEYLAST) ||
         (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONUP + 1);
}

// Takes the next message; false when the loop must end for a WM_QUIT (put back for the caller).
bool Next(MSG* m) {
  if (GetMessage(m, nullptr, 0, 0)) return true;
  PostQuitMessage(static_cast<int>(m->wParam));
  return false;
}

struct Sizer {
  HWND hwnd;
  int edge;  // 0: move; 1..8: left, right, top, top-left, top-right, bottom, bottom-left, bottom-right
  RECT start;
  POINT anchor;
  MINMAXINFO limits;

  void Apply(POINT p) const {
    int dx = p.x - anchor.x, dy = p.y - anchor.y;
    RECT r = start;
    if (edge == 0) {
      OffsetRect(&r, dx, dy);
      SetWindowPos(hwnd, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
    bool left = edge == 1 || edge == 4 || edge == 7, right = edge == 2 || edge == 5 || edge == 8;
    bool top = edge == 3 || edge == 4 || edge == 5, bottom = edge >= 6;
    auto clampW = [&](int w) {
      return std::clamp(w, limits.ptMinTrackSize.x, std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x));
    };
    auto clampH = [&](int h) {
      return std::clamp(h, limits.ptMinTrackSize.y, std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y));
    };
    if (left) r.left = r.right - clampW(r.right - (start.left + dx));
    if (right) r.right = r.left + clampW(start.right + dx - r.left);
    if (top) r.top = r.bottom - clampH(r.bottom - (start.top + dy));
    if (bottom) r.bottom = r.top + clampH(start.bottom + dy - r.top);
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
};

}  // namespace

void TrackMoveSize(HWND hwnd, UINT command, POINT screen) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  bool sizing = (command & 0xFFF0) == SC_SIZE;
  bool byMouse = (command & 0x000F) != 0;
  Sizer s{hwnd, sizing ? static_cast<int>(command & 0x000F) : 0, w->rect, screen, {}};
  if (sizing && s.edge == 0) s.edge = 8;  // from the keyboard: the bottom-right corner
  if (!byMouse) GetCursorPos(&s.anchor);
  if (sizing) {
    FillMinMaxInfo(w, &s.limits);
    if (!Find(hwnd)) return;
  }
  POINT keyPoint = s.anchor;
  SetCapture(hwnd);
  MSG m;
  while (IsWindow(hwnd) && Next(&m)) {
    UINT msg = m.message;
    if (msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE) {
      s.Apply(m.pt);
    } else if (msg == WM_LBUTTONUP || msg == WM_NCLBUTTONUP) {
      s.Apply(m.pt);
      break;
    } else if (msg == WM_LBUTTONDOWN && !byMouse) {
      break;
    } else if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
      if (m.wParam == VK_ESCAPE) {
        s.Apply(s.anchor);
        break;
      }
      if (m.wParam == VK_RETURN) break;
      int step = 8;
      if (m.wParam == VK_LEFT) keyPoint.x -= step;
      if (m.wParam == VK_RIGHT) keyPoint.x += step;
      if (m.wParam == VK_UP) keyPoint.y -= step;
      if (m.wParam == VK_DOWN) keyPoint.y += step;
      s.Apply(keyPoint);
    } else if (!IsInput(msg)) {
      DispatchMessage(&m);
    }
  }
  if (GetCapture() == hwnd) ReleaseCapture();
}

void TrackFrameButton(HWND hwnd, int hit) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  bool inside = true;
  PaintFrameButton(w, hit, true);
  SetCapture(hwnd);
  MSG m;
  while (IsWindow(hwnd) && Next(&m)) {
    UINT msg = m.message;
    if (msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE || msg == WM_LBUTTONUP || msg == WM_NCLBUTTONUP) {
      w = Find(hwnd);
      bool now = w && FrameHitTest(w, m.pt) == hit;
      if (now != inside && w) PaintFrameButton(w, hit, now);
      inside = now;
      if (msg == WM_LBUTTONUP || msg == WM_NCLBUTTONUP) break;
    } else if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && m.wParam == VK_ESCAPE) {
      inside = false;
      break;
    } else if (!IsInput(msg)) {
      DispatchMessage(&m);
    }
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!(w = Find(hwnd))) return;
  PaintFrameButton(w, hit, false);
  if (!inside) return;
  WPARAM command = hit == HTMINBUTTON ? SC_MINIMIZE : w->maximized ? SC_RESTORE : SC_MAXIMIZE;
  SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
}

}  // namespace w16::user
