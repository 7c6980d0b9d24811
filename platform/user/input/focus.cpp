// Activation and the keyboard focus: which top-level window is active (its caption drawn
// active, on top), which window takes the keys, WM_ACTIVATE/WM_NCACTIVATE/WM_ACTIVATEAPP and
// WM_KILLFOCUS/WM_SETFOCUS in Windows' order, and enabling windows (a disabled window gets no
// input; a click on it activates the pop-up that disabled it).
#include "host/host.h"
#include "user/session_link.h"
#include "user/dialog/dialog_controls.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

// Keeps one shared record of the active window, the focus, the mouse capture and whether the
// program is active, and tells windows of changes by sending messages. Handlers of those messages
// can call back in here, so a change is stored before the messages about it go out, and handles
// are compared or looked up again afterwards. SetFocus activates the top-level window of its
// target first; deactivating the program or disabling the focused window leads back to
// SetFocus(nullptr).
struct FocusState {
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  bool appActive = false;
};

FocusState& F() {
  static FocusState state;
  return state;
}

// Takes null, so callers can pass the result of Find directly. Being minimized is not tested here;
// ActivateNext does that itself for its candidates.
bool CanActivate(Window* w) {
  return w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) && !w->destroying;
}

}  // namespace

void ActivateWindow(HWND hwnd, int how) {
  Window* w = TopLevelOf(Find(hwnd));
  if (w == nullptr || w->destroying) return;
  hwnd = w->hwnd;
  FocusState& f = F();
  if (f.active == hwnd) return;
  HWND old = f.active;
  // Stored before any message: a handler that asks for the active window sees the new one, and a
  // nested call for the same window returns at the check above.
  f.active = hwnd;
  if (Find(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    if (Window* o = Find(old)) InvalidateWindow(o, nullptr, true, true);
  }
  if (f.active != hwnd || !(w = Find(hwnd))) return;  // the old window activated another
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!f.appActive) {
    f.appActive = true;
    // Sent only when the program as a whole becomes active, not on moves between its windows. The
    // loop runs over its own list of handles, which handlers that create or destroy windows can't
    // upset.
    std::vector<HWND> tops = TopLevels();
    for (HWND t : tops) SendMessage(t, WM_ACTIVATEAPP, TRUE, 0);
  }
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  if (Window* a = Find(hwnd)) InvalidateWindow(a, nullptr, true, true);
  SendMessage(hwnd, WM_ACTIVATE, static_cast<WPARAM>(how), reinterpret_cast<LPARAM>(old));
}

// Prefers the owner of the leaving window, then the first other top-level window that can be
// activated and is not minimized. With keepIfNone, finding none leaves activation and focus as
// they are.
void ActivateNext(HWND leaving, bool keepIfNone) {
  FocusState& f = F();
  Window* w = Find(leaving);
  Window* owner = w ? Find(w->owner) : nullptr;
  HWND next = nullptr;
  if (CanActivate(owner)) {
    next = owner->hwnd;
  } else {
    for (HWND h : TopLevels()) {
      Window* c = Find(h);
      if (h != leaving && CanActivate(c) && !c->minimized) {
        next = h;
        break;
      }
    }
  }
  if (next) {
    ActivateWindow(next, WA_ACTIVE);
    return;
  }
  if (keepIfNone) return;
  // Nothing left to activate: the window just loses its activation.
  if (f.active == leaving) {
    f.active = nullptr;
    if (Find(leaving)) {
      SendMessage(leaving, WM_NCACTIVATE, FALSE, 0);
      SendMessage(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
    }
  }
  // Read after the messages, whose handlers may have moved the focus; it is dropped only if it is
  // still in the leaving window.
  HWND focus = f.focus;
  if (focus && (focus == leaving || IsChild(leaving, focus))) SetFocus(nullptr);
}

void DeactivateApp(HWND leaving) {
  FocusState& f = F();
  Window* w = TopLevelOf(Find(leaving));
  // A focus loss that the layer's own activation of another window already overtook is stale.
  if (w == nullptr || f.active != w->hwnd) return;
  HWND old = f.active;
  // With this cleared, a later ActivateWindow of the same window passes its early return and sends
  // the activation messages again.
  f.active = nullptr;
  SendMessage(old, WM_NCACTIVATE, FALSE, 0);
  SendMessage(old, WM_ACTIVATE, WA_INACTIVE, 0);  // a dialog keeps its focus control for later
  if (Window* o = Find(old)) InvalidateWindow(o, nullptr, true, true);
  if (f.appActive) {
    f.appActive = false;
    std::vector<HWND> tops = TopLevels();
    for (HWND t : tops) SendMessage(t, WM_ACTIVATEAPP, FALSE, 0);
  }
  if (f.focus) SetFocus(nullptr);
}

// Follows ownership downwards: if A owns B and B owns C, all visible and enabled, A gives C. A
// window without such a pop-up gives itself.
HWND LastActivePopup(HWND topLevel) {
  for (HWND h : TopLevels()) {
    Window* c = Find(h);
    if (c && c->owner == topLevel && CanActivate(c)) return LastActivePopup(h);
  }
  return topLevel;
}

void WindowGone(HWND hwnd) {
  FocusState& f = F();
  if (f.capture == hwnd) {
    f.capture = nullptr;
    host::Backend().captureMouse(false);
  }
  if (f.focus == hwnd) {
    Window* w = Find(hwnd);
    Window* parent = w ? Find(w->parent) : nullptr;
    // Cleared before SetFocus, so that the parent gets the focus without a WM_KILLFOCUS to the
    // window that is going.
    f.focus = nullptr;
    if (parent && !parent->destroying) SetFocus(parent->hwnd);
  }
  if (f.active == hwnd) f.active = nullptr;
}

}  // namespace w16::user

using namespace w16;
using namespace w16::user;

HWND GetActiveWindow() { return F().active; }

// Returns the previously active window even when the request is ignored, as for a child, hidden or
// disabled window.
HWND SetActiveWindow(HWND hwnd) {
  HWND old = F().active;
  Window* w = Find(hwnd);
  if (w && IsTopLevel(w) && CanActivate(w)) ActivateWindow(hwnd, WA_ACTIVE);
  return old;
}

HWND GetFocus() { return F().focus; }

HWND SetFocus(HWND hwnd) {
  FocusState& f = F();
  HWND old = f.focus;
  if (hwnd == nullptr) {
    f.focus = nullptr;
    if (Find(old)) SendMessage(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  Window* w = Find(hwnd);
  if (w == nullptr) return nullptr;
  // A disabled or minimized window anywhere up the parent chain refuses the focus.
  for (Window* a = w; a; a = Find(a->parent))
    if ((a->style & WS_DISABLED) || a->minimized) return nullptr;
  Window* top = TopLevelOf(w);
  if (top->hwnd != f.active) {
    ActivateWindow(top->hwnd, WA_ACTIVE);
    if (!Find(hwnd) || f.active != top->hwnd) return nullptr;
    // Handlers run by the activation may have set the focus themselves, perhaps to this very
    // window, so the old value is read again.
    old = f.focus;
  }
  if (old == hwnd) return old;
  f.focus = hwnd;
  if (Find(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // A WM_KILLFOCUS handler may have moved the focus on or destroyed the window; WM_SETFOCUS then
  // must not follow.
  if (f.focus != hwnd || !Find(hwnd)) return old;
  TrackDefaultButton(hwnd);  // the dialog manager's part: the default button follows the focus
  if (f.focus == hwnd && Find(hwnd)) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetCapture() { return F().capture; }

HWND SetCapture(HWND hwnd) {
  HWND old = F().capture;
  if (!Find(hwnd)) return old;
  F().capture = hwnd;
  host::Backend().captureMouse(true);
  return old;
}

void ReleaseCapture() {
  if (F().capture == nullptr) return;
  F().capture = nullptr;
  host::Backend().captureMouse(false);
}

// The result is the state before the call: TRUE if the window was disabled. WM_ENABLE is sent only
// on a real change.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  BOOL result = FALSE;
  if (w == nullptr && foreign::CallForeign(hwnd, WindowOp::Enable, enable, &result))
    return result;
  if (w == nullptr) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable) {
    if (!wasDisabled) return FALSE;
    w->style &= ~WS_DISABLED;
    SendMessage(hwnd, WM_ENABLE, TRUE, 0);
    return TRUE;
  }
  if (wasDisabled) return TRUE;
  // Set before the focus is taken away, so a WM_KILLFOCUS handler that tries to put it back is
  // refused by SetFocus.
  w->style |= WS_DISABLED;
  HWND focus = F().focus;
  if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
  if (F().capture == hwnd) ReleaseCapture();
  SendMessage(hwnd, WM_ENABLE, FALSE, 0);
  return FALSE;
}

// Looks at the window's own style only, not at its parents; a handle found neither here nor among
// foreign windows gives FALSE.
BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  ForeignWindow other;
  if (w == nullptr && foreign::LookUpForeign(hwnd, &other)) return other.enabled;
  return w && !(w->style & WS_DISABLED);
}
