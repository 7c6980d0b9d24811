// Finding what the scripted user acts on, through the public API as any program would: top-level
// windows by caption or class, controls of a dialog by id, and screen points of client points.
// USER hands these, with a few facts of windows, to the host at start-up (host::SetUserQueries).
#include <w16/user.h>

#include "host/host.h"
#include "user/user_internal.h"

namespace w16::user {

namespace {

struct Search {
  const std::string* wanted;
  bool byClass;
  bool byControl = false;
  int controlId = 0;
  HWND visible = nullptr;  // the first shown match, in z-order from the top
  HWND hidden = nullptr;  // else the first hidden one
};

BOOL CALLBACK Consider(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  char text[256] = {};
  if (search->byClass) {
    GetClassName(hwnd, text, sizeof text);
    if (lstrcmpi(text, search->wanted->c_str()) != 0) return TRUE;
  } else {
    GetWindowText(hwnd, text, sizeof text);
    if (*search->wanted != text) return TRUE;
  }
  if (search->byControl && GetDlgItem(hwnd, search->controlId) == nullptr) return TRUE;
  if (IsWindowVisible(hwnd)) {
    search->visible = hwnd;
    return FALSE;
  }
  if (search->hidden == nullptr) search->hidden = hwnd;
  return TRUE;
}

// A shown window is the one a person means; a hidden one with that name is found only when no
// shown window has it.
HWND FindTopLevel(Search search) {
  EnumWindows(Consider, reinterpret_cast<LPARAM>(&search));
  return search.visible != nullptr ? search.visible : search.hidden;
}

HWND TopLevelByCaption(const std::string& caption) { return FindTopLevel({&caption, false}); }
HWND TopLevelHolding(const std::string& caption, int controlId) {
  return FindTopLevel({&caption, false, true, controlId});
}
HWND TopLevelByClass(const std::string& className) { return FindTopLevel({&className, true}); }

POINT ClientPointOnScreen(HWND hwnd, int x, int y) {
  POINT point = {x, y};
  ClientToScreen(hwnd, &point);
  return point;
}

bool ControlCentre(HWND dialog, int id, POINT* screen) {
  HWND control = GetDlgItem(dialog, id);
  RECT rect;
  if (control == nullptr || !GetWindowRect(control, &rect)) return false;
  *screen = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  return true;
}

}  // namespace

const host::UserQueries& HostQueries() {
  static const host::UserQueries queries{
      TopLevelByCaption,
      TopLevelHolding,
      TopLevelByClass,
      ClientPointOnScreen,
      ControlCentre,
      GetActiveWindow,
      GetDoubleClickTime,
      GetSysColor,
      [](HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); },
      [](HWND hwnd) { return GetWindow(hwnd, GW_OWNER); },
  };
  return queries;
}

}  // namespace w16::user
