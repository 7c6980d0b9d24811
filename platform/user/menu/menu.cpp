// The menu functions of the API: creating, filling, changing and querying menus.
#include "gdi/handle_table.h"
#include "user/menu/menu_model.h"

namespace w16::user {
namespace {

// Menu handles fit 16 bits and are checked as GDI's are; the menus still alive when the program
// ends go with the table.
gdi::HandleTable<Menu, HMENU, 2>& LiveMenus() {
  // Built on the first call, so it exists whenever a menu function first needs it.
  static gdi::HandleTable<Menu, HMENU, 2> menus;
  return menus;
}

MenuItem MakeItem(UINT flags, uintptr_t idOrPopup, LPCSTR text) {
  MenuItem item;
  // Only bits that describe the item are stored; those that say how to find or change it are
  // dropped.
  item.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
  // One argument serves as handle or command id. A pop-up item keeps id 0, an ordinary one a null
  // popup.
  if (flags & MF_POPUP)
    item.popup = reinterpret_cast<HMENU>(idOrPopup);
  else
    item.id = static_cast<UINT>(idOrPopup);
  if (!(flags & MF_SEPARATOR) && text) item.text = text;
  return item;
}

}  // namespace

Menu* AsMenu(HMENU menu) { return LiveMenus().Find(menu); }

HMENU NewMenu(bool popup) {
  Menu m;
  m.isPopup = popup;
  return LiveMenus().Add(std::move(m));
}

// By command the search goes depth first in item order, so the first match wins and the returned
// menu may be nested below handle. *index is written only on success.
Menu* FindMenuItem(HMENU handle, UINT item, UINT flags, int* index) {
  Menu* m = AsMenu(handle);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    *index = static_cast<int>(item);
    return m;
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if (it.popup) {
      // A pop-up item is never matched by an id of its own, only searched through.
      if (Menu* inner = FindMenuItem(it.popup, item, flags, index)) return inner;
    } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
      *index = static_cast<int>(i);
      return m;
    }
  }
  return nullptr;
}

bool ItemEnabled(const MenuItem& item) { return !(item.flags & (MF_GRAYED | MF_DISABLED)); }
// Grayed and disabled items still count as selectable; ItemEnabled tells those apart.
bool ItemSelectable(const MenuItem& item) { return !(item.flags & MF_SEPARATOR); }

}  // namespace w16::user

using namespace w16::user;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU handle) {
  Menu* m = AsMenu(handle);
  if (!m) return FALSE;
  // The sub-menu handles are copied out first, because Remove ends the Menu that m points to.
  std::vector<HMENU> popups;
  for (MenuItem& item : m->items)
    if (item.popup) popups.push_back(item.popup);
  LiveMenus().Remove(handle);
  for (HMENU popup : popups) DestroyMenu(popup);
  return TRUE;
}

HMENU GetSubMenu(HMENU handle, int position) {
  Menu* m = AsMenu(handle);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
  return m->items[position].popup;
}

BOOL AppendMenu(HMENU handle, UINT flags, uintptr_t idOrPopup, LPCSTR text) {
  Menu* m = AsMenu(handle);
  if (!m) return FALSE;
  m->items.push_back(MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL InsertMenu(HMENU handle, UINT position, UINT flags, uintptr_t idOrPopup, LPCSTR text) {
  int index = 0;
  Menu* m = FindMenuItem(handle, position, flags, &index);
  if (!m) {
    // Past the end (or -1) appends, as in Windows.
    m = AsMenu(handle);
    if (!m) return FALSE;
    // An unknown command id also ends here, and the item goes at the end of the outer menu, not of
    // a pop-up.
    index = static_cast<int>(m->items.size());
  }
  m->items.insert(m->items.begin() + index, MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL ModifyMenu(HMENU handle, UINT position, UINT flags, uintptr_t idOrPopup, LPCSTR text) {
  int index = 0;
  Menu* m = FindMenuItem(handle, position, flags, &index);
  if (!m) return FALSE;
  MenuItem& item = m->items[index];
  // Passing the same pop-up again, as when only the text changes, keeps it alive; a replaced one
  // is destroyed with its own sub-menus.
  if (item.popup && item.popup != reinterpret_cast<HMENU>(idOrPopup)) DestroyMenu(item.popup);
  item = MakeItem(flags, idOrPopup, text);
  return TRUE;
}

BOOL RemoveMenu(HMENU handle, UINT position, UINT flags) {
  int index = 0;
  Menu* m = FindMenuItem(handle, position, flags, &index);
  if (!m) return FALSE;
  // A sub-menu of the erased item stays alive, and its handle is the caller's to reuse or destroy.
  m->items.erase(m->items.begin() + index);
  return TRUE;
}

BOOL DeleteMenu(HMENU handle, UINT position, UINT flags) {
  int index = 0;
  Menu* m = FindMenuItem(handle, position, flags, &index);
  if (!m) return FALSE;
  // Unlike RemoveMenu, this takes the sub-menu along with the item.
  if (m->items[index].popup) DestroyMenu(m->items[index].popup);
  m->items.erase(m->items.begin() + index);
  return TRUE;
}

BOOL CheckMenuItem(HMENU handle, UINT item, UINT flags) {
  int index = 0;
  Menu* m = FindMenuItem(handle, item, flags, &index);
  // -1 marks a missing item, since 0 means it was unchecked.
  if (!m) return -1;
  UINT& f = m->items[index].flags;
  UINT previous = f & MF_CHECKED;
  // Only the check bit is taken from flags: a grayed item (0x1) given MF_CHECKED (0x8) becomes
  // 0x9, and 0 is returned.
  f = (f & ~MF_CHECKED) | (flags & MF_CHECKED);
  return static_cast<BOOL>(previous);
}

BOOL EnableMenuItem(HMENU handle, UINT item, UINT flags) {
  int index = 0;
  Menu* m = FindMenuItem(handle, item, flags, &index);
  if (!m) return -1;
  UINT& f = m->items[index].flags;
  UINT previous = f & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together, so MF_ENABLED, which is 0, clears them.
  f = (f & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(previous);
}

UINT GetMenuState(HMENU handle, UINT item, UINT flags) {
  int index = 0;
  Menu* m = FindMenuItem(handle, item, flags, &index);
  if (!m) return static_cast<UINT>(-1);
  const MenuItem& it = m->items[index];
  UINT state = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR |
                           MF_MENUBARBREAK | MF_MENUBREAK | MF_HILITE | MF_HELP);
  // A pop-up reports its number of items in the high byte.
  if (Menu* sub = AsMenu(it.popup)) state = (state & 0xFF) | (static_cast<UINT>(sub->items.size()) << 8);
  // A pop-up with 5 items and no flag but MF_POPUP (0x10) gives 0x0510. Its flags above the low
  // byte, such as MF_HELP, make way for the count.
  return state;
}

int GetMenuItemCount(HMENU handle) {
  Menu* m = AsMenu(handle);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position) {
  Menu* m = AsMenu(handle);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size()))
    return static_cast<UINT>(-1);
  const MenuItem& item = m->items[position];
  return item.popup ? static_cast<UINT>(-1) : item.id;
}

int GetMenuString(HMENU handle, UINT item, LPSTR buffer, int size, UINT flags) {
  int index = 0;
  Menu* m = FindMenuItem(handle, item, flags, &index);
  if (!m || !buffer || size <= 0) return 0;
  // At most size - 1 characters are copied, then a null: "Open" with size 3 gives "Op" and returns
  // 2.
  lstrcpyn(buffer, m->items[index].text.c_str(), size);
  return lstrlen(buffer);
}
