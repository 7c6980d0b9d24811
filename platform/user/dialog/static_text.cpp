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
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    // Fill each line with as many words as fit.
    std::string line;
    size_t i = 0;
    if (para.empty()) lines.push_back("");
    while (i < para.size()) {
      size_t wordEnd = para.find(' ', i);
      if (wordEnd == std::string::npos) wordEnd = para.size();
      std::string candidate = line.empty() ? para.substr(i, wordEnd - i)
                                           : line + " " + para.substr(i, wordEnd - i);
      if (TextWidth(dc, candidate) <= width || (line.empty() && wordEnd == i)) {
        line = candidate;
        i = wordEnd + 1;
        continue;
      }
      if (!line.empty()) {
        lines.push_back(line);
        line.clear();
        continue;
      }
      // One word wider than the line: cut it where it stops fitting (at least one character).
      size_t n = 1;
      while (i + n < wordEnd && TextWidth(dc, para.substr(i, n + 1)) <= width) ++n;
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
