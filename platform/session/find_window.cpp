// FindWindow: a top-level window by class name and title (both compared without case, either
// may be null), first among this program's windows in z-order, then in the rest of the session.
#include "session/session.h"
#include "user/user_internal.h"

namespace {

bool SameClass(w16::user::Window* w, LPCSTR name) {
  if (name == nullptr) return true;
  if (w->cls == nullptr) return false;
  if (IS_INTRESOURCE(name)) return w->cls->atom == LOWORD(reinterpret_cast<uintptr_t>(name));
  return lstrcmpi(w->cls->name.c_str(), name) == 0;
}

}  // namespace

HWND FindWindow(LPCSTR className, LPCSTR title) {
  for (HWND h : w16::user::TopLevels()) {
    w16::user::Window* w = w16::user::Find(h);
    if (w == nullptr || !SameClass(w, className)) continue;
    if (title != nullptr) {
      char text[256];
      GetWindowText(h, text, sizeof text);
      if (lstrcmpi(text, title) != 0) continue;
    }
    return h;
  }
  return w16::session::FindForeignWindow(className, title);
}
