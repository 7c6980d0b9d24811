// Painting and geometry of the single-line edit field: white field, the text from the first
// visible character, the selection in the highlight colours and the caret as a thin bar.
#include <algorithm>

#include <w16/control_kit.h>

#include "controls/edit_state.h"

namespace w16::controls {

namespace {

// Measures with the control's font on a DC of the control.
struct FontDC {
  HWND hwnd;
  HDC dc;
  HGDIOBJ old;
  FontDC(HWND h, const EditState& s) : hwnd(h), dc(GetDC(h)), old(SelectObject(dc, W16ControlFont(s.font))) {}
  ~FontDC() {
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
  }
};

int Width(HDC dc, const std::string& text, int from, int to) {
  if (to <= from) return 0;
  return LOWORD(GetTextExtent(dc, text.data() + from, to - from));
}

}  // namespace

RECT EditTextArea(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  InflateRect(&r, -1, 0);
  if (r.right < r.left) r.right = r.left;
  return r;
}

std::string EditShownText(HWND hwnd, const EditState& s) {
  if (GetWindowLong(hwnd, GWL_STYLE) & ES_PASSWORD) return std::string(s.text.size(), '*');
  return s.text;
}

int EditXOfPos(HWND hwnd, HDC dc, const EditState& s, int pos) {
  std::string shown = EditShownText(hwnd, s);
  RECT area = EditTextArea(hwnd);
  if (pos >= s.first) return area.left + Width(dc, shown, s.first, pos);
  return area.left - Width(dc, shown, pos, s.first);
}

int EditPosOfX(HWND hwnd, HDC dc, const EditState& s, int x) {
  std::string shown = EditShownText(hwnd, s);
  int n = static_cast<int>(shown.size());
  // The boundary whose x lies nearest.
  int best = 0, bestDistance = 1 << 30;
  for (int pos = 0; pos <= n; ++pos) {
    int d = std::abs(EditXOfPos(hwnd, dc, s, pos) - x);
    if (d < bestDistance) best = pos, bestDistance = d;
  }
  return best;
}

void EditScrollToCaret(HWND hwnd, EditState& s) {
  if (!(GetWindowLong(hwnd, GWL_STYLE) & ES_AUTOHSCROLL)) {
    s.first = 0;
    return;
  }
  FontDC f(hwnd, s);
  std::string shown = EditShownText(hwnd, s);
  RECT area = EditTextArea(hwnd);
  int width = area.right - area.left;
  s.first = std::min(s.first, static_cast<int>(shown.size()));
  if (s.caret < s.first) {
    // Scrolling left goes a third of the width further, as Windows does, so typing back shows
    // some context.
    s.first = s.caret;
    while (s.first > 0 && Width(f.dc, shown, s.first - 1, s.caret) <= width / 3) --s.first;
    return;
  }
  while (s.first < s.caret && Width(f.dc, shown, s.first, s.caret) > width - 1) {
    int step = std::max(1, (s.caret - s.first) / 4);
    // Jump a quarter of the hidden run at a time, as typing at the right edge does.
    s.first += step;
  }
}

bool EditTextFits(HWND hwnd, const EditState& s, const std::string& text) {
  FontDC f(hwnd, s);
  RECT area = EditTextArea(hwnd);
  std::string shown = (GetWindowLong(hwnd, GWL_STYLE) & ES_PASSWORD)
                          ? std::string(text.size(), '*')
                          : text;
  return Width(f.dc, shown, 0, static_cast<int>(shown.size())) <= area.right - area.left - 1;
}

void EditPaint(HWND hwnd, EditState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  W16FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
  HGDIOBJ oldFont = SelectObject(dc, W16ControlFont(s.font));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  RECT area = EditTextArea(hwnd);
  int y = client.top + std::max(0, (client.bottom - client.top - tm.tmHeight) / 2);
  std::string shown = EditShownText(hwnd, s);
  bool enabled = IsWindowEnabled(hwnd);
  bool showSel = (s.focus || (GetWindowLong(hwnd, GWL_STYLE) & ES_NOHIDESEL)) &&
                 s.SelStart() != s.SelEnd();
  SetBkMode(dc, TRANSPARENT);
  HDC clipDC = dc;
  IntersectClipRect(clipDC, area.left, client.top, area.right, client.bottom);
  // Three runs: before, inside and after the selection.
  int marks[4] = {s.first, std::max(s.first, s.SelStart()), std::max(s.first, s.SelEnd()),
                  static_cast<int>(shown.size())};
  for (int run = 0; run < 3; ++run) {
    int from = marks[run], to = std::max(marks[run], marks[run + 1]);
    if (from >= to) continue;
    bool selected = run == 1 && showSel;
    int x = EditXOfPos(hwnd, dc, s, from);
    if (selected) {
      RECT r{x, y, EditXOfPos(hwnd, dc, s, to), y + tm.tmHeight};
      W16FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    }
    COLORREF colour = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    W16DrawEnabledOrGray(dc, enabled || selected, colour, [&](COLORREF c) {
      SetTextColor(dc, c);
      TextOut(dc, x, y, shown.data() + from, to - from);
    });
  }
  if (s.focus && !showSel) {
    int x = EditXOfPos(hwnd, dc, s, s.caret);
    RECT caret{x, y, x + 1, y + tm.tmHeight};
    W16FillSolid(dc, caret, GetSysColor(COLOR_WINDOWTEXT));
  }
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

}  // namespace w16::controls
