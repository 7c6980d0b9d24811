// The client side of a DDE conversation: finding a server by application and topic (starting the
// application when nobody answers), sending it execute commands in shared memory, and waiting
// for each acknowledgement with only DDE messages taken off the queue.
#include <cstring>

#include "install.h"

static const char kDdeClass[] = "ddeClass";
#define ACK_TIMER 1  // wakes the wait so that its time limit is seen
#define ACK_TIMER_MS 250
#define START_RETRY_MS 50
#define START_LIMIT_MS 10000

HWND DdeClientWindow;
static HWND serverWindow;
static BOOL initiating;
static WORD lastStatus;
static HWND dropped;  // a server told to terminate, whose answering terminate is not answered

BOOL CreateDdeClient() {
  WNDCLASS wc = {};
  wc.lpfnWndProc = DDEWNDPROC;
  wc.hInstance = InstallInstance;
  wc.lpszClassName = kDdeClass;
  if (!RegisterInstallClass(&wc)) return FALSE;
  DdeClientWindow = CreateWindow(kDdeClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, InstallInstance,
                                 nullptr);
  return DdeClientWindow != nullptr;
}

HWND DdeInitiate(ATOM application, ATOM topic) {
  initiating = TRUE;
  serverWindow = nullptr;
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, HandleValue(DdeClientWindow),
              MAKELPARAM(application, topic));
  initiating = FALSE;
  return serverWindow;
}

// WinExec returns once the program is started, which may be before it has made its windows:
// the started server is asked again until it answers, within a limit.
static HWND InitiateStarted(ATOM application, ATOM topic) {
  SetTimer(DdeClientWindow, ACK_TIMER, START_RETRY_MS, nullptr);
  DWORD start = GetTickCount();
  HWND server = DdeInitiate(application, topic);
  while (!server && GetTickCount() - start < START_LIMIT_MS) {
    MSG msg;
    if (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) break;
    WaitMessage();
    PeekMessage(&msg, DdeClientWindow, WM_TIMER, WM_TIMER, PM_REMOVE);
    server = DdeInitiate(application, topic);
  }
  KillTimer(DdeClientWindow, ACK_TIMER);
  return server;
}

HWND DdeConnect(LPCSTR application, LPCSTR topic) {
  ATOM app = GlobalAddAtom(application), top = GlobalAddAtom(topic);
  HWND server = DdeInitiate(app, top);
  if (!server && WinExec(application, SW_SHOWNORMAL) > 31) server = InitiateStarted(app, top);
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(top);
  return server;
}

WORD DdeWaitAck(HWND server) {
  LockSegment(UINT(-1));
  SetTimer(DdeClientWindow, ACK_TIMER, ACK_TIMER_MS, nullptr);
  DWORD start = GetTickCount();
  WORD status = 0;
  for (;;) {
    MSG msg;
    if (PeekMessage(&msg, nullptr, WM_DDE_FIRST, WM_DDE_LAST, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      if (HandleFromValue<HWND>(msg.wParam) != server) continue;
      if (msg.message == WM_DDE_ACK) {
        status = lastStatus;
        break;
      }
      if (msg.message == WM_DDE_DATA) {
        status = 1;
        break;
      }
      if (msg.message == WM_DDE_TERMINATE) break;  // no answer will come any more
      continue;
    }
    if (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) break;
    // A server that has gone, or never answers, does not hold the installer for ever.
    if (GetTickCount() - start > DDE_ACK_LIMIT_MS) break;
    PeekMessage(&msg, DdeClientWindow, WM_TIMER, WM_TIMER, PM_REMOVE);
    WaitMessage();
  }
  KillTimer(DdeClientWindow, ACK_TIMER);
  UnlockSegment(UINT(-1));
  return status;
}

WORD DdeExecute(HWND server, LPCSTR command) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(strlen(command) + 1));
  if (!memory) return 0;
  LPSTR text = static_cast<LPSTR>(GlobalLock(memory));
  if (!text) {
    GlobalFree(memory);
    return 0;
  }
  strcpy(text, command);
  GlobalUnlock(memory);
  lastStatus = 0;
  WORD status = 0;
  if (PostMessage(server, WM_DDE_EXECUTE, HandleValue(DdeClientWindow), MAKELPARAM(0, memory)))
    status = DdeWaitAck(server);
  GlobalFree(memory);
  return status;
}

LRESULT CALLBACK DDEWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DDE_ACK:
      if (initiating) {
        HWND answering = HandleFromValue<HWND>(wParam);
        // Only the last to answer is talked to; an earlier one is told the conversation is over.
        if (serverWindow && serverWindow != answering) {
          dropped = serverWindow;
          PostMessage(serverWindow, WM_DDE_TERMINATE, HandleValue(hwnd), 0);
        }
        serverWindow = answering;
        GlobalDeleteAtom(LOWORD(lParam));
        GlobalDeleteAtom(HIWORD(lParam));
      } else {
        lastStatus = LOWORD(lParam);  // its own return code too: PM_NO_MENU_ENTRY
      }
      return 0;
    case WM_DDE_TERMINATE:
      if (HandleFromValue<HWND>(wParam) == dropped)
        dropped = nullptr;
      else
        PostMessage(HandleFromValue<HWND>(wParam), WM_DDE_TERMINATE, HandleValue(hwnd), 0);
      if (HandleFromValue<HWND>(wParam) == serverWindow) serverWindow = nullptr;
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
