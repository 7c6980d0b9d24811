// Painting: update rectangles (one bounding rectangle per window), WM_PAINT for the window that
// needs it, BeginPaint/EndPaint with WM_NCPAINT and WM_ERASEBKGND, window and client DCs on the
// top-level window's surface, and presenting changed surfaces to the host.
#include <algorithm>
#include <unordered_map>

#include "gdi/surface.h"
#include "host/host.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

// What a DC handed out was made for, so that its clip can follow a resized surface.
struct HandedOutDc {
  HWND hwnd = nullptr;  // 0: the desktop
  bool client = false;
  bool clipped = false;  // BeginPaint's: only its update rectangle
  RECT clientClip{};
};

std::unordered_map<HDC, HandedOutDc>& HandedOut() {
  static std::unordered_map<HDC, HandedOutDc> dcs;
  return dcs;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
  if (Empty(r)) r = {0, 0, 0, 0};
  return r;
}

RECT Union(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

gdi::Surface* DesktopSurface() {
  static gdi::Surface* s = gdi::CreateSurface(1, 1);
  return s;
}

// Where a DC of the window may draw on its top-level surface, in surface coordinates.
RECT SurfaceClip(Window* w, bool client, const RECT* clientClip) {
  if (!IsReallyVisible(w)) return {0, 0, 0, 0};
  RECT clip = VisibleSurfaceRect(w, client);
  if (clientClip) {
    POINT o = SurfaceOrigin(w);
    RECT c = {o.x + w->client.left + clientClip->left, o.y + w->client.top + clientClip->top,
              o.x + w->client.left + clientClip->right, o.y + w->client.top + clientClip->bottom};
    clip = Intersect(clip, c);
  }
  return clip;
}

HDC SurfaceDC(Window* w, bool client, const RECT* clientClip) {
  Window* top = TopLevelOf(w);
  POINT o = SurfaceOrigin(w);
  POINT origin = client ? POINT{o.x + w->client.left, o.y + w->client.top} : o;
  top->surfaceDirty = true;
  HDC dc = gdi::CreateSurfaceDC(top->surface, origin, SurfaceClip(w, client, clientClip), w->hwnd);
  if (dc) {
    HandedOutDc& record = HandedOut()[dc];
    record = {w->hwnd, client, clientClip != nullptr, clientClip ? *clientClip : RECT{}};
  }
  return dc;
}

bool Needs(const Window* w) { return w->hasUpdate || w->ncDirty; }

// The order in which siblings paint, as Windows finds them: from the top of the z-order down, so
// that of two overlapping controls the one later in a template paints last, over the other. A
// window with WS_CLIPSIBLINGS may not paint over the siblings above it; painting it before them
// keeps them whole, as its clip would.
std::vector<HWND> PaintOrder(const Window* w) {
  std::vector<HWND> order;
  order.reserve(w->children.size());
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    const Window* c = Find(*it);
    if (c && (c->style & WS_CLIPSIBLINGS)) order.push_back(*it);
  }
  for (HWND h : w->children) {
    const Window* c = Find(h);
    if (c && !(c->style & WS_CLIPSIBLINGS)) order.push_back(h);
  }
  return order;
}

bool Search(HWND h, HWND filter, HWND* found) {
  Window* w = Find(h);
  if (w == nullptr || !(w->style & WS_VISIBLE)) return false;
  if (w->minimized && IsTopLevel(w)) {
    // The layer draws icons (the program gets no WM_PAINT); an iconified host window shows none.
    if (Needs(w) && !w->hostIconic) PaintIconic(w);
    return false;
  }
  bool mine = filter == nullptr || h == filter || IsChild(filter, h);
  if (mine && w->ncDirty && !w->hasUpdate) {
    // Only the frame changed (activation, a new caption): no WM_PAINT for that.
    w->ncDirty = false;
    SendMessage(h, WM_NCPAINT, 1, 0);
    if (!(w = Find(h))) return false;
  }
  if (Needs(w) && mine) {
    *found = h;
    return true;
  }
  for (HWND child : PaintOrder(w))
    if (Search(child, filter, found)) return true;
  return false;
}

}  // namespace

// Fills with the class brush, which may be a system colour index plus one (FillRect takes those).
BOOL EraseBackground(Window* w, HDC dc) {
  HBRUSH brush = w->cls->wc.hbrBackground;
  if (brush == nullptr) return FALSE;
  RECT r = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  FillRect(dc, &r, brush);
  return TRUE;
}

void ReclipDCs(Window* top) {
  for (auto& [dc, record] : HandedOut()) {
    Window* w = Find(record.hwnd);
    if (w == nullptr || TopLevelOf(w) != top) continue;
    gdi::SetSurfaceDCClip(dc, SurfaceClip(w, record.client, record.clipped ? &record.clientClip : nullptr));
  }
}

void InvalidateWindow(Window* w, const RECT* clientRect, bool erase, bool withFrame) {
  if (!(w->style & WS_VISIBLE)) return;
  RECT whole = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  RECT r = clientRect ? Intersect(*clientRect, whole) : whole;
  if (withFrame) w->ncDirty = true;
  if (!Empty(r)) {
    w->update = w->hasUpdate ? Union(w->update, r) : r;
    w->hasUpdate = true;
    w->erasePending = w->erasePending || erase;
  }
  if (w->minimized) w->ncDirty = true;
}

// What a parent paints covers its children there (it does not clip them away): they are
// painted again after it, the parent first as WM_PAINT goes from parents to children.
void InvalidateChildrenUnder(Window* w, const RECT& r) {
  for (HWND h : w->children) {
    Window* c = Find(h);
    if (!c || !(c->style & WS_VISIBLE) || Empty(Intersect(r, c->rect))) continue;
    RECT inChild = {r.left - c->rect.left - c->client.left, r.top - c->rect.top - c->client.top,
                    r.right - c->rect.left - c->client.left, r.bottom - c->rect.top - c->client.top};
    InvalidateWindow(c, &inChild, true, true);
  }
}

bool FindWindowToPaint(HWND filter, HWND* found) {
  std::vector<HWND> tops = TopLevels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (Search(*it, filter, found)) return true;
  return false;
}

void PresentSurfaces() {
  for (HWND h : TopLevels()) {
    Window* w = Find(h);
    if (!w || !w->surfaceDirty || !w->host || !(w->style & WS_VISIBLE)) continue;
    w->surfaceDirty = false;
    std::vector<RECT> changed = gdi::TakeChangedRects(w->surface);
    if (changed.empty()) continue;
    std::vector<host::HostRect> boxes;
    for (const RECT& r : changed) boxes.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
    int width = 0, height = 0, stride = 0;
    const uint32_t* pixels = gdi::SurfacePixels(w->surface, &width, &height, &stride);
    host::Backend().present(w->host, pixels, width, height, stride, boxes.data(), static_cast<int>(boxes.size()));
  }
}

void DefaultPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
}

}  // namespace w16::user

using namespace w16;
using namespace w16::user;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = Find(hwnd);
  if (w == nullptr || ps == nullptr) return nullptr;
  *ps = PAINTSTRUCT{};
  if (w->ncDirty) {
    w->ncDirty = false;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
    if (!(w = Find(hwnd))) return nullptr;
  }
  RECT update = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
  bool erase = w->erasePending;
  w->hasUpdate = false;
  w->erasePending = false;
  if (!Empty(update)) InvalidateChildrenUnder(w, update);
  HDC dc = SurfaceDC(w, true, &update);
  ps->hdc = dc;
  ps->rcPaint = update;
  ps->fErase = erase;
  if (erase && dc) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd == nullptr || hwnd == DesktopHandle()) {
    for (HWND h : TopLevels())
      if (Window* w = Find(h)) InvalidateWindow(w, nullptr, erase, true);
    return;
  }
  if (Window* w = Find(hwnd)) InvalidateWindow(w, rect, erase, false);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Find(hwnd);
  if (w == nullptr || !w->hasUpdate) return;
  // The update area is one rectangle: it goes when the validated rectangle covers it.
  if (rect == nullptr || (rect->left <= w->update.left && rect->top <= w->update.top &&
                          rect->right >= w->update.right && rect->bottom >= w->update.bottom)) {
    w->hasUpdate = false;
    w->erasePending = false;
  }
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  if (rect) *rect = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
  return w->hasUpdate;
}

void UpdateWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr || !IsReallyVisible(w)) return;
  if (Needs(w)) {
    SendMessage(hwnd, WM_PAINT, 0, 0);
    if (!(w = Find(hwnd))) return;
    if (Needs(w)) DefaultPaint(hwnd);
    if (!(w = Find(hwnd))) return;
  }
  for (HWND child : PaintOrder(w)) UpdateWindow(child);
}

HDC GetDC(HWND hwnd) {
  EnsureStarted();
  if (hwnd == nullptr || hwnd == DesktopHandle()) {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HDC dc = gdi::CreateSurfaceDC(DesktopSurface(), {0, 0}, {0, 0, width, height}, nullptr);
    if (dc) HandedOut()[dc] = HandedOutDc{};
    return dc;
  }
  Window* w = Find(hwnd);
  return w ? SurfaceDC(w, true, nullptr) : nullptr;
}

HDC GetWindowDC(HWND hwnd) {
  if (hwnd == nullptr || hwnd == DesktopHandle()) return GetDC(nullptr);
  Window* w = Find(hwnd);
  return w ? SurfaceDC(w, false, nullptr) : nullptr;
}

int ReleaseDC(HWND hwnd, HDC dc) {
  if (HandedOut().erase(dc) == 0) return 0;
  gdi::ReleaseSurfaceDC(dc);
  if (Window* w = Find(hwnd))
    if (Window* top = TopLevelOf(w)) top->surfaceDirty = true;
  return 1;
}
