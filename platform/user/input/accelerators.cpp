// LoadAccelerators and TranslateAccelerator: a key that matches an entry of the program's
// accelerator table becomes the command it stands for.
#include "user/menu/menu_model.h"
#include "user/resource_lookup.h"

namespace {

// A handle fits 16 bits, as programs keep it in a HANDLE: a base and the table's place in the
// program's list. Tables are never freed, so no handle goes stale.
constexpr uintptr_t kHandleBase = 0xAC00;
constexpr size_t kMaxTables = 0x400;

const W16AcceleratorTemplate* TableOf(HACCEL accel) {
  uintptr_t v = HandleValue(accel);
  auto tables = w16::user::AcceleratorTemplates();
  if (v < kHandleBase || v - kHandleBase >= tables.size()) return nullptr;
  return tables.begin()[v - kHandleBase];
}

constexpr LPARAM kContextAlt = 0x20000000;  // lParam of a key message: Alt was down

bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

bool Matches(const ACCEL& a, const MSG& msg) {
  bool alt = (msg.lParam & kContextAlt) != 0;
  if (a.fVirt & FVIRTKEY) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    return a.key == LOWORD(msg.wParam) && ((a.fVirt & FSHIFT) != 0) == Down(VK_SHIFT) &&
           ((a.fVirt & FCONTROL) != 0) == Down(VK_CONTROL) && ((a.fVirt & FALT) != 0) == alt;
  }
  if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
  return a.key == LOWORD(msg.wParam) && ((a.fVirt & FALT) != 0) == alt;
}

// Whether the command may be sent: after the owner has had its chance to update the menu
// (WM_INITMENU, WM_INITMENUPOPUP), an item that is disabled or grayed takes no accelerator.
bool ItemAllows(HWND hwnd, HMENU menu, UINT cmd, bool system) {
  using namespace w16::user;
  int index = 0;
  Menu* holder = FindMenuItem(menu, cmd, MF_BYCOMMAND, &index);
  if (!holder) return true;
  SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  if (AsMenu(menu) != holder) {
    for (const MenuItem& top : AsMenu(menu)->items) {
      int position = 0;
      if (top.popup && FindMenuItem(top.popup, cmd, MF_BYCOMMAND, &position)) {
        SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(top.popup),
                    MAKELPARAM(static_cast<WORD>(&top - AsMenu(menu)->items.data()), system));
        break;
      }
    }
  }
  holder = FindMenuItem(menu, cmd, MF_BYCOMMAND, &index);
  return !holder || ItemEnabled(holder->items[static_cast<size_t>(index)]);
}

}  // namespace

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name) {
  auto tables = w16::user::AcceleratorTemplates();
  for (size_t i = 0; i < tables.size() && i < kMaxTables; ++i)
    if (tables.begin()[i]->id.Matches(name)) return HandleFromValue<HACCEL>(kHandleBase + i);
  return nullptr;
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg) {
  const W16AcceleratorTemplate* t = TableOf(accel);
  if (!msg || !IsWindow(hwnd) || !t) return 0;
  for (const ACCEL& a : t->entries) {
    if (!Matches(a, *msg)) continue;
    // A window that is disabled, or a capture of the mouse (a drag under way), takes none.
    if (!IsWindowEnabled(hwnd) || GetCapture()) return 1;
    HMENU system = GetSystemMenu(hwnd, FALSE);
    int index = 0;
    if (system && w16::user::FindMenuItem(system, a.cmd, MF_BYCOMMAND, &index)) {
      if (ItemAllows(hwnd, system, a.cmd, true))
        SendMessage(hwnd, WM_SYSCOMMAND, a.cmd, MAKELPARAM(0, 1));
      return 1;
    }
    HMENU menu = GetMenu(hwnd);
    if (!menu || IsIconic(hwnd) || ItemAllows(hwnd, menu, a.cmd, false))
      SendMessage(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
    return 1;
  }
  return 0;
}
