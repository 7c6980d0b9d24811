// Pop-up menu windows: their size and item layout (check mark column, text, the accelerator
// after a tab, the arrow of a nested pop-up, columns begun by MF_MENUBREAK or MF_MENUBARBREAK),
// and their painting with the highlight bar.
#include <algorithm>

#include "user/frame/button_face.h"
#include "user/dialog/dialog_controls.h"
#include "gdi/surface.h"
#include "user/menu/menu_model.h"
#include "user/menu/menu_track.h"
#include "user/dialog/static_text.h"

namespace w16::user {
namespace {

// Measures, places and paints pop-up menu windows. MakePopupLevel sizes a menu, keeps it on the
// screen, converts its item rectangles to screen coordinates and creates the window; MenuPopupProc
// later finds that level by window handle in the current tracking and lets PaintPopup draw it.
// Sizing and painting share MetricsOf and Columns and rely on the system font being selected, so a
// change to the column layout has to be made in both.
struct Metrics {
  int itemHeight, separatorHeight, checkColumn, rightMargin, gap;
};

Metrics MetricsOf(HDC dc) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  int ave = std::max(4, tm.tmAveCharWidth);
  // With a text height of 16 and an average width of 7, items are 18 high, separators 8, and the
  // columns and the gap 14 wide.
  return Metrics{tm.tmHeight + 2, 8, 2 * ave, 2 * ave, 2 * ave};
}

// Without a tab, find returns npos and substr keeps the whole text, so the label is complete and
// the accelerator empty.
std::string Label(const std::string& text) { return text.substr(0, text.find('\t')); }
std::string Accelerator(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// The DC is declared first because the font selection needs it; the destructor undoes both in
// reverse order.
struct ScreenFontDC {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, w16::gdi::SystemFont());
  ~ScreenFontDC() {
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
};

// Where each item of a pop-up lies: items go down a column, and an item flagged MF_MENUBREAK or
// MF_MENUBARBREAK starts the next one to its right, each column as wide as its own items need.
// An MF_MENUBARBREAK column has a vertical line at its left.
struct Column {
  int left = 0, width = 0, label = 0, accel = 0;
  bool bar = false;
};
struct Layout {
  std::vector<Column> columns;
  std::vector<RECT> items;  // client coordinates, inside the border
  std::vector<size_t> columnOf;
  POINT size{2, 2};  // outer, with the black border
};

constexpr int kBarWidth = 2;  // the line and a pixel of space before the column's items
constexpr UINT kColumnBreak = MF_MENUBREAK | MF_MENUBARBREAK;

Layout LayoutOf(HDC dc, const Menu* m) {
  Layout l;
  if (!m) return l;
  Metrics k = MetricsOf(dc);
  for (const MenuItem& item : m->items) {
    if (l.columns.empty() || (item.flags & kColumnBreak)) {
      l.columns.push_back(Column{});
      l.columns.back().bar = l.columns.size() > 1 && (item.flags & MF_MENUBARBREAK);
    }
    Column& c = l.columns.back();
    c.label = std::max(c.label, PrefixTextWidth(dc, Label(item.text).c_str()));
    c.accel = std::max(c.accel, TextWidth(dc, Accelerator(item.text)));
    l.columnOf.push_back(l.columns.size() - 1);
  }
  int x = 1;
  for (Column& c : l.columns) {
    if (c.bar) x += kBarWidth;
    c.left = x;
    c.width = k.checkColumn + c.label + (c.accel ? k.gap + c.accel : 0) + k.rightMargin;
    x += c.width;
  }
  std::vector<int> y(l.columns.size(), 1);
  int bottom = 1;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Column& c = l.columns[l.columnOf[i]];
    int& top = y[l.columnOf[i]];
    int h = (m->items[i].flags & MF_SEPARATOR) ? k.separatorHeight : k.itemHeight;
    l.items.push_back(RECT{c.left, top, c.left + c.width, top + h});
    top += h;
    bottom = std::max(bottom, top);
  }
  l.size = POINT{x + 1, bottom + 1};
  return l;
}

void DrawCheck(HDC dc, int x, int y, int size, COLORREF colour) {
  // A tick: down to the lower point, then up to the right, two pixels thick on a VGA screen and
  // thicker in proportion on one of more dpi.
  int h = size / 2;
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  int thickness = dpi > 96 ? (2 * dpi + 48) / 96 : 2;
  for (int t = 0; t < thickness; ++t) {
    DrawLine(dc, x, y + h - 1 + t, x + h / 2 + 1, y + h + h / 2 + t, colour);
    DrawLine(dc, x + h / 2, y + h + h / 2 + t, x + size, y + t, colour);
  }
}

}  // namespace

const char kMenuPopupClass[] = "#32768";

POINT PopupSize(HMENU handle) {
  ScreenFontDC s;
  return LayoutOf(s.dc, AsMenu(handle)).size;
}

std::vector<RECT> PopupItemRects(HMENU handle) {
  ScreenFontDC s;
  return LayoutOf(s.dc, AsMenu(handle)).items;
}

void PaintPopup(HDC dc, HMENU handle, int selected, const RECT& client) {
  Menu* m = AsMenu(handle);
  FillSolid(dc, client, GetSysColor(COLOR_MENU));
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  FrameRect(dc, &client, frame);
  DeleteObject(frame);
  if (!m) return;
  HGDIOBJ oldFont = SelectObject(dc, w16::gdi::SystemFont());
  Metrics k = MetricsOf(dc);
  Layout layout = LayoutOf(dc, m);
  for (const Column& c : layout.columns)
    if (c.bar) DrawLine(dc, c.left - kBarWidth, 1, c.left - kBarWidth, client.bottom - 1, GetSysColor(COLOR_MENUTEXT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  for (size_t i = 0; i < m->items.size() && i < layout.items.size(); ++i) {
    const MenuItem& item = m->items[i];
    const RECT& r = layout.items[i];
    int label = layout.columns[layout.columnOf[i]].label;
    if (item.flags & MF_SEPARATOR) {
      int y = r.top + (r.bottom - r.top) / 2;
      DrawLine(dc, r.left, y, r.right, y, GetSysColor(COLOR_MENUTEXT));
      continue;
    }
    bool hilite = static_cast<int>(i) == selected;
    if (hilite) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    int y = r.top + (r.bottom - r.top - tm.tmHeight) / 2;
    COLORREF colour = GetSysColor(hilite ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    DrawEnabledOrGray(dc, ItemEnabled(item), colour, [&](COLORREF text) {
      SetTextColor(dc, text);
      if (item.flags & MF_CHECKED) {
        int size = std::min(k.checkColumn - 4, tm.tmAscent - 2);
        DrawCheck(dc, r.left + (k.checkColumn - size) / 2, y + (tm.tmHeight - size) / 2, size, text);
      }
      DrawPrefixText(dc, r.left + k.checkColumn, y, Label(item.text).c_str());
      std::string acc = Accelerator(item.text);
      if (!acc.empty()) {
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, r.left + k.checkColumn + label + k.gap, y, acc.data(), static_cast<int>(acc.size()));
      }
      if (item.popup) {
        RECT arrow{r.right - k.rightMargin, r.top, r.right, r.bottom};
        DrawArrowGlyph(dc, arrow, 3, text);
      }
    });
  }
  SelectObject(dc, oldFont);
}

MenuLevel MakePopupLevel(HWND owner, HMENU menu, POINT at) {
  MenuLevel level;
  level.menu = menu;
  POINT size = PopupSize(menu);
  // Keep it on the screen.
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // On a screen 640 wide, a pop-up 144 wide asked for at 600 moves to 496. The outer max comes
  // last, so one larger than the screen shows its top left part.
  at.x = std::max(0, std::min(at.x, sw - size.x));
  at.y = std::max(0, std::min(at.y, sh - size.y));
  level.bounds = RECT{at.x, at.y, at.x + size.x, at.y + size.y};
  // Taken by value because OffsetRect changes it. The stored rectangles are screen positions,
  // unlike those used for painting.
  for (RECT r : PopupItemRects(menu)) {
    OffsetRect(&r, at.x, at.y);
    level.items.push_back(r);
  }
  level.window = CreateWindowEx(WS_EX_TOPMOST, kMenuPopupClass, "", WS_POPUP, at.x, at.y, size.x,
                                size.y, owner, nullptr, GetWindowInstance(owner), nullptr);
  return level;
}

LRESULT CALLBACK MenuPopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      HMENU menu = nullptr;
      // These defaults hold when no tracking runs or no level has this window; PaintPopup then
      // draws an empty frame.
      int selected = -1;
      if (MenuTracking* t = CurrentTracking())
        for (const MenuLevel& level : t->levels)
          if (level.window == hwnd) menu = level.menu, selected = level.selected;
      PaintPopup(dc, menu, selected, client);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased, because PaintPopup fills the whole client area itself;
      // erasing first would only add flicker.
      return 1;
    case WM_MOUSEACTIVATE:
      return 3;  // MA_NOACTIVATE: a menu never takes the activation
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace w16::user
