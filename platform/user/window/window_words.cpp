// The window words and longs: the fields reachable through GWL_/GWW_ indices and the extra
// bytes a class asks for; subclassing through the window procedure.
#include <cstring>

#include "user/user_internal.h"

using namespace w16::user;

namespace {

// Reads and writes a window's values by index. The long functions match the named indices to
// fields of the Window and take any other index as a byte offset into w->extra; the word functions
// hand negative indices to them and treat the rest as offsets for two bytes. A new window
// procedure goes through SetWindowProc, whichever way it is set. Offsets are checked against the
// size of the extra bytes: with 4 of them a long fits at 0 but not at 1. A handle that Find does
// not know gives 0 or nullptr.
template <class T> bool ReadExtra(const Window* w, int index, T* value) {
  if (index < 0 || static_cast<size_t>(index) + sizeof(T) > w->extra.size()) return false;
  std::memcpy(value, w->extra.data() + index, sizeof(T));
  return true;
}

// A value that would cross the end is refused whole, so a failed write changes no byte.
template <class T> bool WriteExtra(Window* w, int index, T value) {
  if (index < 0 || static_cast<size_t>(index) + sizeof(T) > w->extra.size()) return false;
  std::memcpy(w->extra.data() + index, &value, sizeof(T));
  return true;
}

}  // namespace

LONG GetWindowLong(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    case GWL_WNDPROC: return static_cast<LONG>(reinterpret_cast<uintptr_t>(w->proc));
    case GWW_ID: return static_cast<LONG>(HandleValue(w->menu) & 0xFFFF);
    case GWW_HWNDPARENT: return static_cast<LONG>(HandleValue(GetParent(hwnd)));
    case GWW_HINSTANCE: return static_cast<LONG>(HandleValue(w->instance));
  }
  // The extra bytes hold a long in 4 bytes, as in Win16: the programs' offsets count so.
  int32_t value = 0;
  return ReadExtra(w, index, &value) ? value : 0;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  // Must be read before the switch stores anything, since it is the result of a successful change.
  LONG old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_STYLE: w->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    case GWL_USERDATA: w->userData = value; return old;
    case GWW_ID:
      // Only a window with a parent takes an id here, cut to 16 bits; for others the menu field
      // stays as it is.
      if (w->parent) w->menu = HandleFromValue<HMENU>(static_cast<uint16_t>(value));
      return old;
    case GWL_WNDPROC:  // subclassing: LONG holds the whole procedure
      return value ? reinterpret_cast<LONG>(SetWindowProc(hwnd, reinterpret_cast<WNDPROC>(value))) : 0;
    case GWW_HWNDPARENT:
    case GWW_HINSTANCE: return 0;  // SetParent; the instance stays
  }
  return WriteExtra(w, index, static_cast<int32_t>(value)) ? old : 0;
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  if (index < 0) return LOWORD(GetWindowLong(hwnd, index));
  WORD value = 0;
  return ReadExtra(w, index, &value) ? value : 0;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  if (index < 0) return LOWORD(SetWindowLong(hwnd, index, value));
  WORD old = 0;
  // This read also checks the range for the write below, whose result therefore needs no test.
  if (!ReadExtra(w, index, &old)) return 0;
  WriteExtra(w, index, value);
  return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->proc : nullptr;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  Window* w = Find(hwnd);
  // A null procedure is refused and the present one stays in place.
  if (w == nullptr || proc == nullptr) return nullptr;
  WNDPROC old = w->proc;
  w->proc = proc;
  return old;
}
