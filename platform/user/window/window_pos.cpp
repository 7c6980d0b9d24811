// SetWindowPos and the calls built on it: moving, sizing, showing, hiding and the z-order, with
// WM_WINDOWPOSCHANGING/CHANGED around the change (DefWindowProc turns the latter into
// WM_MOVE and WM_SIZE) and the repainting that a change needs.
#include <algorithm>

#include "host/host.h"
#include "user/session_link.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

// Moves the window within its sibling list, whose front is the top, and for a visible top-level
// window raises the host window too. Every handle stays in the list once, because the old entry is
// erased before the new one goes in.
void Restack(Window* w, HWND after) {
  std::vector<HWND>& list = SiblingsOf(w);
  list.erase(std::remove(list.begin(), list.end(), w->hwnd), list.end());
  if (after == HWND_BOTTOM) {
    list.push_back(w->hwnd);
  } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    list.insert(list.begin(), w->hwnd);
  } else {
    // The window goes directly below the one named; if that one is not a sibling, it goes to the
    // top.
    auto it = std::find(list.begin(), list.end(), after);
    list.insert(it == list.end() ? list.begin() : it + 1, w->hwnd);
  }
  if (!IsTopLevel(w)) return;
  // Owned windows stay above their owner.
  std::vector<HWND> owned;
  for (HWND h : list) {
    Window* o = Find(h);
    if (o && o->owner == w->hwnd) owned.push_back(h);
  }
  if (after == HWND_TOP || after == HWND_TOPMOST) {
    // Going backwards keeps the owned windows' order: for owned A, B the list becomes B, w and
    // then A, B, w.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
      list.erase(std::remove(list.begin(), list.end(), *it), list.end());
      list.insert(list.begin(), *it);
    }
  }
  // The owner is raised first, so that the owned windows raised after it end up above it.
  if (w->host && (w->style & WS_VISIBLE)) host::Backend().raise(w->host);
  for (HWND h : owned) {
    Window* o = Find(h);
    if (o && o->host && (o->style & WS_VISIBLE)) host::Backend().raise(o->host);
  }
}

// The parent's area that a child leaves, to be painted again.
void InvalidateBehind(Window* w, const RECT& oldRect) {
  Window* p = Find(w->parent);
  if (p == nullptr) return;
  RECT r = oldRect;
  InvalidateWindow(p, &r, true, false);
}

}  // namespace

}  // namespace w16::user

using namespace w16;
using namespace w16::user;

// Asks the window procedure, applies geometry, z-order and visibility in that order, then
// repaints, activates and reports. Many of these steps can run program code that destroys the
// window, which is why it is looked up again and FALSE returned once it is gone.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Find(hwnd);
  if (w == nullptr) {
    // Another program's window: its program moves and sizes it (the z-order is not carried).
    BOOL moved = TRUE, sized = TRUE;
    bool foreignWindow = foreign::LookUpForeign(hwnd, nullptr);
    if (foreignWindow && !(flags & SWP_NOMOVE))
      foreign::CallForeign(hwnd, WindowOp::Move, static_cast<int>(MAKELONG(x, y)), &moved);
    if (foreignWindow && !(flags & SWP_NOSIZE))
      foreign::CallForeign(hwnd, WindowOp::Size, static_cast<int>(MAKELONG(cx, cy)), &sized);
    // A step skipped by its flag counts as done, because both results start as TRUE.
    return foreignWindow && moved && sized;
  }
  WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
  // Values the caller asked to ignore are replaced by the current ones, so the handler sees real
  // numbers and the comparison below finds no change.
  if (flags & SWP_NOMOVE) {
    wp.x = w->rect.left;
    wp.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->rect.right - w->rect.left;
    wp.cy = w->rect.bottom - w->rect.top;
  }
  // The handler may edit wp, so the code below reads wp and no longer the arguments.
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  if (!(w = Find(hwnd))) return FALSE;
  RECT old = w->rect;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  // A minimized window keeps its icon's place, and a negative size becomes zero.
  RECT next = w->minimized ? old : RECT{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
  bool moved = next.left != old.left || next.top != old.top;
  bool sized = next.right - next.left != old.right - old.left ||
               next.bottom - next.top != old.bottom - old.top;
  // The flags reported at the end tell what really happened: a move to the position the window
  // already has is reported with SWP_NOMOVE.
  UINT done = wp.flags & ~(SWP_NOMOVE | SWP_NOSIZE);
  if (!moved) done |= SWP_NOMOVE;
  if (!sized) done |= SWP_NOSIZE;

  if (moved || sized) {
    if (w->minimized) w->normalRect = next;
    else SetGeometry(w, next);
    if (!(w = Find(hwnd))) return FALSE;
  } else if ((wp.flags & SWP_FRAMECHANGED) && !w->minimized) {
    // The frame changed (a scroll bar came or went): the client area is computed again, and a
    // new client size is told by WM_SIZE.
    RECT before = w->client;
    RecalcClient(w);
    if (!(w = Find(hwnd))) return FALSE;
    if (w->client.right - w->client.left != before.right - before.left ||
        w->client.bottom - w->client.top != before.bottom - before.top)
      done &= ~SWP_NOSIZE;
  }
  if (!(wp.flags & SWP_NOZORDER)) Restack(w, wp.hwndInsertAfter);
  if ((wp.flags & SWP_SHOWWINDOW) && !wasVisible) {
    w->style |= WS_VISIBLE;
    if (w->host) {
      // The host learns the size limits before it shows the window. This can send
      // WM_GETMINMAXINFO, hence the lookup that follows.
      UpdateSizeLimits(w);
      if (!(w = Find(hwnd))) return FALSE;
      host::Backend().show(w->host, true);
    }
  }
  if ((wp.flags & SWP_HIDEWINDOW) && wasVisible) {
    w->style &= ~WS_VISIBLE;
    if (w->host) host::Backend().show(w->host, false);
    if (!IsTopLevel(w)) InvalidateBehind(w, old);
    // A hidden window must not keep the keyboard: focus inside it passes to the parent, or to no
    // window for a top-level one.
    HWND focus = GetFocus();
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(IsTopLevel(w) ? nullptr : w->parent);
  }
  if (!(w = Find(hwnd))) return FALSE;
  // Read again, since the style may have changed above or in a handler.
  bool visible = (w->style & WS_VISIBLE) != 0;
  if (visible && !(wp.flags & SWP_NOREDRAW)) {
    if (sized || (!wasVisible) || (wp.flags & SWP_FRAMECHANGED)) {
      // A new size, a new frame or a first showing makes all the old pixels stale. A top-level
      // window that merely moves needs no repaint, as its surface moves with it.
      InvalidateWindow(w, nullptr, true, true);
    } else if (moved && !IsTopLevel(w)) {
      InvalidateWindow(w, nullptr, true, true);
    }
    // The old rectangle is in the parent's client coordinates, which is what the parent's repaint
    // needs.
    if (moved && !IsTopLevel(w)) InvalidateBehind(w, old);
  }
  if (!(wp.flags & SWP_NOACTIVATE) && IsTopLevel(w) && visible && !(w->style & WS_DISABLED))
    ActivateWindow(hwnd, WA_ACTIVE);
  if (!(w = Find(hwnd))) return FALSE;
  // Built from the window as it now stands, not from the request, so clamped sizes and changes
  // made by handlers are reported correctly.
  WINDOWPOS changed{hwnd, wp.hwndInsertAfter, w->rect.left, w->rect.top,
                    w->rect.right - w->rect.left, w->rect.bottom - w->rect.top, done};
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
  return TRUE;
}

// Keeps the z-order and does not activate; without repaint, the repainting is left to the caller.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  BOOL result = FALSE;
  if (!Find(hwnd) && foreign::CallForeign(hwnd, WindowOp::BringToTop, 0, &result))
    return result;
  // Without SWP_NOACTIVATE, an enabled, visible top-level window is also activated.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
