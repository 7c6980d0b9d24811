// Where the host backend delivers what happened: input goes into the program's queue as the
// messages Windows would post; window events from the host become system commands or moves.
#include "gdi/surface.h"
#include "host/host.h"
#include "user/user_internal.h"

namespace w16::user {
// Routes one host event by its kind. Mouse, key and character events go to the Deliver functions,
// which find the target window and queue the message. Close, minimize and restore are posted as
// WM_SYSCOMMAND, so the program meets them in its message loop, while activation, moves, resizes
// and exposure are acted on at once.
void DeliverMouse(const host::HostEvent& e);
void DeliverKey(const host::HostEvent& e);
void DeliverChar(const host::HostEvent& e);
void ForgetMenuKey();
}  // namespace w16::user

namespace w16::user {

void TakeHostEvent(const host::HostEvent& e) {
  using host::EventKind;
  EnsureStarted();
  switch (e.kind) {
    case EventKind::ButtonDown: ForgetMenuKey(); [[fallthrough]];
    case EventKind::MouseMove:
    case EventKind::ButtonUp: DeliverMouse(e); break;
    case EventKind::Wheel: DeliverWheel(e); break;
    case EventKind::InputTaken: ForgetMenuKey(); break;  // that Alt was the window manager's
    case EventKind::KeyDown:
    case EventKind::KeyUp: DeliverKey(e); break;
    case EventKind::Char: DeliverChar(e); break;
    case EventKind::Activate:
      if (Window* w = Find(e.hwnd)) {
        HWND target = (w->style & WS_DISABLED) ? LastActivePopup(e.hwnd) : e.hwnd;
        ActivateWindow(target, WA_ACTIVE);
      }
      break;
    case EventKind::Deactivate: DeactivateApp(e.hwnd); break;
    case EventKind::CloseRequest:
      if (Find(e.hwnd)) PostMessage(e.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case EventKind::Minimized:
      if (Find(e.hwnd)) PostMessage(e.hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    case EventKind::Restored:
      // Out of the maximized state at once: the host's sizes that follow are a normal window's.
      if (Window* w = Find(e.hwnd); w && w->maximized) SendMessage(e.hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
      else if (w) PostMessage(e.hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
      break;
    case EventKind::Maximized:
      if (Window* w = Find(e.hwnd)) {
        w->hostMaximized = e.w > 0 && e.h > 0 ? RECT{e.x, e.y, e.x + e.w, e.y + e.h} : RECT{};
        if (w->maximized && e.w > 0 && e.h > 0) TakeHostGeometry(w, w->hostMaximized);
        else if (!w->maximized) SendMessage(e.hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      }
      break;
    case EventKind::Moved:
      if (Window* w = Find(e.hwnd)) {
        RECT shown = w->hostRect;
        OffsetRect(&shown, e.x - shown.left, e.y - shown.top);
        TakeHostGeometry(w, shown);
      }
      break;
    case EventKind::Resized:
      if (Window* w = Find(e.hwnd)) TakeHostGeometry(w, {e.x, e.y, e.x + e.w, e.y + e.h});
      break;
    case EventKind::Expose:
      if (Window* w = Find(e.hwnd)) {
        w->surfaceDirty = true;
        gdi::NoteChanged(w->surface, {0, 0, w->hostRect.right - w->hostRect.left, w->hostRect.bottom - w->hostRect.top});
      }
      break;
  }
}

}  // namespace w16::user
