// The system menu: each window's copy (GetSystemMenu), its items enabled for the window's
// state when it opens, and TrackSystemMenu, which sends the chosen SC_ command.
#include <map>

#include "user/menu/menu_model.h"
#include "user/menu/menu_track.h"

namespace w16::user {
namespace {

std::map<HWND, HMENU>& SystemMenus() {
  static std::map<HWND, HMENU> menus;
  return menus;
}

// Dialog frames (no sizing border, no boxes) get the short menu, as in Windows 3.1.
HMENU BuildSystemMenu(HWND hwnd) {
  HMENU menu = CreatePopupMenu();
  AsMenu(menu)->isSystem = true;
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  bool full = style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  if (full) AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
  if (full) {
    AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  }
  AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc");
  return menu;
}

void Enable(HMENU menu, UINT id, bool on) {
  EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

HMENU PreparedSystemMenu(HWND hwnd) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  bool iconic = IsIconic(hwnd), zoomed = IsZoomed(hwnd);
  Enable(menu, SC_RESTORE, iconic || zoomed);
  Enable(menu, SC_MOVE, !zoomed);
  Enable(menu, SC_SIZE, (style & WS_THICKFRAME) && !iconic && !zoomed);
  Enable(menu, SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !iconic);
  Enable(menu, SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !zoomed);
  // Close keeps what the window's owner set (a message box without Cancel greys it), and a
  // class without a close box never has it.
  WNDCLASS wc{};
  char cls[64];
  GetClassName(hwnd, cls, sizeof cls);
  if (GetClassInfo(GetWindowInstance(hwnd), cls, &wc) && (wc.style & CS_NOCLOSE))
    Enable(menu, SC_CLOSE, false);
  return menu;
}

void TrackSystemMenu(HWND hwnd) {
  if (CurrentTracking() || !(GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU)) return;
  MenuTracking t;
  t.owner = hwnd;
  t.system = true;
  HMENU menu = PreparedSystemMenu(hwnd);
  SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 1));
  POINT at;
  if (IsIconic(hwnd)) {
    RECT r;
    GetWindowRect(hwnd, &r);
    at = POINT{r.left, r.top - PopupSize(menu).y};
  } else {
    RECT bar = MenuBarScreenRect(hwnd);
    RECT window;
    GetWindowRect(hwnd, &window);
    at = POINT{window.left + (bar.left - window.left) / 2, bar.top};
  }
  t.levels.push_back(MakePopupLevel(hwnd, menu, at));
  bool held = GetKeyState(VK_LBUTTON) < 0;
  RunMenuLoop(t, !held, held, false);
}

}  // namespace w16::user

using namespace w16::user;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  auto& menus = SystemMenus();
  auto it = menus.find(hwnd);
  if (revert) {
    if (it != menus.end()) {
      DestroyMenu(it->second);
      menus.erase(it);
    }
    return nullptr;
  }
  if (it != menus.end() && AsMenu(it->second)) return it->second;
  if (!IsWindow(hwnd)) return nullptr;
  HMENU menu = BuildSystemMenu(hwnd);
  menus[hwnd] = menu;
  return menu;
}
