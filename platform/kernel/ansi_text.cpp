// Windows-1252 letter case and its mapping to Unicode. The 0x80-0x9F block holds the code page's
// own characters (curly quotes, the euro sign, S and Z with caron, ...), which Latin-1 lacks.
#include "ansi_text.h"

namespace w16::kernel {
namespace {

// Code points of 0x80-0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr unsigned kHighBlock[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

bool AnsiIsUpper(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return true;
  if (c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F) return true;
  return c >= 0xC0 && c <= 0xDE && c != 0xD7;
}

bool AnsiIsLower(unsigned char c) {
  if (c >= 'a' && c <= 'z') return true;
  if (c == 0x9A || c == 0x9C || c == 0x9E || c == 0xAA || c == 0xB5 || c == 0xBA) return true;
  return c >= 0xDF && c != 0xF7;
}

bool AnsiIsAlpha(unsigned char c) { return AnsiIsUpper(c) || AnsiIsLower(c); }

unsigned char AnsiToUpper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 0x10;
  if (c == 0xFF) return 0x9F;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;  // includes sharp s, which has no single capital
}

unsigned char AnsiToLower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 0x10;
  if (c == 0x9F) return 0xFF;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

int AnsiCompareNoCase(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    int ca = AnsiToLower(static_cast<unsigned char>(a[i]));
    int cb = AnsiToLower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool AnsiEqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && AnsiCompareNoCase(a, b) == 0;
}

std::string AnsiUpperCopy(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(AnsiToUpper(static_cast<unsigned char>(c)));
  return out;
}

unsigned AnsiToUnicode(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F && kHighBlock[c - 0x80] != 0) return kHighBlock[c - 0x80];
  return c;
}

unsigned char UnicodeToAnsi(unsigned codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<unsigned char>(codePoint);
  }
  if (codePoint < 0xA0) {  // only the undefined bytes keep their C1 code point
    return kHighBlock[codePoint - 0x80] == 0 ? static_cast<unsigned char>(codePoint) : 0;
  }
  for (unsigned i = 0; i < 32; ++i) {
    if (kHighBlock[i] == codePoint) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char ch : ansi) {
    unsigned cp = AnsiToUnicode(static_cast<unsigned char>(ch));
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

bool Utf8ToAnsi(std::string_view utf8, std::string* ansi) {
  ansi->clear();
  for (size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    unsigned cp;
    size_t len;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      len = 4;
    } else {
      return false;
    }
    if (i + len > utf8.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cont = static_cast<unsigned char>(utf8[i + k]);
      if ((cont & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cont & 0x3F);
    }
    unsigned char a = UnicodeToAnsi(cp);
    if (a == 0 && cp != 0) return false;
    *ansi += static_cast<char>(a);
    i += len;
  }
  return true;
}

}  // namespace w16::kernel
