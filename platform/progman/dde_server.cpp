// The DDE server of the main window, for application and topic "PROGMAN": an initiate naming
// them (or either left open) is acknowledged with our atoms; an execute's commands are carried
// out and acknowledged, positively when all of them succeeded (with PM_NO_MENU_ENTRY when an item
// could not go into the desktop's menu), with the client's block handed back; a terminate is
// answered. After an ExitProgman carried out the conversations end and so does the program.
#include <algorithm>
#include <cstring>

#include "progman.h"

namespace {

std::vector<HWND> clients;  // windows that opened a conversation with us

bool Names(ATOM atom, const char* name) {
  if (atom == 0) return true;  // any application or topic
  char text[256];
  return GlobalGetAtomName(atom, text, sizeof text) > 0 && lstrcmpi(text, name) == 0;
}

std::string BlockText(HGLOBAL block) {
  DWORD size = GlobalSize(block);
  const char* p = size ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  if (p == nullptr) return {};
  std::string text(p, strnlen(p, size));  // a block without its zero ends where it ends
  GlobalUnlock(block);
  return text;
}

}  // namespace

void EndConversations() {
  std::vector<HWND> ending;
  ending.swap(clients);
  for (HWND c : ending) PostMessage(c, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(MainWindow), 0);
}

bool DdeServerMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND client = reinterpret_cast<HWND>(wParam);
  switch (msg) {
    case WM_DDE_INITIATE:
      if (client != hwnd && Names(LOWORD(lParam), "PROGMAN") && Names(HIWORD(lParam), "PROGMAN")) {
        if (std::find(clients.begin(), clients.end(), client) == clients.end()) clients.push_back(client);
        SendMessage(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(hwnd),
                    MAKELONG(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN")));
      }
      return true;
    case WM_DDE_EXECUTE: {
      HGLOBAL commands = HIWORD(lParam);
      bool known = std::find(clients.begin(), clients.end(), client) != clients.end();
      MenuEntryFailed = false;
      CommandClient = client;
      bool ok = known && ExecuteCommands(BlockText(commands));
      CommandClient = nullptr;
      // Done, but not in the desktop's menu: the acknowledgement says so in its return code.
      WORD status = ok ? (MenuEntryFailed ? DDE_FACK | PM_NO_MENU_ENTRY : DDE_FACK) : 0;
      PostMessage(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(hwnd), MAKELONG(status, commands));
      if (ExitRequested) {
        EndConversations();
        DestroyWindow(hwnd);
      }
      return true;
    }
    case WM_DDE_TERMINATE: {
      auto it = std::find(clients.begin(), clients.end(), client);
      if (it != clients.end()) {
        clients.erase(it);
        PostMessage(client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(hwnd), 0);
      }
      return true;
    }
    case WM_DDE_ACK:
    case WM_DDE_ADVISE:
    case WM_DDE_UNADVISE:
    case WM_DDE_REQUEST:
    case WM_DDE_POKE:
    case WM_DDE_DATA:
      // Only execute is served; a data block given to us is ours to free.
      if ((msg == WM_DDE_POKE || msg == WM_DDE_DATA) && LOWORD(lParam)) GlobalFree(LOWORD(lParam));
      if (msg != WM_DDE_ACK)
        PostMessage(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(hwnd), MAKELONG(0, HIWORD(lParam)));
      return true;
    default: return false;
  }
}
