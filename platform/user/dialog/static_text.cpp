// The '&' prefix, word wrapping and measuring used by statics, buttons and message boxes.
#include "user/dialog/static_text.h"

#include <cctype>

namespace w16::user {

std::string StripPrefix(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '&') {
      if (p[1] == '&') out += '&', ++p;
      continue;
    }
    out += *p;
  }
  return out;
}

char AccessKey(const char* text) {
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p != '&') continue;
    if (p[1] == '&') {
      ++p;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])));
  }
  return 0;
}

int TextWidth(HDC dc, const std::string& text) {
  if (text.empty()) return 0;
  return LOWORD(GetTextExtent(dc, text.data(), static_cast<int>(text.size())));
}

int LineHeight(HDC dc) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  return tm.tmHeight + tm.tmExternalLeading;
}

int PrefixTextWidth(HDC dc, const char* text) { return TextWidth(dc, StripPrefix(text)); }

void DrawPrefixText(HDC dc, int x, int y, const char* text) {
  std::string shown = StripPrefix(text);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  if (!shown.empty()) TextOut(dc, x, y, shown.data(), static_cast<int>(shown.size()));
  // The underline goes under the character that followed the single '&'.
  size_t index = 0;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '&' && p[1] == '&') {
      ++p, ++index;
    } else if (*p == '&' && p[1]) {
      int left = x + TextWidth(dc, shown.substr(0, index));
      int right = x + TextWidth(dc, shown.substr(0, index + 1));
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(dc));
      HGDIOBJ old = SelectObject(dc, pen);
      MoveTo(dc, left, y + tm.tmAscent + 1);
      LineTo(dc, right, y + tm.tmAscent + 1);
      SelectObject(dc, old);
      DeleteObject(pen);
      break;
    } else {
      ++index;
    }
  }
  SetBkMode(dc, oldMode);
}

std::vector<std::string> WrapText(HDC dc, const std::string& text, int width) {
  int widths[256];
  bool known[256] = {};
  return WrapText(text, width, [&](unsigned char c) {
    if (!known[c]) {
      char ch = static_cast<char>(c);
      widths[c] = TextWidth(dc, std::string(1, ch));
      known[c] = true;
    }
    return widths[c];
  });
}

std::vector<std::string> WrapText(const std::string& text, int width,
                                  const std::function<int(unsigned char)>& charWidth) {
  std::vector<std::string> lines;
  // How many characters of para from i (up to end) fit in room: stops at the first that does
  // not, so a long word costs only what one line holds.
  auto fitting = [&](const std::string& para, size_t i, size_t end, long room, long* used) {
    size_t n = 0;
    long sum = 0;
    for (; i + n < end; ++n) {
      long next = sum + charWidth(static_cast<unsigned char>(para[i + n]));
      if (next > room) break;
      sum = next;
    }
    *used = sum;
    return n;
  };
  const long space = charWidth(' ');
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    // Fill each line with as many words as fit.
    std::string line;
    long lineWidth = 0;
    size_t i = 0, wordEnd = 0;
    if (para.empty()) lines.push_back("");
    while (i < para.size()) {
      // A cut word keeps its end: looking it up again would cost its length at every cut.
      if (i == 0 || i > wordEnd) {
        wordEnd = para.find(' ', i);
        if (wordEnd == std::string::npos) wordEnd = para.size();
      }
      long room = line.empty() ? width : width - lineWidth - space;
      long used = 0;
      size_t n = fitting(para, i, wordEnd, room, &used);
      if ((room >= 0 && n == wordEnd - i) || (line.empty() && wordEnd == i)) {
        if (!line.empty()) {
          line += ' ';
          lineWidth += space;
        }
        line.append(para, i, n);
        lineWidth += used;
        i = wordEnd + 1;
        continue;
      }
      if (!line.empty()) {
        lines.push_back(line);
        line.clear();
        lineWidth = 0;
        continue;
      }
      // One word wider than the line: cut it where it stops fitting (at least one character).
      if (n == 0) n = 1;
      lines.push_back(para.substr(i, n));
      i += n;
    }
    if (!line.empty()) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace w16::user
