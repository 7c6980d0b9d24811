// What USER asks of the other programs of the session: their windows, messages to them and the
// handle range of this program. The session sits above USER and fills the link at start-up
// (SetSessionLink); without it every answer is that of an empty session, a program alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <w16/user.h>

namespace w16::user {

// What the session knows of another program's top-level window.
struct ForeignWindow {
  HWND hwnd = nullptr;
  std::string className;
  std::string title;
  bool iconic = false, visible = false, enabled = true;
};

// Window operations carried out by the program that owns the window. Move and Size take a
// point or a size as MAKELONG(x, y), for SetWindowPos on another program's window.
enum class WindowOp { Show, BringToTop, Enable, Move, Size };

struct SessionLink {
  void (*handleRange)(uintptr_t* first, uintptr_t* last);
  void (*serveIncoming)();
  bool (*inForeignSend)();
  bool (*lookUpForeign)(HWND hwnd, ForeignWindow* info);
  std::vector<HWND> (*foreignTopLevels)();
  HWND (*findForeignWindow)(LPCSTR className, LPCSTR title);
  bool (*sendToForeign)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  bool (*postToForeign)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void (*broadcastToForeign)(UINT msg, WPARAM wParam, LPARAM lParam, bool post);
  bool (*callForeign)(HWND hwnd, WindowOp op, int argument, BOOL* result);
};
void SetSessionLink(const SessionLink* link);

// USER's side of the link; the session's functions of the same names say what each does.
namespace foreign {
void HandleRange(uintptr_t* first, uintptr_t* last);  // alone: every 16-bit handle is ours
void ServeIncoming();
bool InForeignSend();
bool LookUpForeign(HWND hwnd, ForeignWindow* info);
std::vector<HWND> ForeignTopLevels();
HWND FindForeignWindow(LPCSTR className, LPCSTR title);
bool SendToForeign(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
bool PostToForeign(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void BroadcastToForeign(UINT msg, WPARAM wParam, LPARAM lParam, bool post);
bool CallForeign(HWND hwnd, WindowOp op, int argument, BOOL* result);
}  // namespace foreign

}  // namespace w16::user
