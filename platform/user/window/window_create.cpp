// Creating and destroying windows, with the messages of Windows in their order: at creation
// WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE (then WM_SIZE/WM_MOVE at once for
// children and pop-ups, at the first ShowWindow for overlapped windows); at destruction the
// owned windows first, then WM_DESTROY from the window down to its children, WM_NCDESTROY last.
#include <algorithm>

#include "gdi/surface.h"
#include "host/host.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

// Builds a window record, links it among its siblings, gives a top-level window its surface and
// host window, and takes all of it down again. Almost every step sends messages, and a handler may
// destroy the window meanwhile, so code here keeps the handle and looks the record up again with
// Find before using it further. CreateWindowEx links the record before the first message, so that
// handlers can already find the window. DestroyWindow runs SendDestroy over the whole tree before
// FreeWindow releases anything, so children still exist while their parent handles WM_DESTROY.
int defaultCount = 0;  // cascades CW_USEDEFAULT windows

void DefaultGeometry(DWORD style, int* x, int* y, int* cx, int* cy) {
  bool overlapped = !(style & (WS_CHILD | WS_POPUP));
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // CW_USEDEFAULT in x decides for both coordinates, whatever y holds; cx does the same for cy
  // below.
  if (*x == CW_USEDEFAULT) {
    if (overlapped) {
      POINT at = NextDefaultPosition();
      *x = at.x;
      *y = at.y;
    } else {
      *x = *y = 0;
    }
  }
  // Needs the position settled above, as the size reaches to three quarters of the screen: at
  // 24,24 on 640 by 480 it is 456 by 336.
  if (*cx == CW_USEDEFAULT) {
    if (overlapped) {
      *cx = std::max(sw * 3 / 4 - *x, 100);
      *cy = std::max(sh * 3 / 4 - *y, 50);
    } else {
      *cx = *cy = 0;
    }
  }
}

// A window placed by the system opens inside the work area, off the desktop's panels, whatever
// the size its program asked for at that resolution.
void KeepInWorkArea(int* x, int* y, int* cx, int* cy) {
  // The size is cut first; only then is there a position at which both edges fit. In an area from
  // 0 to 640, a width of 700 becomes 640 and x = 24 becomes 0.
  RECT area = WorkArea();
  *cx = std::min<int>(*cx, area.right - area.left);
  *cy = std::min<int>(*cy, area.bottom - area.top);
  *x = std::max<int>(area.left, std::min<int>(*x, area.right - *cx));
  *y = std::max<int>(area.top, std::min<int>(*y, area.bottom - *cy));
}

HMENU ClassMenu(WindowClass* c, HINSTANCE instance) {
  // Each call loads a menu for one window, which owns it: FreeWindow destroys it with the window.
  if (c->menuNumber) return LoadMenu(instance, MAKEINTRESOURCE(c->menuNumber));
  if (!c->menuName.empty()) return LoadMenu(instance, c->menuName.c_str());
  return nullptr;
}

void Unlink(Window* w) {
  std::vector<HWND>& list = SiblingsOf(w);
  list.erase(std::remove(list.begin(), list.end(), w->hwnd), list.end());
}

// WM_DESTROY from the window down to its children.
void SendDestroy(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  w = Find(hwnd);
  if (w == nullptr) return;
  // A copy, since handlers may change the list during the walk; taken after WM_DESTROY, so
  // children that the handler destroyed itself are not in it.
  std::vector<HWND> children = w->children;
  for (HWND c : children) SendDestroy(c);
}

// WM_NCDESTROY to the children first, then the window; the records go away.
void FreeWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) FreeWindow(c);
  // The record is still complete here, so the handler can use its window one last time.
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  w = Find(hwnd);
  if (w == nullptr) return;
  WindowGone(hwnd);
  // Messages still queued for the handle must not reach a window that is gone.
  RemoveMessagesFor(hwnd);
  Unlink(w);
  if (w->host) host::Backend().destroyWindow(w->host);
  // In a child, menu holds the control id and not a menu, hence the test for a top-level window.
  if (IsTopLevel(w) && w->menu) DestroyMenu(w->menu);  // a window's menu goes with it
  GetSystemMenu(hwnd, TRUE);  // and so does its copy of the system menu
  if (w->surface) gdi::DestroySurface(w->surface);
  RemoveWindow(hwnd);
}

void NotifyParents(Window* w, UINT event) {
  if (!(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
  HWND child = w->hwnd;
  WORD id = static_cast<WORD>(HandleValue(w->menu));
  // Climbs as long as each ancestor is itself a child that allows notifying: for a button on a
  // child panel in a frame, the panel is told and then the frame, where it ends.
  for (Window* p = Find(w->parent); p; p = Find(p->parent)) {
    SendMessage(p->hwnd, WM_PARENTNOTIFY, event, MAKELPARAM(HandleValue(child), id));
    if (!(p->style & WS_CHILD) || (p->exStyle & WS_EX_NOPARENTNOTIFY)) break;
  }
}

}  // namespace

POINT NextDefaultPosition() {
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // With a step of 24 the positions are 24, 48 and so on to 192, then 24 again.
  int at = step * (defaultCount++ % 8 + 1);
  return {at, at};
}

}  // namespace w16::user

using namespace w16;
using namespace w16::user;

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, title, style, x, y, width, height, parent, menuOrId,
                        instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    LPVOID param) {
  EnsureStarted();
  WindowClass* cls = FindClass(className);
  if (cls == nullptr) return nullptr;
  // The desktop counts as no parent, so a WS_CHILD window asked for on it fails below.
  if (parent == DesktopHandle()) parent = nullptr;
  Window* parentRecord = Find(parent);
  if (parent && !parentRecord) return nullptr;
  if ((style & WS_CHILD) && !parentRecord) return nullptr;
  bool child = (style & WS_CHILD) != 0;
  // Read before DefaultGeometry replaces CW_USEDEFAULT with a real position.
  bool placedBySystem = !(style & (WS_CHILD | WS_POPUP)) && x == CW_USEDEFAULT;
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION | WS_CLIPSIBLINGS;  // overlapped
  DefaultGeometry(style, &x, &y, &width, &height);
  if (placedBySystem) KeepInWorkArea(&x, &y, &width, &height);

  auto record = std::make_unique<Window>();
  record->hwnd = NewHandle();
  if (record->hwnd == nullptr) return nullptr;
  record->cls = cls;
  // WS_VISIBLE is held back until ShowWindow at the end, so the window isn't taken for shown while
  // it is being set up.
  record->style = style & ~WS_VISIBLE;
  record->exStyle = exStyle;
  record->proc = cls->wc.lpfnWndProc;
  record->instance = instance ? instance : cls->wc.hInstance;
  record->extra.assign(static_cast<size_t>(cls->wc.cbWndExtra), 0);
  if (child) {
    record->parent = parent;
    record->menu = menuOrId;  // the control id
  } else {
    // A control given as parent stands for its top-level window, which becomes the owner.
    Window* top = TopLevelOf(parentRecord);
    record->owner = top ? top->hwnd : nullptr;
    record->menu = menuOrId ? menuOrId : ClassMenu(cls, record->instance);
  }
  HWND hwnd = record->hwnd;
  Window* w = AddWindow(std::move(record));
  if (child)
    parentRecord->children.push_back(hwnd);  // new children go to the bottom: tab order
  else
    TopLevels().insert(TopLevels().begin(), hwnd);

  if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
    MINMAXINFO info{};
    FillMinMaxInfo(w, &info);
    if (!(w = Find(hwnd))) return nullptr;
    // std::clamp needs its upper bound not below the lower one, so a maximum smaller than the
    // minimum gives way to it.
    width = std::clamp(width, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    height = std::clamp(height, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
  }
  w->rect = {x, y, x + width, y + height};
  w->normalRect = w->rect;
  // Only top-level windows get a surface and a host window; children draw on the surface of their
  // top-level window.
  if (!child) {
    w->surface = gdi::CreateSurface(std::max(width, 1), std::max(height, 1));
    w->hostRect = w->rect;
    w->host = host::Backend().createWindow(hwnd, x, y, std::max(width, 1), std::max(height, 1));
    GiveHostIcon(w);
  }

  // The fields run height before width and y before x. The style is the full one, with WS_VISIBLE,
  // unlike the record's at this point.
  CREATESTRUCT cs{param, w->instance, menuOrId, parent, height, width, y, x,
                  static_cast<LONG>(style), title, className, exStyle};
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    // A refused WM_NCCREATE skips WM_DESTROY, so the window gets WM_NCDESTROY alone; a WM_CREATE
    // that returns -1 goes through the whole of DestroyWindow.
    FreeWindow(hwnd);
    return nullptr;
  }
  if (!(w = Find(hwnd))) return nullptr;
  w->created = true;
  // Comes before WM_CREATE, whose handler may ask for the client area.
  RecalcClient(w);
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!(w = Find(hwnd))) return nullptr;
  if (style & (WS_CHILD | WS_POPUP)) {
    w->sentSizeMove = true;
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    if (!(w = Find(hwnd))) return nullptr;
    POINT origin = {w->rect.left + w->client.left, w->rect.top + w->client.top};
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    if (!(w = Find(hwnd))) return nullptr;
  }
  NotifyParents(w, WM_CREATE);
  if (!IsWindow(hwnd)) return nullptr;
  if (style & WS_VISIBLE) {
    // WS_MINIMIZE wins when both it and WS_MAXIMIZE are set.
    int show = (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
               : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                       : SW_SHOW;
    ShowWindow(hwnd, show);
  }
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  // A handler that calls DestroyWindow again for the same window, say from WM_DESTROY, gets FALSE
  // instead of a second teardown.
  if (w == nullptr || w->destroying) return FALSE;
  w->destroying = true;
  NotifyParents(w, WM_DESTROY);
  if (!(w = Find(hwnd))) return TRUE;
  if (w->style & WS_VISIBLE)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!(w = Find(hwnd))) return TRUE;
  if (IsTopLevel(w)) {
    // Collected first, because each DestroyWindow below removes entries from TopLevels().
    std::vector<HWND> owned;
    for (HWND top : TopLevels()) {
      Window* o = Find(top);
      if (o && o->owner == hwnd) owned.push_back(top);
    }
    for (HWND o : owned) DestroyWindow(o);
    // Done after the owned windows are gone, so none of them can be picked, and while this
    // window's record still exists.
    if (GetActiveWindow() == hwnd) ActivateNext(hwnd);
  }
  // Both work from the handle and do nothing if a handler has already removed the window.
  SendDestroy(hwnd);
  FreeWindow(hwnd);
  return TRUE;
}
