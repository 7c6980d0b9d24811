// DrawText: formatted text in a rectangle, as USER draws it for programs and for its own
// controls: lines broken at CR/LF or at words, aligned and centred, tabs, '&' access keys,
// clipped to the rectangle unless DT_NOCLIP; DT_CALCRECT measures instead.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "user/dialog/static_text.h"

namespace {

// Draws or measures text in one pass from raw string to finished lines. DrawText breaks the text
// into raw lines, TakePrefix turns each into the shown text plus the position of its access key,
// and Width measures the result; with DT_CALCRECT the work ends there, otherwise DrawLine puts
// each line out. Width and DrawLine step to tab stops by the same rule, so alignment and
// underlines agree with what is drawn. Both need the tab width computed once by TabWidth.
struct Line {
  std::string text;  // as shown: prefixes taken out
  int underline = -1;  // index of the access key in text, or -1
};

Line TakePrefix(const std::string& raw, bool prefix) {
  Line line;
  if (!prefix) {
    line.text = raw;
    return line;
  }
  // "Save &As" becomes "Save As" with underline 5, the length of the text gathered so far; "a&&b"
  // becomes "a&b" without one. With several access keys the last wins, and a lone '&' at the end
  // is dropped.
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '&' && i + 1 < raw.size()) {
      ++i;
      if (raw[i] != '&') line.underline = static_cast<int>(line.text.size());
    }
    if (raw[i] != '&' || (i > 0 && raw[i - 1] == '&')) line.text += raw[i];
  }
  return line;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    // The CR of a CR/LF pair is skipped so that the pair breaks once, at its LF; a lone CR or LF
    // breaks too. "a\n" gives two lines, the second empty.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' || text[i] == '\r')
      lines.emplace_back();
    else
      lines.back() += text[i];
  }
  return lines;
}

// Tab stops every tabChars average characters (8 by default).
int TabWidth(HDC dc, UINT format) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  int chars = (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8;
  // A count of 0 falls back to 8, because Width and DrawLine divide by this width.
  return (chars > 0 ? chars : 8) * tm.tmAveCharWidth;
}

int Width(HDC dc, const std::string& text, bool tabs, int tabWidth) {
  if (!tabs || text.find('\t') == std::string::npos) return LOWORD(GetTextExtent(dc, text.data(), static_cast<int>(text.size())));
  int x = 0;
  size_t start = 0;
  for (;;) {
    size_t tab = text.find('\t', start);
    std::string part = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    x += LOWORD(GetTextExtent(dc, part.data(), static_cast<int>(part.size())));
    if (tab == std::string::npos) return x;
    // A tab moves to the next stop strictly beyond x: with stops every 56, x = 30 goes to 56, and
    // x = 56 goes to 112.
    x = (x / tabWidth + 1) * tabWidth;
    start = tab + 1;
  }
}

void DrawLine(HDC dc, int x, int y, const Line& line, const RECT* clip, bool tabs, int tabWidth) {
  UINT options = clip ? ETO_CLIPPED : 0;
  int left = x;
  size_t start = 0;
  for (;;) {
    size_t tab = tabs ? line.text.find('\t', start) : std::string::npos;
    size_t end = tab == std::string::npos ? line.text.size() : tab;
    ExtTextOut(dc, x, y, options, clip, line.text.data() + start, static_cast<UINT>(end - start), nullptr);
    x += LOWORD(GetTextExtent(dc, line.text.data() + start, static_cast<int>(end - start)));
    if (tab == std::string::npos) break;
    // Stops count from the start of the line, not from the DC's origin, so a centred line keeps
    // the widths that Width measured.
    x = left + ((x - left) / tabWidth + 1) * tabWidth;
    start = tab + 1;
  }
  if (line.underline >= 0) {
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int before = Width(dc, line.text.substr(0, static_cast<size_t>(line.underline)), tabs, tabWidth);
    int w = LOWORD(GetTextExtent(dc, line.text.data() + line.underline, 1));
    RECT bar = {left + before, y + tm.tmAscent + 1, left + before + w, y + tm.tmAscent + 2};
    // FillRect takes no clip rectangle as ExtTextOut does, so the bar is cut to it here.
    if (clip) IntersectRect(&bar, &bar, clip);
    HBRUSH brush = CreateSolidBrush(GetTextColor(dc));
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
  }
}

}  // namespace

int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
  if (!text || !rect) return 0;
  std::string all(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
  TEXTMETRIC tm;
  if (!GetTextMetrics(dc, &tm)) return 0;
  int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  bool tabs = (format & DT_EXPANDTABS) != 0;
  int tabWidth = TabWidth(dc, format);
  bool prefix = !(format & DT_NOPREFIX);

  std::vector<std::string> raw;
  // DT_SINGLELINE wins over DT_WORDBREAK, and CR/LF then stay in the text.
  if (format & DT_SINGLELINE)
    raw.push_back(all);
  else if (format & DT_WORDBREAK)
    raw = w16::user::WrapText(dc, all, rect->right - rect->left);
  else
    raw = SplitLines(all);
  // Empty text still counts as one line, so its height is lineHeight and not 0.
  if (raw.empty()) raw.emplace_back();
  std::vector<Line> lines;
  int widest = 0;
  for (const std::string& r : raw) {
    lines.push_back(TakePrefix(r, prefix));
    widest = std::max(widest, Width(dc, lines.back().text, tabs, tabWidth));
  }
  int height = lineHeight * static_cast<int>(lines.size());
  // Only right and bottom change; the caller's left and top stay as the origin.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }

  int y = rect->top;
  if (format & DT_SINGLELINE) {
    // A rectangle 40 high with lines of 16 starts the text 12 below its top.
    if (format & DT_VCENTER)
      y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      y = rect->bottom - lineHeight;
  }
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
  for (const Line& line : lines) {
    int w = Width(dc, line.text, tabs, tabWidth);
    int x = rect->left;
    if (format & DT_CENTER)
      x = rect->left + (rect->right - rect->left - w) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - w;
    DrawLine(dc, x, y, line, clip, tabs, tabWidth);
    y += lineHeight;
  }
  return height;
}
