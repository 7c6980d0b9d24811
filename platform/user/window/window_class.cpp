// Window classes: RegisterClass and its relatives, the class words and the class name lookup
// (names compare without case, as in Windows; an atom names a class too).
#include <strings.h>

#include <cstring>
#include <list>

#include "user/dialog/dialog_controls.h"
#include "user/session_link.h"
#include "user/room_hooks.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

// Keeps every registered class as one record in a list and serves lookups, class information and
// class words from it. FindClass is the way in for the public functions that take a name, and its
// first call registers the system classes. Windows point at their class record through cls, so a
// changed class word holds for all windows of the class; the list keeps records at fixed addresses
// while others come and go. Negative indices reach fields of the stored WNDCLASS, the others the
// bytes in extra.
std::list<WindowClass>& Classes() {
  static std::list<WindowClass> classes;
  return classes;
}

ATOM nextAtom = 0xC000;  // class atoms live in the range of registered strings

WindowClass* Lookup(LPCSTR name) {
  // Null goes first, since IS_INTRESOURCE would take it for atom 0.
  if (name == nullptr) return nullptr;
  for (WindowClass& c : Classes()) {
    if (IS_INTRESOURCE(name) ? c.atom == LOWORD(name) : strcasecmp(c.name.c_str(), name) == 0)
      return &c;
  }
  return nullptr;
}

}  // namespace

WindowClass* FindClass(LPCSTR name) {
  static bool standardRegistered = false;
  if (!standardRegistered) {
    // Set before the call: a RegisterClass made during it comes back here through its duplicate
    // check and must not start the registration again.
    standardRegistered = true;
    RegisterSystemClasses();
  }
  return Lookup(name);
}

}  // namespace w16::user

using namespace w16::user;

ATOM RegisterClass(const WNDCLASS* wc) {
  // An atom can't serve as the name of a new class, and a negative extra count would become a huge
  // size when cast to size_t.
  if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName) ||
      wc->lpfnWndProc == nullptr || wc->cbClsExtra < 0 || wc->cbWndExtra < 0)
    return 0;
  EnsureStarted();
  if (FindClass(wc->lpszClassName)) return 0;  // already registered
  WindowClass& c = Classes().emplace_back();
  c.wc = *wc;
  c.name = wc->lpszClassName;
  if (wc->lpszMenuName) {
    if (IS_INTRESOURCE(wc->lpszMenuName))
      c.menuNumber = LOWORD(wc->lpszMenuName);
    else
      c.menuName = wc->lpszMenuName;
  }
  // The copied WNDCLASS still holds the caller's pointers, which may not outlive this call. They
  // are replaced by pointers into the record's own strings, which stay put because a list node
  // never moves.
  c.wc.lpszClassName = c.name.c_str();
  c.wc.lpszMenuName = c.menuNumber ? MAKEINTRESOURCE(c.menuNumber)
                                   : (c.menuName.empty() ? nullptr : c.menuName.c_str());
  c.extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  // Atoms count up, and UnregisterClass does not give them back.
  c.atom = nextAtom++;
  return c.atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  WindowClass* c = FindClass(className);
  if (c == nullptr) return FALSE;
  for (HWND top : TopLevels()) {
    // A class still in use stays, as in Windows.
    Window* w = Find(top);
    if (w && w->cls == c) return FALSE;
  }
  // Matched by address, so just the record found above goes; c is dangling from here on.
  Classes().remove_if([c](const WindowClass& x) { return &x == c; });
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc) {
  WindowClass* c = FindClass(className);
  // The name pointers in the copy lead into the class record, so they hold only until the class is
  // unregistered.
  if (c == nullptr || wc == nullptr) return FALSE;
  *wc = c->wc;
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Window* w = Find(hwnd);
  ForeignWindow other;
  if (w == nullptr && buffer && size > 0 && foreign::LookUpForeign(hwnd, &other)) {
    lstrcpyn(buffer, other.className.c_str(), size);
    return lstrlen(buffer);
  }
  if (w == nullptr || buffer == nullptr || size <= 0) return 0;
  int n = static_cast<int>(w->cls->name.size());
  // Room is kept for the final zero: "Button" in a buffer of 4 becomes "But", and the result is 3.
  if (n > size - 1) n = size - 1;
  std::memcpy(buffer, w->cls->name.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

namespace {

// The class fields reachable through negative indices; extra bytes through positive ones.
bool ClassField(WindowClass* c, int index, uintptr_t* handle) {
  switch (index) {
    case GCW_HBRBACKGROUND: *handle = HandleValue(c->wc.hbrBackground); return true;
    case GCW_HCURSOR: *handle = HandleValue(c->wc.hCursor); return true;
    case GCW_HICON: *handle = HandleValue(c->wc.hIcon); return true;
    case GCW_STYLE: *handle = c->wc.style; return true;
    // False tells GetClassLong and SetClassLong to return 0 and change nothing.
    default: return false;
  }
}

void SetClassField(WindowClass* c, int index, uintptr_t value) {
  // Must list the same indices as ClassField, which SetClassLong asks first; an index missing here
  // would be dropped silently.
  switch (index) {
    case GCW_HBRBACKGROUND: c->wc.hbrBackground = HandleFromValue<HBRUSH>(value); break;
    case GCW_HCURSOR: c->wc.hCursor = HandleFromValue<HCURSOR>(value); break;
    case GCW_HICON: c->wc.hIcon = HandleFromValue<HICON>(value); break;
    case GCW_STYLE: c->wc.style = static_cast<UINT>(value); break;
  }
}

template <class T> T ReadExtra(const std::vector<BYTE>& bytes, int index, bool* ok) {
  T value{};
  *ok = index >= 0 && static_cast<size_t>(index) + sizeof(T) <= bytes.size();
  // Copied bytewise, as an index need not be aligned. With 4 extra bytes a 4-byte value fits at
  // index 0 only, while a WORD still fits at 2; out of range the result is zero.
  if (*ok) std::memcpy(&value, bytes.data() + index, sizeof(T));
  return value;
}

template <class T> bool WriteExtra(std::vector<BYTE>& bytes, int index, T value) {
  if (index < 0 || static_cast<size_t>(index) + sizeof(T) > bytes.size()) return false;
  std::memcpy(bytes.data() + index, &value, sizeof(T));
  return true;
}

}  // namespace

WORD GetClassWord(HWND hwnd, int index) { return LOWORD(GetClassLong(hwnd, index)); }

LONG GetClassLong(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  uintptr_t v = 0;
  if (index < 0) return ClassField(w->cls, index, &v) ? static_cast<LONG>(v) : 0;
  bool ok = false;
  return ReadExtra<int32_t>(w->cls->extra, index, &ok);  // 4 bytes, as in Win16
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  if (index < 0) return LOWORD(SetClassLong(hwnd, index, value));
  bool ok = false;
  WORD old = ReadExtra<WORD>(w->cls->extra, index, &ok);
  // Writes two bytes, so the neighbouring extra bytes stay. A result of 0 means either failure or
  // an old value of 0.
  return WriteExtra<WORD>(w->cls->extra, index, value) ? old : 0;
}

LONG SetClassLong(HWND hwnd, int index, LONG value) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  if (index < 0) {
    uintptr_t old = 0;
    if (!ClassField(w->cls, index, &old)) return 0;
    // The cast through uint32_t keeps a negative LONG from being sign-extended in a 64-bit
    // uintptr_t: -1 is stored as 0xFFFFFFFF.
    SetClassField(w->cls, index, static_cast<uint32_t>(value));
    return static_cast<LONG>(old);
  }
  bool ok = false;
  LONG old = ReadExtra<int32_t>(w->cls->extra, index, &ok);
  return WriteExtra<int32_t>(w->cls->extra, index, static_cast<int32_t>(value)) ? old : 0;
}
