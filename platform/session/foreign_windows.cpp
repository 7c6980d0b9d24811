// Other programs' top-level windows as their records show them, and the previous instance of
// this program: another live program of the session with the same module name.
#include <unistd.h>

#include <w16/kernel.h>

#include "session_internal.h"
#include "user/user_internal.h"

namespace w16::session {

bool LookUpForeign(HWND hwnd, ForeignWindow* info) {
  int range = RangeOf(hwnd);
  if (range < 0 || !Join() || range == OwnRange()) return false;
  for (const Record& peer : ReadPeers()) {
    if (peer.range != range) continue;
    for (const ForeignWindow& w : peer.windows) {
      if (w.hwnd != hwnd) continue;
      if (info) *info = w;
      return true;
    }
  }
  return false;
}

std::vector<HWND> ForeignTopLevels() {
  std::vector<HWND> out;
  if (!Join()) return out;
  for (const Record& peer : ReadPeers())
    for (const ForeignWindow& w : peer.windows) out.push_back(w.hwnd);
  return out;
}

HWND FindForeignWindow(LPCSTR className, LPCSTR title) {
  // A class atom is this program's own: it names no class of another program.
  if (className && IS_INTRESOURCE(className)) return nullptr;
  if (!Join()) return nullptr;
  for (const Record& peer : ReadPeers()) {
    for (const ForeignWindow& w : peer.windows) {
      if (className && lstrcmpi(w.className.c_str(), className) != 0) continue;
      if (title && lstrcmpi(w.title.c_str(), title) != 0) continue;
      return w.hwnd;
    }
  }
  return nullptr;
}

pid_t ProcessOfWindow(HWND hwnd) {
  if (user::Find(hwnd)) return getpid();
  Record owner;
  return OwnerOf(hwnd, &owner) ? owner.pid : 0;
}

HINSTANCE PreviousInstance(const char* moduleName) {
  if (moduleName == nullptr || !Join()) return nullptr;
  for (const Record& peer : ReadPeers())
    if (lstrcmpi(peer.module.c_str(), moduleName) == 0) return W16GetInstance();
  return nullptr;
}

}  // namespace w16::session

namespace w16::session {

const user::SessionLink& Link() {
  static const user::SessionLink link{HandleRange,       ServeIncoming,     InForeignSend,
                                      LookUpForeign,     ForeignTopLevels,  FindForeignWindow,
                                      SendToForeign,     PostToForeign,     BroadcastToForeign,
                                      CallForeign};
  return link;
}

}  // namespace w16::session
