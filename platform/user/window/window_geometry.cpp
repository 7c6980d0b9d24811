// Where windows are: window and client rectangles, coordinate conversions, the window under a
// point, the frame's client rectangle (WM_NCCALCSIZE), minimum and maximum sizes, and the slots
// of minimized windows at the bottom of the screen.
#include <algorithm>

#include "user/frame/frame_layout.h"
#include "gdi/surface.h"
#include "host/host.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

constexpr int kIconSpacing = 75;  // Windows 3.1's IconSpacing
constexpr int kIconSlotHeight = 56;  // the icon, a gap and two lines of title

// The right and bottom edges lie outside: {0, 0, 10, 10} holds x = 9 but not x = 10. An empty
// rectangle therefore holds no point, and windows that touch share no pixel.
bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet collapse to zero size instead of turning inside out: right edge 10
  // against left edge 20 gives left 20, right 10, and right is then raised to 20.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// The deepest visible, enabled child of w under a point given in w's client coordinates.
Window* ChildUnder(Window* w, POINT clientPoint) {
  // Restack keeps the front of a sibling list as the top of the z-order, so the first child that
  // holds the point is the one in front.
  for (HWND h : w->children) {
    Window* c = Find(h);
    if (!c || !(c->style & WS_VISIBLE) || !Contains(c->rect, clientPoint)) continue;
    if (c->style & WS_DISABLED) return nullptr;  // the parent gets the point
    // A child's rect is relative to its parent's client area, and its client rectangle to its own
    // top-left corner. With rect.left 10 and client.left 2, a point at x = 30 is 20 in the window
    // and 18 in its client area.
    POINT inner = {clientPoint.x - c->rect.left - c->client.left,
                   clientPoint.y - c->rect.top - c->client.top};
    POINT inWindow = {clientPoint.x - c->rect.left, clientPoint.y - c->rect.top};
    if (Contains(c->client, inWindow)) {
      Window* deeper = ChildUnder(c, inner);
      if (deeper) return deeper;
    }
    // Reached for a point on the child's frame, or in its client area where no enabled grandchild
    // takes it.
    return c;
  }
  return nullptr;
}

}  // namespace

// Adds up the offsets along the parent chain. A top-level rect is already in screen coordinates;
// each ancestor adds its own position and the offset of its client area. A child at 10 in a window
// at 100 whose client starts at 4 lands at 114.
POINT WindowScreenOrigin(const Window* w) {
  POINT p = {w->rect.left, w->rect.top};
  for (const Window* a = Find(w->parent); a; a = Find(a->parent)) {
    p.x += a->rect.left + a->client.left;
    p.y += a->rect.top + a->client.top;
  }
  return p;
}

POINT ClientScreenOrigin(const Window* w) {
  POINT p = WindowScreenOrigin(w);
  return {p.x + w->client.left, p.y + w->client.top};
}

// Position inside the top-level window's surface, which starts at hostRect, not at rect. For a
// maximized window with rect.left -4 and hostRect.left 0 the result is -4: the frame lies off the
// surface.
POINT SurfaceOrigin(const Window* w) {
  POINT p = WindowScreenOrigin(w);
  const Window* top = TopLevelOf(const_cast<Window*>(w));
  return {p.x - top->hostRect.left, p.y - top->hostRect.top};
}

// Clips the window, or just its client area, to the client area of each ancestor and then to the
// surface. Siblings that cover it are not taken into account, and the result can have zero size.
RECT VisibleSurfaceRect(const Window* w, bool clientOnly) {
  POINT o = SurfaceOrigin(w);
  RECT r = clientOnly ? RECT{o.x + w->client.left, o.y + w->client.top, o.x + w->client.right,
                             o.y + w->client.bottom}
                      : RECT{o.x, o.y, o.x + w->rect.right - w->rect.left,
                             o.y + w->rect.bottom - w->rect.top};
  for (const Window* a = Find(w->parent); a; a = Find(a->parent)) {
    POINT ao = SurfaceOrigin(a);
    RECT ac = {ao.x + a->client.left, ao.y + a->client.top, ao.x + a->client.right,
               ao.y + a->client.bottom};
    r = Intersect(r, ac);
  }
  const Window* top = TopLevelOf(const_cast<Window*>(w));
  RECT whole = {0, 0, top->hostRect.right - top->hostRect.left,
                top->hostRect.bottom - top->hostRect.top};
  return Intersect(r, whole);
}

bool IsReallyVisible(const Window* w) {
  for (; w; w = Find(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (w->minimized && w->parent == nullptr) return false;  // its children do not show
  }
  return true;
}

// Lets the window procedure choose the client area: WM_NCCALCSIZE receives the window rectangle
// and shrinks it in place. The answer is stored relative to the window's corner, so rect {100,
// 100, 300, 200} answered with {104, 120, 296, 196} gives client {4, 20, 196, 96}.
void RecalcClient(Window* w) {
  int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
  // An icon drawn by this layer has no frame, so all of it is client area and the window procedure
  // is not asked.
  if (w->minimized && !w->hostIconic) {
    w->client = {0, 0, width, height};
    return;
  }
  RECT r = w->rect;
  SendMessage(w->hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  if (!(w = Find(w->hwnd))) return;
  w->client = {r.left - w->rect.left, r.top - w->rect.top, r.right - w->rect.left,
               r.bottom - w->rect.top};
  // A window smaller than its frame can get an inverted answer; the client area is then empty
  // rather than negative.
  w->client.right = std::max(w->client.right, w->client.left);
  w->client.bottom = std::max(w->client.bottom, w->client.top);
}

// Stores the rectangle, recomputes the client area and, for a top-level window, brings hostRect,
// the surface and the host window into line. Messages are sent on the way, so callers must look
// the window up again afterwards.
void SetGeometry(Window* w, const RECT& rect) {
  w->rect = rect;
  RecalcClient(w);
  if (!(w = Find(w->hwnd)) || !IsTopLevel(w)) return;
  // A maximized window's frame lies beyond the work area, where the host shows nothing of it.
  if (w->minimized && !w->hostIconic) w->hostRect = IconSlotRect(w->iconSlot);
  else if (w->maximized) w->hostRect = Intersect(w->rect, IsRectEmpty(&w->hostMaximized) ? WorkArea() : w->hostMaximized);
  else w->hostRect = w->rect;
  // A window may have zero width or height, but the surface and the host window get at least one
  // pixel each way.
  int hw = std::max(1, static_cast<int>(w->hostRect.right - w->hostRect.left));
  int hh = std::max(1, static_cast<int>(w->hostRect.bottom - w->hostRect.top));
  gdi::ResizeSurface(w->surface, hw, hh);
  ReclipDCs(w);  // DCs taken before keep drawing, now on the new size
  if (w->host) host::Backend().setGeometry(w->host, w->hostRect.left, w->hostRect.top, hw, hh);
}

namespace {
// The frame's width and height on each side of a maximized window, beyond the area it fills.
POINT MaximizedFrame(const Window* w) {
  if (!(w->style & WS_THICKFRAME)) return {GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CXDLGFRAME)};
  return {GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME)};
}
}  // namespace

// Grows the area to be filled by the frame, so that the client area rather than the border meets
// its edges: {0, 0, 640, 480} with a frame of 4 becomes {-4, -4, 644, 484}. SetGeometry cuts the
// frame off again for hostRect.
RECT MaximizedRect(const Window* w, const RECT& shown) {
  POINT f = MaximizedFrame(w);
  return {shown.left - f.x, shown.top - f.y, shown.right + f.x, shown.bottom + f.y};
}

// Fills in the defaults, then lets the window procedure overwrite them through the pointer. The
// maximized size comes from the work area, the largest tracking size from the whole screen. The
// handler can destroy the window, so callers find it again before using it.
void FillMinMaxInfo(Window* w, MINMAXINFO* info) {
  POINT frame = MaximizedFrame(w);
  int fx = frame.x, fy = frame.y;
  RECT area = WorkArea();
  info->ptMaxSize = {area.right - area.left + 2 * fx, area.bottom - area.top + 2 * fy};
  info->ptMaxPosition = {area.left - fx, area.top - fy};
  info->ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  info->ptMaxTrackSize = {sw + 2 * fx, sh + 2 * fy};
  SendMessage(w->hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(info));
}

RECT WorkArea() {
  host::HostRect a;
  host::Backend().workArea(&a);
  return {a.x, a.y, a.x + a.width, a.y + a.height};
}

void UpdateSizeLimits(Window* w) {
  // Only a window manager sizes windows; without one the program sees no extra WM_GETMINMAXINFO.
  if (!w->host || !IsTopLevel(w) || !host::Backend().managed()) return;
  int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
  // A maximized window keeps its limits: the window manager restores it within them.
  if (!(w->style & WS_THICKFRAME) || w->minimized) {
    // Equal minimum and maximum pin the size, so the window manager offers no resizing.
    host::Backend().setSizeLimits(w->host, width, height, width, height);
    return;
  }
  HWND hwnd = w->hwnd;
  MINMAXINFO info{};
  FillMinMaxInfo(w, &info);
  if (!(w = Find(hwnd)) || !w->host) return;
  host::Backend().setSizeLimits(w->host, info.ptMinTrackSize.x, info.ptMinTrackSize.y, info.ptMaxTrackSize.x,
                                info.ptMaxTrackSize.y);
}

// Slots run from left to right, and rows stack upwards from the bottom edge. On a 640 by 480
// screen a row holds 640 / 75 = 8 slots, so slot 9 is column 1, row 1, at x = 75, y = 480 - 112 =
// 368.
RECT IconSlotRect(int slot) {
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // At least one column, since perRow is a divisor below.
  int perRow = std::max(1, sw / kIconSpacing);
  int col = slot % perRow, row = slot / perRow;
  int x = col * kIconSpacing, y = sh - (row + 1) * kIconSlotHeight;
  return {x, y, x + kIconSpacing, y + kIconSlotHeight};
}

// Centres the icon across the slot, near its top, leaving the rest for the title. A 32-pixel icon
// starts (75 - 32) / 2 = 21 pixels in.
RECT IconRectInSlot(const RECT& slot) {
  int size = GetSystemMetrics(SM_CXICON);
  int x = slot.left + (kIconSpacing - size) / 2, y = slot.top + 3;
  return {x, y, x + size, y + size};
}

// Returns the lowest free slot, so gaps left by restored windows are filled first. A slot counts
// as taken once its window has both iconSlot and minimized set, which the caller must do.
int TakeIconSlot() {
  for (int slot = 0;; ++slot) {
    bool used = false;
    for (HWND h : TopLevels()) {
      Window* w = Find(h);
      if (w && w->minimized && w->iconSlot == slot) used = true;
    }
    if (!used) return slot;
  }
}

}  // namespace w16::user

using namespace w16::user;

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr) return FALSE;
  // The desktop record is kept outside the window table, so Find would not return it.
  if (hwnd == DesktopHandle()) {
    *rect = Desktop()->rect;
    return TRUE;
  }
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  POINT o = WindowScreenOrigin(w);
  *rect = {o.x, o.y, o.x + w->rect.right - w->rect.left, o.y + w->rect.bottom - w->rect.top};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr) return FALSE;
  if (hwnd == DesktopHandle()) {
    *rect = Desktop()->client;
    return TRUE;
  }
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  *rect = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

// An unknown handle leaves the point unchanged. That also suits the desktop, whose client area
// starts at the screen's origin.
void ClientToScreen(HWND hwnd, POINT* point) {
  Window* w = Find(hwnd);
  if (w == nullptr || point == nullptr) return;
  POINT o = ClientScreenOrigin(w);
  point->x += o.x;
  point->y += o.y;
}

void ScreenToClient(HWND hwnd, POINT* point) {
  Window* w = Find(hwnd);
  if (w == nullptr || point == nullptr) return;
  POINT o = ClientScreenOrigin(w);
  point->x -= o.x;
  point->y -= o.y;
}

HWND WindowFromPoint(POINT p) {
  for (HWND h : TopLevels()) {
    Window* w = Find(h);
    // The hit test uses hostRect, the part the host shows, so the hidden frame of a maximized
    // window catches nothing.
    if (!w || !(w->style & WS_VISIBLE) || w->hostIconic || !Contains(w->hostRect, p)) continue;
    if (w->minimized) return h;
    // Measured from rect, not hostRect, because the client rectangle is relative to rect.
    POINT inWindow = {p.x - w->rect.left, p.y - w->rect.top};
    if (!Contains(w->client, inWindow)) return h;
    Window* c = ChildUnder(w, {inWindow.x - w->client.left, inWindow.y - w->client.top});
    return c ? c->hwnd : h;
  }
  return DesktopHandle();
}

// Looks at direct children only and, unlike WindowFromPoint, counts hidden and disabled ones. The
// point is in the parent's client coordinates; outside the client area the result is null, and
// between children it is the parent.
HWND ChildWindowFromPoint(HWND parent, POINT p) {
  Window* w = Find(parent);
  if (w == nullptr) return nullptr;
  RECT client = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  if (!Contains(client, p)) return nullptr;
  for (HWND h : w->children) {
    Window* c = Find(h);
    if (c && Contains(c->rect, p)) return h;
  }
  return parent;
}
