// The menu's modal loop: mouse and keyboard move through the bar and the pop-ups until an item
// is chosen (its command is posted) or the menu is left. It waits through PeekMessage and
// WaitMessage like every loop of the layer, with the mouse captured by the owner.
#include <cctype>
#include <climits>

#include "user/menu/menu_model.h"
#include "user/menu/menu_track.h"
#include "user/dialog/static_text.h"

namespace w16::user {
namespace {

// Keeps the open menu as a stack of levels in MenuTracking and turns mouse and key messages into
// changes of that stack or the end of the loop. A caller builds level 0 and hands it to
// RunMenuLoop, which passes input to Mouse, Key and Char. These work through Select, OpenSubmenu
// and CloseBelow, so a new selection closes whatever hung from the old one. The pointer to the
// running MenuTracking lets painting code ask for the selection; it is set only while the loop's
// levels exist.
MenuTracking* current = nullptr;

// The state of one run, held on RunMenuLoop's stack. chosen is kept apart from done because the
// menu can also be left with no command to post.
struct Loop {
  MenuTracking& t;
  bool keyboard;
  bool buttonDown;
  bool closeOnRelease = false;  // pressed on the bar item whose pop-up was open
  bool altAlone = false;  // Alt went down with no other key since
  bool done = false;
  bool chosen = false;
  UINT command = 0;
};

Menu& MenuOf(const MenuLevel& level) { return *AsMenu(level.menu); }

// A pop-up is painted at once. The bar is part of the owner's frame, so DrawMenuBar marks that for
// painting and the drawing follows when the loop dispatches messages.
void RepaintLevel(MenuTracking& t, size_t index) {
  MenuLevel& level = t.levels[index];
  if (level.window) {
    InvalidateRect(level.window, nullptr, FALSE);
    UpdateWindow(level.window);
  } else {
    DrawMenuBar(t.owner);
  }
}

// keep is an index, not a count: with four levels and keep 1, levels 3 and 2 go, deepest first,
// and 0 and 1 stay. Level 0 is therefore never removed here.
void CloseBelow(MenuTracking& t, size_t keep) {
  while (t.levels.size() > keep + 1) {
    if (t.levels.back().window) DestroyWindow(t.levels.back().window);
    t.levels.pop_back();
  }
}

// Deeper levels close even when item is selected already, so selecting it again shuts its pop-up
// without a second WM_MENUSELECT. An item of -1 clears the highlight and sends nothing.
void Select(MenuTracking& t, size_t index, int item) {
  CloseBelow(t, index);
  MenuLevel& level = t.levels[index];
  if (level.selected == item) return;
  level.selected = item;
  RepaintLevel(t, index);
  if (item >= 0) {
    const MenuItem& it = MenuOf(level).items[item];
    UINT flags = it.flags | (level.window ? MF_POPUP : 0) | (t.system ? 0x2000 /* MF_SYSMENU */ : 0);
    SendMessage(t.owner, WM_MENUSELECT, it.popup ? reinterpret_cast<WPARAM>(it.popup) : it.id,
                MAKELPARAM(flags, 0));
  }
}

// Tries each item once, starting at from itself, and gives -1 for an empty menu or one with
// nothing selectable.
int FirstSelectable(const Menu& m, int from, int step) {
  int n = static_cast<int>(m.items.size());
  for (int k = 0; k < n; ++k) {
    // Adding n again wraps negative positions too: with 5 items, from -1 gives 4 and from 5 gives
    // 0.
    int i = ((from + step * k) % n + n) % n;
    if (ItemSelectable(m.items[i])) return i;
  }
  return -1;
}

// Where a menu opened from the keyboard starts: its first item that can be chosen.
int FirstEnabled(const Menu& m) {
  for (size_t i = 0; i < m.items.size(); ++i)
    if (ItemSelectable(m.items[i]) && ItemEnabled(m.items[i])) return static_cast<int>(i);
  // With nothing enabled the highlight still lands on a selectable item, so the arrow keys have a
  // place to start.
  return FirstSelectable(m, 0, 1);
}

// The deepest level under a screen point, and the item there (-1 between items).
bool HitLevel(MenuTracking& t, POINT p, size_t* level, int* item) {
  // Deepest first, because a pop-up overlaps the level it was opened from.
  for (size_t l = t.levels.size(); l-- > 0;) {
    if (!PtInRect(&t.levels[l].bounds, p)) continue;
    *level = l;
    *item = -1;
    for (size_t i = 0; i < t.levels[l].items.size(); ++i)
      if (PtInRect(&t.levels[l].items[i], p) && ItemSelectable(MenuOf(t.levels[l]).items[i]))
        *item = static_cast<int>(i);
    return true;
  }
  return false;
}

// The item of a pop-up's next column to the left (step -1) or right (+1) at the height of item,
// or the column's last one when it is shorter; -1 without such a column.
int ItemBeside(const MenuLevel& level, int item, int step) {
  const Menu& m = MenuOf(level);
  if (item < 0 || item >= static_cast<int>(level.items.size())) return -1;
  const RECT& from = level.items[item];
  // INT_MAX and INT_MIN mean that no column was found yet; either one surviving the loop means
  // there is none that way.
  int column = step > 0 ? INT_MAX : INT_MIN;  // the left edge of the nearest column that way
  for (const RECT& r : level.items)
    if (step > 0 ? r.left > from.left && r.left < column : r.left < from.left && r.left > column) column = r.left;
  if (column == INT_MAX || column == INT_MIN) return -1;
  int found = -1;
  for (size_t i = 0; i < level.items.size(); ++i) {
    const RECT& r = level.items[i];
    if (r.left != column || !ItemSelectable(m.items[i])) continue;
    // The first selectable item is taken at any height, then replaced by later ones not lower than
    // the start. From top 40, a column with tops 0, 20, 40 and 60 gives the one at 40; a column
    // with 0 and 20 gives 20.
    if (found < 0 || r.top <= from.top) found = static_cast<int>(i);
  }
  return found;
}

void Choose(Loop& loop, const MenuItem& item) {
  // A disabled item leaves the loop running, so the menu stays open.
  if (!ItemEnabled(item)) return;
  loop.done = true;
  loop.chosen = true;
  loop.command = item.id;
}

// Opens, or chooses, the selected item of the deepest level.
void Activate(Loop& loop, size_t index) {
  MenuTracking& t = loop.t;
  MenuLevel& level = t.levels[index];
  if (level.selected < 0) return;
  const MenuItem& item = MenuOf(level).items[level.selected];
  if (item.popup) {
    if (ItemEnabled(item)) OpenSubmenu(t, index, true);
  } else {
    Choose(loop, item);
  }
}

// Takes p in screen coordinates, as the levels' rectangles are. A press, a move and a release
// share the path: the first two change the selection, and a release chooses or leaves.
void Mouse(Loop& loop, UINT msg, POINT p) {
  MenuTracking& t = loop.t;
  bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_LBUTTONDBLCLK ||
              msg == WM_NCLBUTTONDOWN || msg == WM_NCRBUTTONDOWN || msg == WM_NCLBUTTONDBLCLK;
  bool up = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_NCLBUTTONUP ||
            msg == WM_NCRBUTTONUP;
  size_t level = 0;
  int item = -1;
  bool hit = HitLevel(t, p, &level, &item);
  if (down) {
    loop.buttonDown = true;
    if (!hit) {
      loop.done = true;  // a press outside the menu leaves it
      return;
    }
    MenuLevel& l = t.levels[level];
    // Only noted here: the pop-up stays open until the button comes up on the same bar item, so
    // the user can still drag into it.
    loop.closeOnRelease = !l.window && item == l.selected && t.levels.size() > level + 1;
  }
  if (!hit) {
    // Outside: the deepest pop-up loses its highlight unless a pop-up below it is open.
    if (!up && t.levels.size() > 1 && t.levels.back().window) Select(t, t.levels.size() - 1, -1);
    // A release outside with no press known to the loop changes nothing.
    if (up && loop.buttonDown) loop.done = true;  // released outside after dragging
    if (up) loop.buttonDown = false;
    return;
  }
  MenuLevel& l = t.levels[level];
  bool onBar = !l.window;
  if (!up && item >= 0 && item != l.selected) {
    // Moving over the bar switches pop-ups only once one is open or the button is held.
    bool barMoves = !onBar || loop.buttonDown || t.levels.size() > 1;
    if (barMoves) {
      Select(t, level, item);
      const MenuItem& it = MenuOf(l).items[item];
      if (it.popup && ItemEnabled(it)) OpenSubmenu(t, level, false);
    }
  } else if (!up && item < 0 && !onBar && level + 1 == t.levels.size()) {
    Select(t, level, -1);
  }
  // Reached when the pressed bar item was highlighted already but closed, as after Escape. A newly
  // selected item had its pop-up opened above, so the level count no longer matches.
  if (down && onBar && item >= 0 && t.levels.size() == level + 1) {
    const MenuItem& it = MenuOf(l).items[item];
    if (it.popup && ItemEnabled(it)) OpenSubmenu(t, level, false);
  }
  if (up) {
    loop.buttonDown = false;
    if (onBar) {
      if (loop.closeOnRelease && item == l.selected) loop.done = true;
      loop.closeOnRelease = false;
    } else if (item >= 0) {
      const MenuItem& it = MenuOf(l).items[item];
      // An item with a pop-up is not a command; its pop-up opened when the pointer reached it.
      if (!it.popup) Choose(loop, it);
    }
  }
}

void MoveBar(Loop& loop, int step) {
  MenuTracking& t = loop.t;
  // Must be read before Select, which closes the pop-ups.
  bool wasOpen = t.levels.size() > 1;
  // Wraps at the ends: from item 3 of 4, a step of 1 asks for 4, which becomes 0.
  int next = FirstSelectable(MenuOf(t.levels[0]), t.levels[0].selected + step, step);
  Select(t, 0, next);
  if (wasOpen && next >= 0) Activate(loop, 0);
}

void Key(Loop& loop, WPARAM vk) {
  MenuTracking& t = loop.t;
  size_t deepest = t.levels.size() - 1;
  MenuLevel& level = t.levels[deepest];
  bool barLevel = !level.window;
  switch (vk) {
    case VK_ESCAPE:
      // Escape goes back one level at a time and leaves the menu only from level 0.
      if (deepest > 0) CloseBelow(t, deepest - 1);
      else loop.done = true;
      return;
    case VK_F10:
      loop.done = true;
      return;
    case VK_LEFT:
      // The order matters: a neighbouring column comes first, then closing a nested pop-up, and
      // only a pop-up hanging directly from the bar moves the bar.
      if (barLevel) MoveBar(loop, -1);
      else if (int beside = ItemBeside(level, level.selected, -1); beside >= 0) Select(t, deepest, beside);
      else if (deepest >= 2 || (deepest == 1 && !t.fromBar)) CloseBelow(t, deepest - 1);
      else if (t.fromBar) MoveBar(loop, -1);
      return;
    case VK_RIGHT:
      if (barLevel) {
        MoveBar(loop, 1);
      } else if (level.selected >= 0 && MenuOf(level).items[level.selected].popup) {
        Activate(loop, deepest);
      } else if (int beside = ItemBeside(level, level.selected, 1); beside >= 0) {
        Select(t, deepest, beside);
      } else if (t.fromBar) {
        MoveBar(loop, 1);
      }
      return;
    case VK_UP:
    case VK_DOWN:
      if (barLevel) {
        Activate(loop, deepest);
      } else {
        int step = vk == VK_DOWN ? 1 : -1;
        // With no selection, Down starts at the first item and Up at -1, which FirstSelectable
        // wraps to the last.
        int from = level.selected < 0 ? (step > 0 ? 0 : -1) : level.selected + step;
        Select(t, deepest, FirstSelectable(MenuOf(level), from, step));
      }
      return;
    case VK_RETURN:
      Activate(loop, deepest);
      return;
  }
}

// Searches the deepest level only, and the first match wins when items share a letter. A match
// that is disabled gets highlighted but not run, and without a beep.
void Char(Loop& loop, char ch) {
  MenuTracking& t = loop.t;
  size_t deepest = t.levels.size() - 1;
  Menu& m = MenuOf(t.levels[deepest]);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // characters above 127 may be.
  char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (size_t i = 0; i < m.items.size(); ++i) {
    if (AccessKey(m.items[i].text.c_str()) != wanted) continue;
    Select(t, deepest, static_cast<int>(i));
    Activate(loop, deepest);
    return;
  }
  MessageBeep(0);
}

bool IsMouse(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONUP);
}

}  // namespace

MenuTracking* CurrentTracking() { return current; }

int BarSelection(HWND hwnd) {
  if (!current || !current->fromBar || current->owner != hwnd) return -1;
  return current->levels[0].selected;
}

void OpenSubmenu(MenuTracking& t, size_t index, bool selectFirst) {
  CloseBelow(t, index);
  MenuLevel& level = t.levels[index];
  if (level.selected < 0) return;
  const MenuItem& item = MenuOf(level).items[level.selected];
  // Levels are reserved up front, so references into them stay valid while pop-ups open.
  if (!AsMenu(item.popup) || t.levels.size() == t.levels.capacity()) return;
  // Sent before the pop-up is built, so items the owner changes in answer are the ones measured.
  SendMessage(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.popup),
              MAKELPARAM(level.selected, t.system ? 1 : 0));
  const RECT& r = level.items[level.selected];
  // Below a bar item; beside a pop-up item.
  POINT at = level.window ? POINT{level.bounds.right - 2, r.top - 1} : POINT{r.left, r.bottom + 1};
  t.levels.push_back(MakePopupLevel(t.owner, item.popup, at));
  MenuLevel& sub = t.levels.back();
  // Shown only after its level is on the stack, where the painting looks for the selection.
  ShowWindow(sub.window, SW_SHOWNA);
  UpdateWindow(sub.window);
  if (selectFirst) Select(t, t.levels.size() - 1, FirstEnabled(MenuOf(sub)));
}

void RunMenuLoop(MenuTracking& t, bool keyboard, bool buttonDown, bool openSelected) {
  Loop loop{t, keyboard, buttonDown};
  // Must come before the loop takes references into levels; OpenSubmenu refuses to grow past this
  // capacity.
  t.levels.reserve(16);
  current = &t;
  SetCapture(t.owner);
  SendMessage(t.owner, WM_INITMENU, reinterpret_cast<WPARAM>(t.levels[0].menu), 0);
  if (HWND first = t.levels[0].window) {
    ShowWindow(first, SW_SHOWNA);
    UpdateWindow(first);
  }
  if (t.fromBar) {
    DrawMenuBar(t.owner);
    if (openSelected) OpenSubmenu(t, 0, keyboard);
  } else if (keyboard) {
    Select(t, 0, FirstEnabled(MenuOf(t.levels[0])));
  }
  // Messages sent or dispatched below can destroy the owner, which ends the loop without a
  // command.
  while (!loop.done && IsWindow(t.owner)) {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      HWND popup = t.levels.back().window;
      // Tells the owner the menu is idle. If it posts a message in answer, WaitMessage returns at
      // once and the message is handled next.
      SendMessage(t.owner, WM_ENTERIDLE, MSGF_MENU, static_cast<LPARAM>(HandleValue(popup)));
      if (loop.done) break;
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      // PeekMessage has taken the quit flag, so it is set again with its exit code for the
      // program's own loop to see.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (IsMouse(msg.message)) {
      POINT p = MAKEPOINT(msg.lParam);
      // Non-client messages lie below WM_MOUSEFIRST and carry screen coordinates already; client
      // ones are relative to their window.
      if (msg.message >= WM_MOUSEFIRST && msg.hwnd) ClientToScreen(msg.hwnd, &p);
      Mouse(loop, msg.message, p);
      continue;
    }
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (msg.wParam == VK_MENU) {
          loop.altAlone = !(msg.lParam & 0x40000000);  // not a repeat
          continue;
        }
        loop.altAlone = false;
        // Makes the character message that later reaches Char, so letters need no case in Key.
        TranslateMessage(&msg);
        Key(loop, msg.wParam);
        continue;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        // Alt leaves on its release, so Alt with a letter can still pick an item. An Alt already
        // held when the loop began does not count, as altAlone starts false.
        if (msg.wParam == VK_MENU && loop.altAlone) loop.done = true;
        continue;
      case WM_CHAR:
      case WM_SYSCHAR:
        // Enter, Escape and Space also produce characters; letting them through would search for
        // an access key and beep.
        if (static_cast<unsigned char>(msg.wParam) > ' ') Char(loop, static_cast<char>(msg.wParam));
        continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  CloseBelow(t, 0);
  if (t.levels[0].window) DestroyWindow(t.levels[0].window);
  // Cleared before the bar is redrawn, so BarSelection gives -1 and no item is drawn highlighted.
  current = nullptr;
  if (GetCapture() == t.owner) ReleaseCapture();
  if (t.fromBar && IsWindow(t.owner)) DrawMenuBar(t.owner);
  // Posted last, so the command is handled after the menu has gone and its handler may track
  // another one.
  if (loop.chosen && IsWindow(t.owner))
    PostMessage(t.owner, t.system ? WM_SYSCOMMAND : WM_COMMAND, loop.command, 0);
}

}  // namespace w16::user

using namespace w16::user;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  // A second menu is refused while one is tracked, since there is a single current pointer.
  if (!AsMenu(menu) || !owner || CurrentTracking()) return FALSE;
  MenuTracking t;
  t.owner = owner;
  SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  t.levels.push_back(MakePopupLevel(owner, menu, POINT{x, y}));
  // With a button held, its release over an item chooses it; otherwise the menu counts as opened
  // by keyboard and starts with an item highlighted.
  bool held = GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
  RunMenuLoop(t, !held, held, false);
  // TRUE means the menu was shown, even if it was left without a choice.
  return TRUE;
}
