// The "ScrollBar" control: arrows, page areas and a draggable thumb drawn in the Windows 3.1
// look; a held arrow or page area repeats on a timer. Also the scroll bar functions of the API.
#include <algorithm>
#include <map>

#include <w16/control_kit.h>

#include "controls/control_colors.h"
#include "controls/scrollbar_control.h"
#include "controls/standard_classes.h"

namespace w16::controls {

namespace {

enum Part { kNone, kArrowBack, kPageBack, kThumb, kPageForward, kArrowForward };

struct ScrollState {
  int min = 0, max = 100, pos = 0;
  Part pressed = kNone;
  bool inside = false;  // the pointer is still over the pressed part
  int dragOffset = 0;  // where in the thumb it was grabbed
  int trackPos = 0;
};

W16WindowData<ScrollState> bars;
constexpr UINT kRepeatTimer = 1;

bool Vertical(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT; }

struct Geometry {
  int length, thickness;  // along and across the bar
  int arrow;  // size of each arrow button
  int thumbStart, thumb;  // offset and size of the thumb along the bar, thumb 0 when none
};

Geometry Measure(HWND hwnd, const ScrollState& s, int pos) {
  RECT c;
  GetClientRect(hwnd, &c);
  Geometry g{};
  bool v = Vertical(hwnd);
  g.length = v ? c.bottom : c.right;
  g.thickness = v ? c.right : c.bottom;
  g.arrow = std::min(g.thickness, g.length / 2);
  int track = g.length - 2 * g.arrow;
  g.thumb = s.max > s.min && track >= g.arrow + 2 ? g.arrow : 0;
  int range = std::max(1, s.max - s.min);
  g.thumbStart = g.arrow + (track - g.thumb) * (std::clamp(pos, s.min, s.max) - s.min) / range;
  return g;
}

RECT PartRect(HWND hwnd, int from, int to) {
  RECT c;
  GetClientRect(hwnd, &c);
  if (Vertical(hwnd)) return RECT{0, from, c.right, to};
  return RECT{from, 0, to, c.bottom};
}

Part HitTest(HWND hwnd, const ScrollState& s, POINT p) {
  Geometry g = Measure(hwnd, s, s.pos);
  int at = Vertical(hwnd) ? p.y : p.x;
  if (at < g.arrow) return kArrowBack;
  if (at >= g.length - g.arrow) return kArrowForward;
  if (!g.thumb) return kNone;
  if (at < g.thumbStart) return kPageBack;
  if (at >= g.thumbStart + g.thumb) return kPageForward;
  return kThumb;
}

void Paint(HWND hwnd, ScrollState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  int shownPos = s.pressed == kThumb ? s.trackPos : s.pos;
  Geometry g = Measure(hwnd, s, shownPos);
  bool v = Vertical(hwnd);
  RECT whole = PartRect(hwnd, 0, g.length);
  FillRect(dc, &whole, ControlColors(hwnd, dc, CTLCOLOR_SCROLLBAR));
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  FrameRect(dc, &whole, frame);
  DeleteObject(frame);
  bool enabled = IsWindowEnabled(hwnd) && s.max > s.min;
  RECT back = PartRect(hwnd, 0, g.arrow);
  RECT face = W16DrawRaisedBox(dc, back, s.pressed == kArrowBack && s.inside);
  auto arrow = [&](int direction) {
    W16DrawEnabledOrGray(dc, enabled, GetSysColor(COLOR_BTNTEXT),
                      [&](COLORREF glyph) { W16DrawArrowGlyph(dc, face, direction, glyph); });
  };
  arrow(v ? 0 : 2);
  RECT forward = PartRect(hwnd, g.length - g.arrow, g.length);
  face = W16DrawRaisedBox(dc, forward, s.pressed == kArrowForward && s.inside);
  arrow(v ? 1 : 3);
  if (g.thumb && enabled) {
    if ((s.pressed == kPageBack || s.pressed == kPageForward) && s.inside) {
      RECT page = s.pressed == kPageBack ? PartRect(hwnd, g.arrow, g.thumbStart)
                                         : PartRect(hwnd, g.thumbStart + g.thumb, g.length - g.arrow);
      InflateRect(&page, v ? -1 : 0, v ? 0 : -1);
      InvertRect(dc, &page);
    }
    W16DrawRaisedBox(dc, PartRect(hwnd, g.thumbStart, g.thumbStart + g.thumb), false);
  }
  EndPaint(hwnd, &ps);
}

void Redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

void Notify(HWND hwnd, int code, int pos) {
  UINT msg = Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(GetParent(hwnd), msg, code,
              MAKELPARAM(pos, static_cast<WORD>(HandleValue(hwnd))));
}

int CodeOf(Part p) {
  switch (p) {
    case kArrowBack: return SB_LINEUP;
    case kArrowForward: return SB_LINEDOWN;
    case kPageBack: return SB_PAGEUP;
    case kPageForward: return SB_PAGEDOWN;
    default: return -1;
  }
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
    default: return -1;
  }
}

int PosAtPoint(HWND hwnd, const ScrollState& s, POINT p) {
  Geometry g = Measure(hwnd, s, s.pos);
  int track = g.length - 2 * g.arrow - g.thumb;
  if (track <= 0) return s.pos;
  int at = (Vertical(hwnd) ? p.y : p.x) - s.dragOffset - g.arrow;
  return s.min + std::clamp(at, 0, track) * (s.max - s.min) / track;
}

}  // namespace

void ScrollBarSetRange(HWND bar, int min, int max, bool redraw) {
  ScrollState* s = bars.Find(bar);
  if (!s) return;
  s->min = min;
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
    case WM_LBUTTONDBLCLK: {
      if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
      if (!IsWindowEnabled(hwnd) || s->max <= s->min) return 0;
      POINT p = MAKEPOINT(lParam);
      s->pressed = HitTest(hwnd, *s, p);
      if (s->pressed == kNone) return 0;
      s->inside = true;
      SetCapture(hwnd);
      if (s->pressed == kThumb) {
        Geometry g = Measure(hwnd, *s, s->pos);
        s->dragOffset = (Vertical(hwnd) ? p.y : p.x) - g.thumbStart;
        s->trackPos = s->pos;
      } else {
        Notify(hwnd, CodeOf(s->pressed), 0);
        SetTimer(hwnd, kRepeatTimer, 400, nullptr);
      }
      Redraw(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (s->pressed == kNone) return 0;
      POINT p = MAKEPOINT(lParam);
      if (s->pressed == kThumb) {
        int pos = PosAtPoint(hwnd, *s, p);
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
      if (wParam == kRepeatTimer && s->pressed != kNone && s->pressed != kThumb) {
        SetTimer(hwnd, kRepeatTimer, 50, nullptr);
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd, &p);
        s->inside = HitTest(hwnd, *s, p) == s->pressed;
        if (s->inside) Notify(hwnd, CodeOf(s->pressed), 0);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (s->pressed == kNone) return 0;
      Part was = s->pressed;
      s->pressed = kNone;
      KillTimer(hwnd, kRepeatTimer);
      ReleaseCapture();
      if (was == kThumb) Notify(hwnd, SB_THUMBPOSITION, s->trackPos);
      Notify(hwnd, SB_ENDSCROLL, 0);
      Redraw(hwnd);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace w16::controls

// ---- The API: SB_CTL reaches the control; a window's own bars keep their numbers here ----
using namespace w16::controls;

namespace {
struct WindowBars {
  int min[2] = {0, 0}, max[2] = {0, 0}, pos[2] = {0, 0};
};
std::map<HWND, WindowBars> windowBars;
}  // namespace

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (bar == SB_CTL) return ScrollBarSetPos(hwnd, pos, redraw);
  if (bar != SB_HORZ && bar != SB_VERT) return 0;
  WindowBars& w = windowBars[hwnd];
  int old = w.pos[bar];
  w.pos[bar] = std::clamp(pos, w.min[bar], std::max(w.min[bar], w.max[bar]));
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  if (bar == SB_CTL) return ScrollBarGetPos(hwnd);
  auto it = windowBars.find(hwnd);
  return it == windowBars.end() || bar > SB_VERT ? 0 : it->second.pos[bar];
}

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  if (bar == SB_CTL) return ScrollBarSetRange(hwnd, min, max, redraw);
  if (bar != SB_HORZ && bar != SB_VERT) return;
  WindowBars& w = windowBars[hwnd];
  w.min[bar] = min;
  w.max[bar] = max;
  w.pos[bar] = std::clamp(w.pos[bar], min, std::max(min, max));
}

void GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
  if (bar == SB_CTL) return ScrollBarGetRange(hwnd, min, max);
  auto it = windowBars.find(hwnd);
  bool known = it != windowBars.end() && (bar == SB_HORZ || bar == SB_VERT);
  if (min) *min = known ? it->second.min[bar] : 0;
  if (max) *max = known ? it->second.max[bar] : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
}
