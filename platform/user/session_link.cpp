// USER's side of the session link: each call goes to the session when one registered itself,
// else answers as a program alone would.
#include "user/session_link.h"

namespace w16::user {
namespace {
const SessionLink* link = nullptr;
}  // namespace

void SetSessionLink(const SessionLink* l) { link = l; }

namespace foreign {

void HandleRange(uintptr_t* first, uintptr_t* last) {
  if (link) return link->handleRange(first, last);
  *first = 0x0100;
  *last = 0xFFF0;
}
void ServeIncoming() {
  if (link) link->serveIncoming();
}
bool InForeignSend() { return link && link->inForeignSend(); }
bool LookUpForeign(HWND hwnd, ForeignWindow* info) { return link && link->lookUpForeign(hwnd, info); }
std::vector<HWND> ForeignTopLevels() { return link ? link->foreignTopLevels() : std::vector<HWND>{}; }
HWND FindForeignWindow(LPCSTR className, LPCSTR title) {
  return link ? link->findForeignWindow(className, title) : nullptr;
}
bool SendToForeign(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return link && link->sendToForeign(hwnd, msg, wParam, lParam, result);
}
bool PostToForeign(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return link && link->postToForeign(hwnd, msg, wParam, lParam);
}
void BroadcastToForeign(UINT msg, WPARAM wParam, LPARAM lParam, bool post) {
  if (link) link->broadcastToForeign(msg, wParam, lParam, post);
}
bool CallForeign(HWND hwnd, WindowOp op, int argument, BOOL* result) {
  return link && link->callForeign(hwnd, op, argument, result);
}

}  // namespace foreign
}  // namespace w16::user
