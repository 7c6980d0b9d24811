// The "ScrollBar" control: arrows, page areas and a draggable thumb drawn in the Windows 3.1
// look; a held arrow or page area repeats on a timer.
#include <algorithm>

#include <w16/control_kit.h>

#include "controls/control_colors.h"
#include "controls/scrollbar_control.h"
#include "controls/standard_classes.h"

namespace w16::controls {

namespace {

// Runs a scroll bar window from per-window state that the range and position setters share with
// the mouse handling. A press hit-tests the bar, captures the mouse and either begins a thumb drag
// or sends one step and starts a timer; moves, timer ticks and the release then act on that
// pressed part until the release clears it. Input never changes pos: the parent is sent a message,
// and pos moves only through ScrollBarSetPos or ScrollBarSetRange.
struct ScrollState {
  int min = 0, max = 100, pos = 0;
  W16ScrollPart pressed = W16_SB_NONE;
  bool inside = false;  // the pointer is still over the pressed part
  int dragOffset = 0;  // where in the thumb it was grabbed
  // The drag's provisional position, meaningful only while pressed is W16_SB_THUMB.
  int trackPos = 0;
};

W16WindowData<ScrollState> bars;
constexpr UINT kRepeatTimer = 1;

bool Vertical(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT; }

// During a drag the thumb is shown at trackPos, so it follows the pointer even if the parent
// leaves pos alone: with pos 20 and trackPos 35 it is drawn at 35.
W16ScrollBar Look(HWND hwnd, const ScrollState& s) {
  RECT c;
  GetClientRect(hwnd, &c);
  int shownPos = s.pressed == W16_SB_THUMB ? s.trackPos : s.pos;
  return W16ScrollBar{c, Vertical(hwnd), s.min, s.max, shownPos, IsWindowEnabled(hwnd) != FALSE,
                      s.pressed, s.inside};
}

W16ScrollPart HitTest(HWND hwnd, const ScrollState& s, POINT p) {
  W16ScrollBar b = Look(hwnd, s);
  b.pos = s.pos;
  return W16ScrollBarHit(b, p);
}

void Paint(HWND hwnd, ScrollState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  W16DrawScrollBar(dc, Look(hwnd, s), ControlColors(hwnd, dc, CTLCOLOR_SCROLLBAR));
  EndPaint(hwnd, &ps);
}

void Redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

// The code travels in wParam, the position in lParam's low word and the control's handle in its
// high word, so pos is cut to 16 bits. SendMessage waits for the parent, which may call
// ScrollBarSetPos before this returns.
void Notify(HWND hwnd, int code, int pos) {
  UINT msg = Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(GetParent(hwnd), msg, code,
              MAKELPARAM(pos, static_cast<WORD>(HandleValue(hwnd))));
}

// The keys of a scroll bar with the focus, as the arrows and page keys of a window's bar.
int CodeOfKey(WPARAM vk) {
  switch (vk) {
    case VK_UP:
    case VK_LEFT: return SB_LINEUP;
    case VK_DOWN:
    case VK_RIGHT: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    // SB_LINEUP is 0, so "no scroll key" has to be negative and callers test for >= 0.
    default: return -1;
  }
}

}  // namespace

void ScrollBarSetRange(HWND bar, int min, int max, bool redraw) {
  ScrollState* s = bars.Find(bar);
  if (!s) return;
  s->min = min;
  // A max below min is raised to min, which keeps the order std::clamp requires. Range 10 to 5
  // becomes 10 to 10 with pos 10, and mouse presses on such an empty range are ignored.
  s->max = std::max(min, max);
  s->pos = std::clamp(s->pos, s->min, s->max);
  if (redraw) Redraw(bar);
}

void ScrollBarGetRange(HWND bar, int* min, int* max) {
  ScrollState* s = bars.Find(bar);
  if (min) *min = s ? s->min : 0;
  if (max) *max = s ? s->max : 0;
}

int ScrollBarSetPos(HWND bar, int pos, bool redraw) {
  ScrollState* s = bars.Find(bar);
  if (!s) return 0;
  int old = s->pos;
  // With range 0 to 100 and pos 90, a request for 150 stores 100 and returns 90. The parent is not
  // notified.
  s->pos = std::clamp(pos, s->min, s->max);
  if (redraw && old != s->pos) Redraw(bar);
  return old;
}

int ScrollBarGetPos(HWND bar) {
  ScrollState* s = bars.Find(bar);
  return s ? s->pos : 0;
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ScrollState* s = bars.Find(hwnd);
  if (!s) {
    // Messages that arrive before WM_NCCREATE have no state yet and take the default handling.
    if (msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    s = &bars.Attach(hwnd);
  }
  switch (msg) {
    case WM_NCDESTROY:
      bars.Detach(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (int code = CodeOfKey(wParam); code >= 0 && IsWindowEnabled(hwnd)) Notify(hwnd, code, 0);
      return 0;
    case WM_KEYUP:
      if (CodeOfKey(wParam) >= 0 && IsWindowEnabled(hwnd)) Notify(hwnd, SB_ENDSCROLL, 0);
      return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick clicks arrives as a double-click;
    // handling it as a press keeps fast clicking from losing steps.
    case WM_LBUTTONDBLCLK: {
      if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
      if (!IsWindowEnabled(hwnd) || s->max <= s->min) return 0;
      POINT p = MAKEPOINT(lParam);
      s->pressed = HitTest(hwnd, *s, p);
      if (s->pressed == W16_SB_NONE) return 0;
      s->inside = true;
      // Capture brings the moves and the release here even when the pointer has left the control.
      SetCapture(hwnd);
      if (s->pressed == W16_SB_THUMB) {
        // Must come before Look, which already takes the shown position from trackPos because
        // pressed is now the thumb.
        s->trackPos = s->pos;
        s->dragOffset = (Vertical(hwnd) ? p.y : p.x) - W16ScrollBarThumbOffset(Look(hwnd, *s));
      } else {
        Notify(hwnd, W16ScrollBarCode(s->pressed), 0);
        SetTimer(hwnd, kRepeatTimer, 400, nullptr);
      }
      Redraw(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (s->pressed == W16_SB_NONE) return 0;
      POINT p = MAKEPOINT(lParam);
      if (s->pressed == W16_SB_THUMB) {
        W16ScrollBar b = Look(hwnd, *s);
        b.pos = s->pos;
        int pos = W16ScrollBarPosAt(b, p, s->dragOffset);
        if (pos != s->trackPos) {
          s->trackPos = pos;
          Notify(hwnd, SB_THUMBTRACK, pos);
          Redraw(hwnd);
        }
      } else {
        bool inside = HitTest(hwnd, *s, p) == s->pressed;
        if (inside != s->inside) {
          s->inside = inside;
          Redraw(hwnd);
        }
      }
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepeatTimer && s->pressed != W16_SB_NONE && s->pressed != W16_SB_THUMB) {
        // Setting the same timer again replaces the first 400 ms delay with 50 ms. A part held for
        // 500 ms sends its code at the press and then at about 400, 450 and 500 ms.
        SetTimer(hwnd, kRepeatTimer, 50, nullptr);
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd, &p);
        // The pointer may have moved off the part or back onto it; the timer keeps running while
        // it is outside, but no code is sent.
        s->inside = HitTest(hwnd, *s, p) == s->pressed;
        if (s->inside) Notify(hwnd, W16ScrollBarCode(s->pressed), 0);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (s->pressed == W16_SB_NONE) return 0;
      W16ScrollPart was = s->pressed;
      // Cleared before the parent is told, so that a ScrollBarSetPos made in reply draws the thumb
      // at pos and no longer at trackPos. If the parent sets nothing, the last Redraw puts the
      // thumb back at the old pos.
      s->pressed = W16_SB_NONE;
      KillTimer(hwnd, kRepeatTimer);
      ReleaseCapture();
      if (was == W16_SB_THUMB) Notify(hwnd, SB_THUMBPOSITION, s->trackPos);
      Notify(hwnd, SB_ENDSCROLL, 0);
      Redraw(hwnd);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace w16::controls
