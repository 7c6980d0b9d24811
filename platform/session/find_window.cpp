// FindWindow: a top-level window by class name and title (both compared without case, either
// may be null), first among this program's windows in z-order, then in the rest of the session.
#include "session.h"

namespace {

struct Search {
  LPCSTR className;
  LPCSTR title;
  HWND found;
};

bool SameClass(HWND hwnd, LPCSTR name) {
  if (name == nullptr) return true;
  char buffer[256];
  GetClassName(hwnd, buffer, sizeof buffer);
  WNDCLASS wc;
  if (IS_INTRESOURCE(name)) return GetClassInfo(nullptr, name, &wc) && lstrcmpi(wc.lpszClassName, buffer) == 0;
  return lstrcmpi(buffer, name) == 0;
}

BOOL CALLBACK Match(HWND hwnd, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  if (!SameClass(hwnd, s->className)) return TRUE;
  if (s->title != nullptr) {
    char text[256];
    GetWindowText(hwnd, text, sizeof text);
    if (lstrcmpi(text, s->title) != 0) return TRUE;
  }
  s->found = hwnd;
  return FALSE;
}

}  // namespace

HWND FindWindow(LPCSTR className, LPCSTR title) {
  Search s{className, title, nullptr};
  EnumWindows(Match, reinterpret_cast<LPARAM>(&s));
  return s.found ? s.found : w16::session::FindForeignWindow(className, title);
}
