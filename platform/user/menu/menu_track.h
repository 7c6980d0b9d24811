// What the menu's modal loop shares with the painting of the menu bar and of pop-up windows:
// the open levels (the bar, then each pop-up below it) with their selection and geometry.
#pragma once
#include <vector>

#include <w16/user.h>

namespace w16::user {

struct MenuLevel {
  HMENU menu = nullptr;
  HWND window = nullptr;  // the pop-up window; nullptr for the menu bar
  int selected = -1;
  RECT bounds{};  // screen coordinates of the bar or the pop-up window
  std::vector<RECT> items;  // screen coordinates of each item
};

struct MenuTracking {
  HWND owner = nullptr;
  bool fromBar = false;  // level 0 is the owner's menu bar
  bool system = false;  // the system menu: WM_SYSCOMMAND instead of WM_COMMAND
  std::vector<MenuLevel> levels;
};

// The loop running now (menus do not nest), or nullptr.
MenuTracking* CurrentTracking();
// The highlighted bar item of hwnd's menu bar while it is tracked, else -1.
int BarSelection(HWND hwnd);

// Menu bar geometry: item rectangles laid out in bar (any coordinates), wrapping to new rows.
std::vector<RECT> LayoutMenuBar(HMENU menu, HDC dc, const RECT& bar, int* height);
RECT MenuBarScreenRect(HWND hwnd);

// Pop-up windows.
POINT PopupSize(HMENU menu);  // outer width (x) and height (y) in pixels
std::vector<RECT> PopupItemRects(HMENU menu);  // client coordinates
void PaintPopup(HDC dc, HMENU menu, int selected, const RECT& client);
LRESULT CALLBACK MenuPopupProc(HWND, UINT, WPARAM, LPARAM);
extern const char kMenuPopupClass[];

// The system menu of a window with its items enabled for the window's state.
HMENU PreparedSystemMenu(HWND hwnd);
// Runs the loop from the given first level and posts the chosen command. keyboard: pop-ups
// open with their first item selected; openSelected: the selected bar item's pop-up opens first.
void RunMenuLoop(MenuTracking& tracking, bool keyboard, bool buttonDown, bool openSelected);
// Opens the pop-up of item index of level (the level below it), selecting its first item when
// selectFirst.
void OpenSubmenu(MenuTracking& tracking, size_t level, bool selectFirst);
// A pop-up level for menu at a screen point; its window is made hidden and shown by the loop
// once the level is in place (its painting looks the level up).
MenuLevel MakePopupLevel(HWND owner, HMENU menu, POINT at);

}  // namespace w16::user
