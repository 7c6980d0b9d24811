// ShowWindow with every SW_ command, and the three states of a top-level window: normal,
// maximized (the screen, as WM_GETMINMAXINFO says) and minimized (an icon in a slot at the
// bottom of the screen, its title under it).
#include "host/host.h"
#include "user/session_link.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

// ShowWindow first changes the window's state through Minimize, Maximize or Restore, then shows
// and raises it with SetWindowPos, and last sends WM_SIZE and WM_MOVE if the window has not had
// them yet. The state lives in the Window record, where normalRect keeps the rectangle that
// Restore goes back to. Messages run the program's own code, which may destroy the window, so the
// record is looked up again by its handle between steps. SendSizeMove sets sentSizeMove before it
// sends, so the pair counts as sent even while the handlers run.
void SendSizeMove(Window* w, WPARAM kind) {
  HWND hwnd = w->hwnd;
  w->sentSizeMove = true;
  SendMessage(hwnd, WM_SIZE, kind,
              MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
  if (!(w = Find(hwnd))) return;
  SendMessage(hwnd, WM_MOVE, 0,
              MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
}

void Minimize(Window* w) {
  if (w->minimized || !IsTopLevel(w)) return;
  // From the maximized state rect is the maximized rectangle, so normalRect keeps its older value
  // and Restore returns by way of Maximize.
  w->restoreToMaximized = w->maximized;
  if (!w->maximized) w->normalRect = w->rect;
  w->maximized = false;
  w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
  HWND focus = GetFocus();
  if (focus && (focus == w->hwnd || IsChild(w->hwnd, focus))) SetFocus(nullptr);
  // With a window manager, its taskbar holds the minimized window: the host iconifies it where
  // it stands. Without one, the layer shows its icon at the bottom of the screen.
  if (w->host && host::Backend().managed()) {
    // No icon slot is taken and the geometry is not touched here; hostIconic tells Restore to ask
    // the host for the window back.
    w->minimized = w->hostIconic = true;
    host::Backend().minimize(w->host);
    SendSizeMove(w, SIZE_MINIMIZED);
    return;
  }
  w->iconSlot = TakeIconSlot();
  w->minimized = true;
  SetGeometry(w, IconRectInSlot(IconSlotRect(w->iconSlot)));
  InvalidateWindow(w, nullptr, true, true);
  SendSizeMove(w, SIZE_MINIMIZED);
}

void Maximize(Window* w) {
  if (w->maximized || !IsTopLevel(w)) return;
  if (!w->minimized) w->normalRect = w->rect;
  w->minimized = w->hostIconic = false;
  w->iconSlot = -1;
  MINMAXINFO info{};
  FillMinMaxInfo(w, &info);
  HWND hwnd = w->hwnd;
  if (!(w = Find(hwnd))) return;
  w->maximized = true;
  w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
  // Where the host maximized the window itself, it stays: the window manager's word is final.
  SetGeometry(w, !IsRectEmpty(&w->hostMaximized)
                     ? MaximizedRect(w, w->hostMaximized)
                     : RECT{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
                            info.ptMaxPosition.y + info.ptMaxSize.y});
  if (!(w = Find(hwnd))) return;
  if (w->host) {
    host::Backend().setMaximized(w->host, true);
    UpdateSizeLimits(w);
    if (!(w = Find(hwnd))) return;
  }
  InvalidateWindow(w, nullptr, true, true);
  SendSizeMove(w, SIZE_MAXIMIZED);
}

void Restore(Window* w) {
  if (w->minimized) {
    if (w->hostIconic && w->host) host::Backend().restore(w->host);
    // Back to the maximized state; Maximize leaves the minimized one, keeping the normal rect.
    if (w->restoreToMaximized) {
      Maximize(w);
      return;
    }
    w->minimized = w->hostIconic = false;
    w->iconSlot = -1;
    w->style &= ~WS_MINIMIZE;
  } else if (w->maximized) {
    w->maximized = false;
    w->hostMaximized = {};
    w->style &= ~WS_MAXIMIZE;
    if (w->host) host::Backend().setMaximized(w->host, false);
  } else {
    return;
  }
  HWND hwnd = w->hwnd;
  SetGeometry(w, w->normalRect);
  if (!(w = Find(hwnd))) return;
  UpdateSizeLimits(w);
  if (!(w = Find(hwnd))) return;
  InvalidateWindow(w, nullptr, true, true);
  SendSizeMove(w, SIZE_RESTORED);
}

}  // namespace

void TakeHostGeometry(Window* w, const RECT& shown) {
  if (w->minimized) return;  // iconified by the host: it keeps its place
  RECT r = shown;
  if (w->maximized) {
    // A compositor that moves a maximized window below its panel but keeps its size (weston)
    // leaves it running off the screen: it fills the screen from there.
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    IntersectRect(&w->hostMaximized, &shown, &screen);
    if (IsRectEmpty(&w->hostMaximized)) w->hostMaximized = shown;
    r = MaximizedRect(w, w->hostMaximized);
  }
  SetWindowPos(w->hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace w16::user

using namespace w16::user;

// The result tells whether the window was visible before the call, not whether the command worked.
// A handle missing from the table is offered to CallForeign first.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = Find(hwnd);
  BOOL result = FALSE;
  if (w == nullptr && foreign::CallForeign(hwnd, WindowOp::Show, cmd, &result)) return result;
  if (w == nullptr) return FALSE;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  if (cmd == SW_HIDE) {
    if (!wasVisible) return FALSE;
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    bool wasActive = GetActiveWindow() == hwnd;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (wasActive && IsWindow(hwnd)) ActivateNext(hwnd);
    return TRUE;
  }
  bool activate = true;
  switch (cmd) {
    case SW_SHOWMINIMIZED: Minimize(w); break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      Minimize(w);
      activate = false;
      break;
    case SW_SHOWMAXIMIZED: Maximize(w); break;
    case SW_SHOWNOACTIVATE:
      Restore(w);
      activate = false;
      break;
    case SW_SHOWNA: activate = false; break;
    case SW_SHOW: break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    default: Restore(w); break;
  }
  if (!(w = Find(hwnd))) return wasVisible;
  if (!wasVisible) {
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = Find(hwnd))) return FALSE;
  }
  // HWND_TOP takes effect only for a top-level window that is to be activated; otherwise
  // SWP_NOZORDER keeps the order as it is.
  UINT flags = SWP_NOSIZE | SWP_NOMOVE | (wasVisible ? 0 : SWP_SHOWWINDOW);
  if (!activate || !IsTopLevel(w)) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
  if (!(w = Find(hwnd))) return wasVisible;
  // SW_SHOWMINNOACTIVE minimizes in the same way but leaves the activation alone.
  if (cmd == SW_MINIMIZE && GetActiveWindow() == hwnd) ActivateNext(hwnd, true);
  // A first SW_SHOW changes no state, so Minimize, Maximize and Restore have sent nothing and the
  // pair goes out here.
  if (!w->sentSizeMove) {
    WPARAM kind = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendSizeMove(w, kind);
  }
  return wasVisible;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Find(hwnd);
  ForeignWindow other;
  if (w == nullptr && foreign::LookUpForeign(hwnd, &other)) return other.iconic;
  return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->maximized;
}
