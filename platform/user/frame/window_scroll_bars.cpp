// A window's own scroll bars (WS_VSCROLL, WS_HSCROLL) in its non-client area, drawn as the scroll
// bar control is, and the scroll bar functions of the API. A bar is shown while its style bit is
// set; a range of min == max takes the bit away, as Windows 3.1 did, and the client area grows.
// Pressing a bar is a modal loop (as the frame's others) that sends WM_VSCROLL/WM_HSCROLL with the
// position in the low word of lParam and 0, the bar's handle, in the high word.
#include <algorithm>

#include <w16/control_kit.h>

#include "user/frame/frame_layout.h"
#include "user/room_hooks.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

// Keeps the range and position of a window's two bars in Window::bars, paints them, and runs the
// modal loop while one is pressed. The loop only notifies the window: the stored position changes
// when the program answers with SetScrollPos or SetScrollRange. Since each message sent can
// destroy the window, the loop looks the Window up again by handle before using it. Calls for
// SB_CTL go to the functions registered through SetScrollBarControl, or to ShowWindow for showing
// and hiding.
const ScrollBarControl* control = nullptr;
constexpr UINT kRepeatTimer = 0xFFF1;  // the tracking loop's own, taken before dispatch

DWORD StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// The bar in window coordinates, drawn at pos.
W16ScrollBar BarOf(const Window* w, int bar, int pos, W16ScrollPart pressed, bool inside) {
  FrameLayout f = WindowFrame(w);
  const Window::BarNumbers& n = w->bars[bar];
  // pos is passed in rather than read from the window, so that a drag can show a position not yet
  // stored.
  return W16ScrollBar{bar == SB_VERT ? f.vScroll : f.hScroll, bar == SB_VERT, n.min, n.max, pos,
                      !(w->style & WS_DISABLED), pressed, inside};
}

void DrawBar(HDC dc, const W16ScrollBar& b) {
  HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_SCROLLBAR));
  W16DrawScrollBar(dc, b, background);
  DeleteObject(background);
}

// Draws one bar now, outside the frame's painting.
void Redraw(HWND hwnd, int bar, int pos, W16ScrollPart pressed = W16_SB_NONE, bool inside = false) {
  Window* w = Find(hwnd);
  if (w == nullptr || !(w->style & StyleBit(bar)) || w->minimized || !IsReallyVisible(w)) return;
  HDC dc = GetWindowDC(hwnd);
  if (dc == nullptr) return;
  DrawBar(dc, BarOf(w, bar, pos, pressed, inside));
  ReleaseDC(hwnd, dc);
}

// Shows or hides bars by their style bits; the client area is computed again (WM_NCCALCSIZE).
void ShowBars(Window* w, DWORD bits, bool show) {
  DWORD style = show ? (w->style | bits) : (w->style & ~bits);
  // With no bit changed there is no new frame to compute, so the window gets no needless
  // WM_NCCALCSIZE.
  if (style == w->style) return;
  w->style = style;
  SetWindowPos(w->hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

POINT InWindow(const Window* w, POINT screen) {
  POINT o = WindowScreenOrigin(w);
  return {screen.x - o.x, screen.y - o.y};
}

bool IsInput(UINT m) {
  // The + 1 takes in the right button's double-click, which follows WM_NCRBUTTONUP.
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_KEYFIRST && m <= WM_KEYLAST) ||
         (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONUP + 1);
}

}  // namespace

void SetScrollBarControl(const ScrollBarControl* c) { control = c; }

void PaintScrollBars(Window* w, HDC dc) {
  for (int bar : {SB_HORZ, SB_VERT})
    if (w->style & StyleBit(bar)) DrawBar(dc, BarOf(w, bar, w->bars[bar].pos, W16_SB_NONE, false));
  FrameLayout f = WindowFrame(w);
  if (!IsRectEmpty(&f.sizeBox)) W16FillSolid(dc, f.sizeBox, GetSysColor(COLOR_BTNFACE));
}

// Runs from the press until the button is released, the window dies or WM_QUIT arrives. An arrow
// or page area sends its code at once and then on a timer; the thumb sends SB_THUMBTRACK as its
// position changes. Other mouse and key messages are dropped, and the rest are dispatched.
void TrackScrollBar(HWND hwnd, int bar, POINT screen) {
  Window* w = Find(hwnd);
  if (w == nullptr || !(w->style & StyleBit(bar))) return;
  int pos = w->bars[bar].pos;
  W16ScrollBar b = BarOf(w, bar, pos, W16_SB_NONE, false);
  POINT p = InWindow(w, screen);
  W16ScrollPart part = W16ScrollBarHit(b, p);
  if (part == W16_SB_NONE || b.max <= b.min || !b.enabled) return;
  UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  // Only the low 16 bits of the position fit in the message.
  auto send = [&](int code, int at) { SendMessage(hwnd, msg, code, MAKELPARAM(at, 0)); };
  // Matters for the thumb only: pressed at 46 with the thumb starting at 41, grab is 5 for the
  // whole drag.
  int grab = (b.vertical ? p.y - b.rect.top : p.x - b.rect.left) - W16ScrollBarThumbOffset(b);
  int code = W16ScrollBarCode(part);
  bool inside = true;
  Redraw(hwnd, bar, pos, part, true);
  if (code >= 0) {
    send(code, 0);
    // The first repeat comes after 400 ms; the loop then sets the same timer to 50 ms.
    SetTimer(hwnd, kRepeatTimer, 400, nullptr);
  }
  SetCapture(hwnd);
  MSG m;
  while (IsWindow(hwnd)) {
    if (!GetMessage(&m, nullptr, 0, 0)) {
      // GetMessage has taken the WM_QUIT, so it is posted again for the outer message loop; the
      // cleanup below still runs.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    UINT got = m.message;
    bool up = got == WM_LBUTTONUP || got == WM_NCLBUTTONUP;
    if (got == WM_MOUSEMOVE || got == WM_NCMOUSEMOVE || up) {
      if (!(w = Find(hwnd))) break;
      p = InWindow(w, m.pt);
      if (part == W16_SB_THUMB) {
        int at = W16ScrollBarPosAt(BarOf(w, bar, w->bars[bar].pos, W16_SB_NONE, false), p, grab);
        // Several pixels can map to one position, so a message goes out only when the position
        // changes.
        if (at != pos) {
          pos = at;
          send(SB_THUMBTRACK, pos);
          Redraw(hwnd, bar, pos, part, true);
        }
      } else if (bool now = W16ScrollBarHit(BarOf(w, bar, w->bars[bar].pos, W16_SB_NONE, false), p) == part;
                 now != inside) {
        inside = now;
        Redraw(hwnd, bar, w->bars[bar].pos, part, inside);
      }
      if (up) break;
    } else if (got == WM_TIMER && m.hwnd == hwnd && m.wParam == kRepeatTimer) {
      SetTimer(hwnd, kRepeatTimer, 50, nullptr);
      if (!(w = Find(hwnd))) break;
      POINT at;
      GetCursorPos(&at);
      // Tested anew at each tick, because the program may have moved the thumb: once it reaches
      // the pointer, the part there is no longer the page area and the repeats stop.
      inside = W16ScrollBarHit(BarOf(w, bar, w->bars[bar].pos, W16_SB_NONE, false), InWindow(w, at)) == part;
      if (inside) send(code, 0);
    } else if (!IsInput(got)) {
      DispatchMessage(&m);
    }
  }
  if (code >= 0) KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!IsWindow(hwnd)) return;
  // The release reports the final position first, then SB_ENDSCROLL closes every press that the
  // window outlives.
  if (part == W16_SB_THUMB) send(SB_THUMBPOSITION, pos);
  send(SB_ENDSCROLL, 0);
  // Draws at the stored position, so a dragged thumb goes back if the program did not set the new
  // one.
  if ((w = Find(hwnd))) Redraw(hwnd, bar, w->bars[bar].pos);
}

}  // namespace w16::user

using namespace w16::user;

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (bar == SB_CTL) return control ? control->setPos(hwnd, pos, redraw) : 0;
  Window* w = Find(hwnd);
  if (w == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  Window::BarNumbers& n = w->bars[bar];
  int old = n.pos;
  // Relies on min <= max, which SetScrollRange keeps. The previous position is returned, even when
  // the new one was clamped.
  n.pos = std::clamp(pos, n.min, n.max);
  if (redraw && n.pos != old) Redraw(hwnd, bar, n.pos);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  if (bar == SB_CTL) return control ? control->getPos(hwnd) : 0;
  Window* w = Find(hwnd);
  return w && (bar == SB_HORZ || bar == SB_VERT) ? w->bars[bar].pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  if (bar == SB_CTL) {
    if (control) control->setRange(hwnd, min, max, redraw);
    return;
  }
  Window* w = Find(hwnd);
  if (w == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return;
  Window::BarNumbers& n = w->bars[bar];
  n.min = min;
  // A max below min is raised to min, which makes the range empty and hides the bar.
  n.max = std::max(min, max);
  // Narrowing 0..10 to 0..5 moves a position of 8 to 5.
  n.pos = std::clamp(n.pos, n.min, n.max);
  bool shown = (w->style & StyleBit(bar)) != 0;
  // Visibility must follow whether the range is non-empty, so a mismatch is mended by flipping it.
  // This changes the frame even when redraw is FALSE. ShowBars comes last because SetWindowPos
  // sends messages, after which w may be gone.
  if (shown != (n.max > n.min)) ShowBars(w, StyleBit(bar), !shown);
  else if (redraw) Redraw(hwnd, bar, n.pos);
}

void GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
  if (bar == SB_CTL) {
    if (control) control->getRange(hwnd, min, max);
    return;
  }
  Window* w = Find(hwnd);
  bool known = w && (bar == SB_HORZ || bar == SB_VERT);
  // Either pointer may be null; an unknown window or bar yields 0.
  if (min) *min = known ? w->bars[bar].min : 0;
  if (max) *max = known ? w->bars[bar].max : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
    return;
  }
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  // Any other bar value gives no bits and does nothing. The range is left alone, so a bar shown
  // with an empty range has grayed arrows and no thumb.
  DWORD bits = bar == SB_BOTH ? WS_VSCROLL | WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : 0;
  if (bits) ShowBars(w, bits, show != FALSE);
}
