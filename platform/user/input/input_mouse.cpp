// Mouse input from the host: the window under the pointer (or the capture), hit-testing,
// activation by a click, WM_SETCURSOR, client and non-client button and move messages, and
// double-clicks by Windows' rules (same button and window, within the double-click time and
// rectangle; client double-clicks only for CS_DBLCLKS classes).
#include <cstdlib>

#include "host/host.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

struct MouseState {
  POINT pos{};
  // The last press that could start a double-click.
  bool havePress = false;
  HWND pressWindow = nullptr;
  int pressButton = 0;
  bool pressClient = false;
  POINT pressPos{};
  uint32_t pressTime = 0;
};

MouseState& M() {
  static MouseState state;
  return state;
}

int ButtonVk(int button) { return button == 2 ? VK_RBUTTON : button == 3 ? VK_MBUTTON : VK_LBUTTON; }

WPARAM KeyFlags(const host::HostEvent& e) {
  WPARAM k = 0;
  if (GetKeyState(VK_LBUTTON) < 0) k |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) k |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) k |= MK_MBUTTON;
  if (e.shift || GetKeyState(VK_SHIFT) < 0) k |= MK_SHIFT;
  if (e.control || GetKeyState(VK_CONTROL) < 0) k |= MK_CONTROL;
  return k;
}

// Client messages: move, then down/up/double-click for left, right, middle.
UINT ClientMessage(host::EventKind kind, int button, bool dbl) {
  if (kind == host::EventKind::MouseMove) return WM_MOUSEMOVE;
  UINT base = button == 2 ? WM_RBUTTONDOWN : button == 3 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  if (kind == host::EventKind::ButtonUp) return base + 1;
  return dbl ? base + 2 : base;
}

UINT NonClientMessage(host::EventKind kind, int button, bool dbl) {
  if (kind == host::EventKind::MouseMove) return WM_NCMOUSEMOVE;
  if (button == 3) return 0;
  UINT base = button == 2 ? WM_NCRBUTTONDOWN : WM_NCLBUTTONDOWN;
  if (kind == host::EventKind::ButtonUp) return base + 1;
  return dbl ? base + 2 : base;
}

bool IsDoubleClick(HWND target, int button, bool client, POINT pt, uint32_t time) {
  MouseState& m = M();
  bool allowed = !client || (Find(target)->cls->wc.style & CS_DBLCLKS);
  bool dbl = allowed && m.havePress && m.pressWindow == target && m.pressButton == button &&
             m.pressClient == client && time - m.pressTime <= GetDoubleClickTime() &&
             std::abs(pt.x - m.pressPos.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
             std::abs(pt.y - m.pressPos.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  // After a double-click the next press starts afresh.
  m.havePress = !dbl;
  m.pressWindow = target;
  m.pressButton = button;
  m.pressClient = client;
  m.pressPos = pt;
  m.pressTime = time;
  return dbl;
}

}  // namespace

void DeliverMouse(const host::HostEvent& e) {
  MouseState& m = M();
  POINT pt = {e.x, e.y};
  m.pos = pt;
  uint32_t time = e.timeMs ? e.timeMs : host::Backend().now();
  bool press = e.kind == host::EventKind::ButtonDown;
  if (press) SetKeyDown(ButtonVk(e.button), true);
  if (e.kind == host::EventKind::ButtonUp) SetKeyDown(ButtonVk(e.button), false);

  HWND target = GetCapture();
  LRESULT hit = HTCLIENT;
  if (target == nullptr) {
    target = WindowFromPoint(pt);
    if (!Find(target)) return;  // the desktop
    hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    while (hit == HTTRANSPARENT && Find(target) && Find(target)->parent) {
      // A transparent window (a group box) leaves the point to the sibling beneath it, as in
      // Windows, and to its parent only when none is there.
      HWND beneath = nullptr;
      for (HWND s = GetWindow(target, GW_HWNDNEXT); s && !beneath; s = GetWindow(s, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(s, &r);
        if (IsWindowVisible(s) && PtInRect(&r, pt)) beneath = s;
      }
      if (beneath) {
        for (;;) {
          POINT c = pt;
          ScreenToClient(beneath, &c);
          HWND inner = ChildWindowFromPoint(beneath, c);
          if (!inner || inner == beneath || !IsWindowVisible(inner)) break;
          beneath = inner;
        }
      }
      target = beneath ? beneath : Find(target)->parent;
      hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    }
    Window* w = Find(target);
    Window* top = TopLevelOf(w);
    if (w == nullptr || top == nullptr) return;
    if (top->style & WS_DISABLED) {
      // The owner of a modal window: the click brings the modal window forward instead.
      HWND popup = LastActivePopup(top->hwnd);
      if (press && popup != top->hwnd) ActivateWindow(popup, WA_CLICKACTIVE);
      return;
    }
    if ((w->style & WS_DISABLED) || hit == HTERROR || hit == HTNOWHERE) return;
    UINT what = press ? ClientMessage(e.kind, e.button, false) : WM_MOUSEMOVE;
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, what));
    if (press && GetActiveWindow() != top->hwnd && Find(target)) {
      LRESULT r = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->hwnd),
                              MAKELPARAM(hit, what));
      if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) ActivateWindow(top->hwnd, WA_CLICKACTIVE);
      if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
    }
    if (!Find(target)) return;
  }
  bool client = hit == HTCLIENT;
  bool dbl = press && IsDoubleClick(target, e.button, client, pt, time);
  UINT msg = client ? ClientMessage(e.kind, e.button, dbl) : NonClientMessage(e.kind, e.button, dbl);
  if (msg == 0) return;
  WPARAM wParam = KeyFlags(e);
  LPARAM lParam = MAKELPARAM(pt.x, pt.y);
  if (client) {
    POINT c = pt;
    ScreenToClient(target, &c);
    lParam = MAKELPARAM(c.x, c.y);
  } else {
    wParam = static_cast<WPARAM>(hit);
  }
  PostInput(MSG{target, msg, wParam, lParam, time, pt});
}

}  // namespace w16::user

using namespace w16::user;

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return FALSE;
  *point = M().pos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  M().pos = {x, y};
  return TRUE;
}
