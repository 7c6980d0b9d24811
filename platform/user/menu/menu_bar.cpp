// The menu bar in a window's frame: its layout in rows, its painting with the highlight of the
// item being tracked, and the entries that the frame calls (menu_bar.h).
#include <algorithm>

#include "user/dialog/dialog_controls.h"
#include "gdi/surface.h"
#include "user/menu/menu_bar.h"
#include "user/menu/menu_model.h"
#include "user/menu/menu_track.h"
#include "user/dialog/static_text.h"

namespace w16::user {
namespace {

// Lays out, measures, paints and tracks a window's menu bar. LayoutMenuBar is the common source of
// item rectangles: the height, the painting and the tracking all use it with the system font, so
// what is drawn and what can be hit agree. The two tracking entries build a first MenuLevel in
// screen coordinates and hand it to RunMenuLoop; neither starts while another tracking is running.
int Padding(HDC dc) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  return std::max(4, tm.tmAveCharWidth);
}

// A DC of the screen with the system font, for measuring.
struct MeasureDC {
  // dc must stay declared before old, because members are initialised in that order and old needs
  // the DC. The destructor puts the font back before the release.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, w16::gdi::SystemFont());
  ~MeasureDC() {
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
};

// The menu bar as the first level of a tracking, its items laid out where the frame draws them.
MenuLevel BarLevel(HWND hwnd, HMENU menu) {
  MenuLevel bar;
  bar.menu = menu;
  // Screen coordinates, so that the item rectangles can be compared directly with the pointer
  // position.
  bar.bounds = MenuBarScreenRect(hwnd);
  MeasureDC m;
  bar.items = LayoutMenuBar(menu, m.dc, bar.bounds, nullptr);
  return bar;
}

}  // namespace

// Returns one rectangle for each item, in item order, so an index into the result is also an index
// into the menu. A dead handle gives no rectangles but still the height of one row.
std::vector<RECT> LayoutMenuBar(HMENU handle, HDC dc, const RECT& bar, int* height) {
  std::vector<RECT> rects;
  Menu* m = AsMenu(handle);
  int row = GetSystemMetrics(SM_CYMENU);
  int pad = Padding(dc);
  int x = bar.left, y = bar.top;
  if (m) {
    for (const MenuItem& item : m->items) {
      int w = PrefixTextWidth(dc, item.text.c_str()) + 2 * pad;
      // In a bar from 0 to 100, items 60 and 50 wide need 110, so the second starts a new row. The
      // test on x keeps an item too wide for the bar from wrapping when it already stands at the
      // left edge.
      if ((item.flags & (MF_MENUBARBREAK | MF_MENUBREAK)) || (x > bar.left && x + w > bar.right)) {
        x = bar.left;
        y += row;
      }
      // One pixel short of the row, which in the last row leaves room for the line PaintMenuBar
      // draws at the bottom.
      rects.push_back(RECT{x, y, x + w, y + row - 1});
      x += w;
    }
    // An MF_HELP item and those after it go to the right end of the last row.
    for (size_t i = 0; i < m->items.size(); ++i) {
      if (!(m->items[i].flags & MF_HELP)) continue;
      // With the bar ending at 300 and the last item at 180, the help item and its followers move
      // right by 120.
      int shift = bar.right - rects.back().right;
      if (shift > 0)
        for (size_t j = i; j < rects.size(); ++j) OffsetRect(&rects[j], shift, 0);
      break;
    }
  }
  // y is the top of the last row, so its own height is added: two rows of 20 give 40.
  if (height) *height = y - bar.top + row;
  return rects;
}

RECT MenuBarScreenRect(HWND hwnd) {
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  RECT client, window;
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &window);
  int h = MenuBarHeight(hwnd, window.right - window.left);
  // The bar sits directly above the client area, so it is measured upwards from the client origin.
  return RECT{origin.x, origin.y - h, origin.x + client.right, origin.y};
}

int MenuBarHeight(HWND hwnd, int windowWidth) {
  HMENU menu = GetMenu(hwnd);
  if (!AsMenu(menu)) return 0;
  MeasureDC m;
  // Wrapping depends on the width inside the frame, so both side borders come off; below, at least
  // 1 is kept for very narrow windows.
  int inner = windowWidth - 2 * GetSystemMetrics(SM_CXFRAME);
  int height = 0;
  LayoutMenuBar(menu, m.dc, RECT{0, 0, std::max(1, inner), 0}, &height);
  return height;
}

void PaintMenuBar(HWND hwnd, HDC dc, const RECT& bar) {
  HMENU menu = GetMenu(hwnd);
  Menu* m = AsMenu(menu);
  FillSolid(dc, bar, GetSysColor(COLOR_MENU));
  if (!m) return;
  HGDIOBJ oldFont = SelectObject(dc, w16::gdi::SystemFont());
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  int pad = Padding(dc);
  std::vector<RECT> rects = LayoutMenuBar(menu, dc, bar, nullptr);
  int selected = BarSelection(hwnd);
  for (size_t i = 0; i < m->items.size() && i < rects.size(); ++i) {
    const MenuItem& item = m->items[i];
    const RECT& r = rects[i];
    bool hilite = static_cast<int>(i) == selected;
    if (hilite) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    COLORREF colour = GetSysColor(hilite ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    DrawEnabledOrGray(dc, ItemEnabled(item), colour, [&](COLORREF c) {
      SetTextColor(dc, c);
      // Centres the text: 16 high in a rectangle of 19, it starts 1 pixel down.
      DrawPrefixText(dc, r.left + pad, r.top + (r.bottom - r.top - tm.tmHeight) / 2,
                     item.text.c_str());
    });
  }
  // The black line between the bar and the client area.
  RECT line{bar.left, bar.bottom - 1, bar.right, bar.bottom};
  FillSolid(dc, line, GetSysColor(COLOR_WINDOWFRAME));
  // The DC is the caller's, so its font is restored.
  SelectObject(dc, oldFont);
}

void TrackMenuBar(HWND hwnd, POINT screenPoint) {
  HMENU menu = GetMenu(hwnd);
  if (!AsMenu(menu) || CurrentTracking()) return;
  MenuTracking t;
  t.owner = hwnd;
  t.fromBar = true;
  MenuLevel bar = BarLevel(hwnd, menu);
  for (size_t i = 0; i < bar.items.size(); ++i)
    if (PtInRect(&bar.items[i], screenPoint)) bar.selected = static_cast<int>(i);
  // A press beside the items starts no tracking.
  if (bar.selected < 0) return;
  t.levels.push_back(bar);
  RunMenuLoop(t, false, true, true);
}

bool TrackMenuBarKey(HWND hwnd, int key) {
  HMENU menu = GetMenu(hwnd);
  Menu* mm = AsMenu(menu);
  if (!mm || mm->items.empty() || CurrentTracking()) return false;
  MenuTracking t;
  t.owner = hwnd;
  t.fromBar = true;
  MenuLevel bar = BarLevel(hwnd, menu);
  bool open = false;
  if (key == 0) {
    // Key 0 highlights the first item but leaves its pop-up closed, as open stays false.
    bar.selected = 0;
  } else {
    // The cast to unsigned char keeps the argument in the range toupper accepts.
    char wanted = static_cast<char>(toupper(static_cast<unsigned char>(key)));
    for (size_t i = 0; i < mm->items.size(); ++i)
      if (AccessKey(mm->items[i].text.c_str()) == wanted) {
        bar.selected = static_cast<int>(i);
        open = true;
        break;
      }
    // An unmatched letter beeps and still returns true, because there was a menu to handle the
    // key.
    if (bar.selected < 0) {
      MessageBeep(0);
      return true;
    }
  }
  t.levels.push_back(bar);
  RunMenuLoop(t, true, false, open);
  return true;
}

}  // namespace w16::user
