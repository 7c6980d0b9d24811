// Cursors: the system cursors by their IDC_ numbers, handed to the host to show. A cursor
// handle is the IDC_ number itself, so the host needs no table.
#include "host/host.h"
#include "user/user_internal.h"

namespace {

HCURSOR current = nullptr;
int showCount = 0;

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr || !IS_INTRESOURCE(name)) return nullptr;  // programs have no cursors
  WORD id = LOWORD(name);
  if (id < 32512 || id > 32645) return nullptr;
  return HandleFromValue<HCURSOR>(id);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = current;
  if (cursor != current) {
    current = cursor;
    int id = cursor ? static_cast<int>(HandleValue(cursor)) : 0;
    if (showCount >= 0) w16::host::Backend().setCursor(id);
  }
  return old;
}

int ShowCursor(BOOL show) {
  showCount += show ? 1 : -1;
  int id = current ? static_cast<int>(HandleValue(current)) : 0;
  w16::host::Backend().setCursor(showCount >= 0 ? id : 0);
  return showCount;
}
