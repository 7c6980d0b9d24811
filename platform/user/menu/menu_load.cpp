// LoadMenu: a menu template of the program's resources becomes a menu bar with its pop-ups.
#include "user/menu/menu_model.h"
#include "user/resource_lookup.h"

namespace {

void Fill(HMENU menu, std::initializer_list<W16MenuItem> items) {
  for (const W16MenuItem& item : items) {
    if (item.flags & MF_POPUP) {
      HMENU popup = CreatePopupMenu();
      Fill(popup, item.items);
      AppendMenu(menu, item.flags, reinterpret_cast<uintptr_t>(popup), item.text);
    } else {
      AppendMenu(menu, item.flags, item.id, item.text);
    }
  }
}

}  // namespace

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  const W16MenuTemplate* t = w16::user::FindMenuTemplate(instance, name);
  if (!t) return nullptr;
  HMENU menu = CreateMenu();
  Fill(menu, t->items);
  return menu;
}
