// Questions about windows and their relatives: validity, visibility, parent and owner, the
// sibling order, enumeration and the window text (through WM_SETTEXT and WM_GETTEXT, so that
// controls keeping their own text answer too).
#include <vector>

#include "user/session_link.h"
#include "user/user_internal.h"

using namespace w16::user;

// Windows of other programs count as valid too, so a TRUE here does not promise that Find returns
// a record.
BOOL IsWindow(HWND hwnd) {
  return Find(hwnd) != nullptr || hwnd == DesktopHandle() || foreign::LookUpForeign(hwnd, nullptr);
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  ForeignWindow other;
  if (w == nullptr && foreign::LookUpForeign(hwnd, &other)) return other.visible;
  if (w == nullptr) return hwnd == DesktopHandle();
  // One hidden ancestor is enough for FALSE. Just the style bits are read, so a minimized window
  // still counts as visible.
  for (; w; w = Find(w->parent))
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = Find(hwnd);
  // The walk starts at the parent, so a window is not its own child. Owners are not followed: an
  // owned pop-up is not a child of its owner.
  for (w = w ? Find(w->parent) : nullptr; w; w = Find(w->parent))
    if (w->hwnd == parent) return TRUE;
  return FALSE;
}

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) return nullptr;
  return w->parent ? w->parent : w->owner;  // a pop-up's "parent" is its owner, as in Win16
}

HWND SetParent(HWND hwnd, HWND parent) {
  Window* w = Find(hwnd);
  Window* p = Find(parent);
  // Only a window that already has a parent can move to another. The new parent may not be the
  // window itself or one of its descendants, which would close the parent chain into a loop that
  // the upward walks never leave.
  if (w == nullptr || w->parent == nullptr || p == nullptr || p == w || IsChild(hwnd, parent))
    return nullptr;
  HWND old = w->parent;
  bool visible = (w->style & WS_VISIBLE) != 0;
  // Hiding first lets the old parent repaint the area and moves the focus away while the old link
  // still holds.
  if (visible) ShowWindow(hwnd, SW_HIDE);
  if (!(w = Find(hwnd)) || !(p = Find(parent))) return nullptr;
  // The sibling list depends on the parent, so the window leaves it before the parent changes.
  std::vector<HWND>& list = SiblingsOf(w);
  std::erase(list, hwnd);
  w->parent = parent;
  // The window becomes the topmost child, unlike new children, which go to the bottom. Its rect
  // keeps its numbers and now counts from the new parent's client area.
  p->children.insert(p->children.begin(), hwnd);
  if (visible) ShowWindow(hwnd, SW_SHOWNA);
  return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Find(hwnd);
  if (w == nullptr) return nullptr;
  // Owner and first child come from the window's own record, so they are answered before the
  // sibling list is needed.
  if (relation == GW_OWNER) return w->owner;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  std::vector<HWND>& list = SiblingsOf(w);
  if (list.empty()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT:
    case GW_HWNDPREV:
      for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] != hwnd) continue;
        // Next means lower in the z-order and previous means higher. Past either end the answer is
        // null; the list does not wrap round.
        if (relation == GW_HWNDNEXT) return i + 1 < list.size() ? list[i + 1] : nullptr;
        return i > 0 ? list[i - 1] : nullptr;
      }
      return nullptr;
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (hwnd == nullptr || hwnd == DesktopHandle())
    return TopLevels().empty() ? nullptr : TopLevels().front();
  return GetWindow(hwnd, GW_CHILD);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> list = TopLevels();  // the callback may create or destroy windows
  // A window destroyed by an earlier callback is still in the copy, so each handle is checked
  // before use. One created meanwhile is not visited.
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, param)) return FALSE;
  for (HWND h : foreign::ForeignTopLevels())
    if (!proc(h, param)) return FALSE;
  return TRUE;
}

namespace {

bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM param) {
  Window* w = Find(parent);
  // A window that is gone does not stop the enumeration; FALSE is kept for a callback that asked
  // to stop.
  if (w == nullptr) return true;
  std::vector<HWND> children = w->children;
  for (HWND c : children) {
    if (!IsWindow(c)) continue;
    if (!proc(c, param)) return false;
    // Descendants come right after their parent and before its next sibling. A stop deep inside is
    // passed up through every level.
    if (!EnumDescendants(c, proc, param)) return false;
  }
  return true;
}

}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  return EnumDescendants(parent, proc, param);
}

HINSTANCE GetWindowInstance(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->instance : nullptr;
}

// Another program's window gets the text too: WM_SETTEXT carries it there.
BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) return FALSE;
  // A null text is sent as an empty string, so handlers never receive a null pointer from here.
  return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  ForeignWindow other;
  // For another program's window the title comes from the lookup and no message is sent. lstrcpyn
  // cuts it to size - 1 characters and a final zero.
  if (!Find(hwnd) && buffer && size > 0 && foreign::LookUpForeign(hwnd, &other)) {
    lstrcpyn(buffer, other.title.c_str(), size);
    return lstrlen(buffer);
  }
  if (!Find(hwnd) || buffer == nullptr || size <= 0) return 0;
  // The buffer holds a proper empty string even if the window's handler writes nothing.
  buffer[0] = 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  ForeignWindow other;
  // As in GetWindowText, a foreign title is measured from the lookup, while a window found here
  // answers for itself by message.
  if (!Find(hwnd) && foreign::LookUpForeign(hwnd, &other)) return static_cast<int>(other.title.size());
  if (!Find(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

HWND GetDesktopWindow() {
  // A program may ask for the desktop before it has registered a class or created a window, so
  // this starts the system too.
  EnsureStarted();
  return DesktopHandle();
}
