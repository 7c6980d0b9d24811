// Keyboard input from the host: key messages to the focus window (system key messages with
// Alt, or to the active window when nothing has the focus), the key state, and
// TranslateMessage, which turns a key press into WM_CHAR with the character the host typed.
#include "host/host.h"
#include "user/input/scan_codes.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

struct KeyState {
  bool down[256] = {};
  bool toggled[256] = {};
  bool shift = false, control = false, alt = false;  // from the last event's flags
  bool menuKeyAlone = false;  // Alt or F10 pressed, nothing else since
  bool lastMenuKeyUpAlone = false;
  // A character TranslateMessage made up for a key the host had typed nothing for yet; the
  // host's own character for that key, when it comes, is the same one and is dropped.
  int madeUpChar = 0;
  int lastDownVk = 0;  // the key last pressed: a character typed apart from it has its scan code
};

KeyState& K() {
  static KeyState state;
  return state;
}

HWND KeyTarget(bool* sys) {
  HWND focus = GetFocus();
  if (focus && IsWindowEnabled(focus)) return focus;
  *sys = true;  // no focus (the active window is minimized): system keys, as Windows
  return GetActiveWindow();
}

// Repeat count 1, the key's scan code and extended flag, Alt, the previous state, the transition.
LPARAM KeyData(int vk, bool down, bool wasDown, bool alt) {
  DWORD d = 1;
  bool extended = false;
  d |= static_cast<DWORD>(ScanCode(vk, &extended)) << 16;
  if (extended) d |= 1u << 24;
  if (alt) d |= 1u << 29;
  if (wasDown || !down) d |= 1u << 30;
  if (!down) d |= 1u << 31;
  return static_cast<LPARAM>(d);
}

// The character of a key that the host does not type itself: control keys, Ctrl+letter, and
// Alt+letter for the menus.
int ComputedChar(int vk, bool sys) {
  bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  switch (vk) {
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_SPACE: return sys ? ' ' : 0;
  }
  if (vk >= 'A' && vk <= 'Z') {
    if (sys) return shift ? vk : vk - 'A' + 'a';
    if (ctrl) return vk - 'A' + 1;
  }
  if (sys && vk >= '0' && vk <= '9') return vk;
  return 0;
}

}  // namespace

void SetKeyDown(int vk, bool down) {
  KeyState& k = K();
  vk &= 0xFF;
  if (down && !k.down[vk]) k.toggled[vk] = !k.toggled[vk];
  k.down[vk] = down;
}

bool MenuKeyAlone() { return K().lastMenuKeyUpAlone; }

void DeliverKey(const host::HostEvent& e) {
  KeyState& k = K();
  bool down = e.kind == host::EventKind::KeyDown;
  int vk = e.vk & 0xFF;
  bool wasDown = k.down[vk];
  k.shift = e.shift;
  k.control = e.control;
  k.alt = e.alt;
  SetKeyDown(vk, down);
  bool alt = e.alt || k.down[VK_MENU];
  if (down) k.madeUpChar = 0;
  if (down) k.lastDownVk = vk;
  if (down) {
    k.menuKeyAlone = (vk == VK_MENU || vk == VK_F10) && (!wasDown || k.menuKeyAlone);
  } else if (vk == VK_MENU || vk == VK_F10) {
    k.lastMenuKeyUpAlone = k.menuKeyAlone;
    k.menuKeyAlone = false;
  }
  bool sys = (alt && !(e.control || k.down[VK_CONTROL])) || vk == VK_MENU || vk == VK_F10;
  HWND target = KeyTarget(&sys);
  if (!Find(target)) return;
  if (vk == VK_ESCAPE && (e.control || k.down[VK_CONTROL]) && !alt) {
    // Ctrl+Esc is the system's: the Task List, for the active window, as in Windows 3.1.
    if (down && GetActiveWindow()) PostMessage(GetActiveWindow(), WM_SYSCOMMAND, SC_TASKLIST, 0);
    return;
  }
  UINT msg = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  uint32_t time = e.timeMs ? e.timeMs : host::Backend().now();
  POINT pt{};
  GetCursorPos(&pt);
  PostInput(MSG{target, msg, static_cast<WPARAM>(vk), KeyData(vk, down, wasDown, alt), time, pt});
}

void DeliverChar(const host::HostEvent& e) {
  int ch = e.ch & 0xFF;
  if (ch != 0 && ch == K().madeUpChar) {
    K().madeUpChar = 0;
    return;
  }
  if (ch == 0 || AttachCharToKey(ch)) return;
  // Typed text with no key press of its own (an input method, pasted text): a character alone.
  bool sys = false;
  HWND target = KeyTarget(&sys);
  if (!Find(target)) return;
  bool alt = e.alt || K().down[VK_MENU];
  int vk = K().down[K().lastDownVk] ? K().lastDownVk : 0;
  uint32_t time = e.timeMs ? e.timeMs : host::Backend().now();
  POINT pt{};
  GetCursorPos(&pt);
  PostInput(MSG{target, static_cast<UINT>((sys || alt) ? WM_SYSCHAR : WM_CHAR), static_cast<WPARAM>(ch),
                KeyData(vk, true, false, alt), time, pt});
}

void ForgetMenuKey() { K().menuKeyAlone = false; }

}  // namespace w16::user

using namespace w16::user;

SHORT GetKeyState(int vk) {
  KeyState& k = K();
  vk &= 0xFF;
  bool down = k.down[vk];
  if (vk == VK_SHIFT) down = down || k.shift;
  if (vk == VK_CONTROL) down = down || k.control;
  if (vk == VK_MENU) down = down || k.alt;
  return static_cast<SHORT>((down ? 0x8000 : 0) | (k.toggled[vk] ? 1 : 0));
}

SHORT GetAsyncKeyState(int vk) { return GetKeyState(vk); }

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  bool sys = msg->message == WM_SYSKEYDOWN;
  int ch = LastKeyChar(msg);
  if (ch == 0) {
    ch = ComputedChar(static_cast<int>(msg->wParam), sys);
    K().madeUpChar = ch;
  }
  if (ch == 0) return FALSE;
  return PostMessage(msg->hwnd, sys ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(ch), msg->lParam);
}
