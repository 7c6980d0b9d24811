// The program's message queue: posted messages, input from the host, the quit flag, WM_PAINT
// for windows with an update region and WM_TIMER for due timers, taken in Windows' order;
// GetMessage, PeekMessage, WaitMessage, and the one wait for input that all of them end in.
#include <algorithm>
#include <deque>

#include "host/host.h"
#include "user/session_link.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

struct Queued {
  MSG msg;
  int ch = 0;  // a key press: the character the host typed with it
};

struct Timer {
  HWND hwnd;
  UINT id;
  UINT elapse;
  uint32_t due;
  FARPROC proc;
};

struct Queue {
  std::deque<Queued> posted;
  std::deque<Queued> input;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  UINT nextTimerId = 1;
  MSG last{};  // the message last taken, for GetMessageTime/GetMessagePos
  Queued lastKey{};  // the key press last taken, for TranslateMessage
};

Queue& Q() {
  static Queue q;
  return q;
}

uint32_t Now() { return host::Backend().now(); }

bool InRange(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

bool ForWindow(HWND target, HWND filter) {
  return filter == nullptr || target == filter || IsChild(filter, target);
}

bool TakeFrom(std::deque<Queued>& queue, MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!InRange(it->msg.message, first, last) || !ForWindow(it->msg.hwnd, hwnd)) continue;
    *msg = it->msg;
    if (remove) {
      UINT m = it->msg.message;
      if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) Q().lastKey = *it;
      queue.erase(it);
    }
    return true;
  }
  return false;
}

bool TakeTimer(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  if (!InRange(WM_TIMER, first, last)) return false;
  uint32_t now = Now();
  for (Timer& t : Q().timers) {
    if (static_cast<int32_t>(now - t.due) < 0 || !ForWindow(t.hwnd, hwnd)) continue;
    *msg = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, {}};
    if (remove) t.due = now + t.elapse;
    return true;
  }
  return false;
}

// One look at everything, in Windows' order; false when nothing matches.
bool Look(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  foreign::ServeIncoming();  // other programs' messages, as Windows serves them here
  Queue& q = Q();
  if (TakeFrom(q.posted, msg, hwnd, first, last, remove)) return true;
  if (q.quit && InRange(WM_QUIT, first, last)) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, Now(), {}};
    if (remove) q.quit = false;
    return true;
  }
  if (TakeFrom(q.input, msg, hwnd, first, last, remove)) return true;
  HWND paint = nullptr;
  if (InRange(WM_PAINT, first, last) && FindWindowToPaint(hwnd, &paint)) {
    *msg = MSG{paint, WM_PAINT, 0, 0, Now(), {}};
    return true;
  }
  return TakeTimer(msg, hwnd, first, last, remove);
}

int NextTimerTimeout() {
  if (Q().timers.empty()) return -1;
  uint32_t now = Now();
  int32_t best = INT32_MAX;
  for (const Timer& t : Q().timers) best = std::min(best, static_cast<int32_t>(t.due - now));
  return std::max(0, static_cast<int>(best));
}

bool AnythingToDo() {
  MSG m;
  return Look(&m, nullptr, 0, 0, false);
}

}  // namespace

void PostInput(const MSG& msg, int ch) {
  Queue& q = Q();
  if ((msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) && !q.input.empty()) {
    Queued& back = q.input.back();
    if (back.msg.message == msg.message && back.msg.hwnd == msg.hwnd) {
      back.msg = msg;  // moves coalesce, as in Windows
      return;
    }
  }
  q.input.push_back(Queued{msg, ch});
}

bool AttachCharToKey(int ch) {
  for (auto it = Q().input.rbegin(); it != Q().input.rend(); ++it) {
    UINT m = it->msg.message;
    if (m == WM_CHAR || m == WM_SYSCHAR) return false;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
      if (it->ch != 0) return false;
      it->ch = ch;
      return true;
    }
  }
  return false;
}

int LastKeyChar(const MSG* msg) {
  const Queued& k = Q().lastKey;
  if (k.msg.hwnd == msg->hwnd && k.msg.message == msg->message && k.msg.wParam == msg->wParam &&
      k.msg.lParam == msg->lParam && k.msg.time == msg->time)
    return k.ch;
  return 0;
}

void RemoveMessagesFor(HWND hwnd) {
  Queue& q = Q();
  auto gone = [hwnd](const Queued& e) { return e.msg.hwnd == hwnd; };
  std::erase_if(q.posted, gone);
  std::erase_if(q.input, gone);
  std::erase_if(q.timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

void WaitForInput() {
  if (AnythingToDo()) return;
  PresentSurfaces();
  W16ProgramReady();  // a program that started us may go on now
  host::Backend().wait(NextTimerTimeout());
}

}  // namespace w16::user

using namespace w16;
using namespace w16::user;

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : TopLevels()) PostMessage(h, msg, wParam, lParam);
    foreign::BroadcastToForeign(msg, wParam, lParam, true);
    return TRUE;
  }
  if (hwnd != nullptr && !Find(hwnd)) return foreign::PostToForeign(hwnd, msg, wParam, lParam);
  POINT pt{};
  GetCursorPos(&pt);
  Q().posted.push_back(Queued{MSG{hwnd, msg, wParam, lParam, Now(), pt}});
  return TRUE;
}

BOOL PostAppMessage(HINSTANCE, UINT msg, WPARAM wParam, LPARAM lParam) {
  return PostMessage(nullptr, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  Q().quit = true;
  Q().quitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags) {
  MSG m{};
  bool remove = (flags & PM_REMOVE) != 0;
  if (!Look(&m, hwnd, first, last, remove)) {
    // Nothing for this caller: let the host deliver what came meanwhile, without blocking,
    // unless other messages wait (then this is no moment of idleness).
    if (AnythingToDo()) return FALSE;
    PresentSurfaces();
    host::Backend().wait(0);
    if (!Look(&m, hwnd, first, last, remove)) return FALSE;
  }
  if (msg) *msg = m;
  if (remove) Q().last = m;
  return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  MSG m{};
  while (!Look(&m, hwnd, first, last, true)) WaitForInput();
  Q().last = m;
  if (msg) *msg = m;
  return m.message != WM_QUIT;
}

void WaitMessage() { WaitForInput(); }

void Yield() {
  MSG m;
  PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
}

DWORD GetMessagePos() { return static_cast<DWORD>(MAKELONG(Q().last.pt.x, Q().last.pt.y)); }
LONG GetMessageTime() { return static_cast<LONG>(Q().last.time); }

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    using TimerProc = void(CALLBACK*)(HWND, UINT, UINT, DWORD);
    reinterpret_cast<TimerProc>(msg->lParam)(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam),
                                             msg->time);
    return 0;
  }
  LRESULT r = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    // A window procedure that does not paint would get WM_PAINT for ever.
    Window* w = Find(msg->hwnd);
    if (w && (w->hasUpdate || w->ncDirty)) DefaultPaint(msg->hwnd);
  }
  return r;
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, FARPROC proc) {
  if (hwnd != nullptr && !Find(hwnd)) return 0;
  Queue& q = Q();
  if (hwnd == nullptr) id = q.nextTimerId++;
  if (elapseMs == 0) elapseMs = 1;
  std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  q.timers.push_back(Timer{hwnd, id, elapseMs, Now() + elapseMs, proc});
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  size_t n = std::erase_if(Q().timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  return n > 0;
}
