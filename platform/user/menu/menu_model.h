// Menus as USER holds them: an HMENU points at a Menu with its items; pop-up items own their
// sub-menus. Lookups by command (searching pop-ups too) or by position.
#pragma once
#include <string>
#include <vector>

#include <w16/user.h>

namespace w16::user {

struct MenuItem {
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_HELP, ...
  UINT id = 0;
  HMENU popup = nullptr;
  std::string text;
};

struct Menu {
  bool isPopup = false;
  bool isSystem = false;
  std::vector<MenuItem> items;
};

Menu* AsMenu(HMENU menu);  // nullptr for a handle that is not a live menu
HMENU NewMenu(bool popup);
// The item named by position or command; with MF_BYCOMMAND pop-ups are searched too.
// Returns the menu that holds it and its index there, or nullptr.
Menu* FindMenuItem(HMENU menu, UINT item, UINT flags, int* index);
bool ItemEnabled(const MenuItem& item);
bool ItemSelectable(const MenuItem& item);  // not a separator

}  // namespace w16::user
