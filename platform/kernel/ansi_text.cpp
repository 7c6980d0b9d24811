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

// One UTF-8 sequence read at the start of a text: its code point and length when well-formed;
// else valid is false and length spans the lead byte and the continuation bytes after it.
struct Utf8Step {
  unsigned cp = 0;
  size_t length = 1;
  bool valid = false;
};

Utf8Step DecodeUtf8(std::string_view text) {
  static constexpr unsigned kSmallest[] = {0, 0x80, 0x800, 0x10000};
  Utf8Step step;
  unsigned char lead = static_cast<unsigned char>(text[0]);
  size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
                               : (lead & 0xF8) == 0xF0 ? 3 : 4;
  if (extra == 4) return step;  // a stray continuation byte, or no lead byte at all
  step.cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    if (k >= text.size() || (static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return step;
    step.cp = (step.cp << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
    step.length = k + 1;
  }
  // Overlong forms would let one character hide behind another ('/' as C0 AF).
  step.valid = step.cp >= kSmallest[extra] && step.cp <= 0x10FFFF &&
               !(step.cp >= 0xD800 && step.cp <= 0xDFFF);
  return step;
}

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
    Utf8Step step = DecodeUtf8(utf8.substr(i));
    if (!step.valid) return false;
    unsigned char a = UnicodeToAnsi(step.cp);
    if (a == 0 && step.cp != 0) return false;
    *ansi += static_cast<char>(a);
    i += step.length;
  }
  return true;
}

std::string Utf8ToAnsiLossy(std::string_view utf8, bool strayBytesAreAnsi) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    Utf8Step step = DecodeUtf8(utf8.substr(i));
    if (!step.valid && strayBytesAreAnsi) {
      out += utf8[i++];
      continue;
    }
    unsigned char a = step.valid ? UnicodeToAnsi(step.cp) : 0;
    out += a != 0 || (step.valid && step.cp == 0) ? static_cast<char>(a) : '?';
    i += step.length;
  }
  return out;
}

}  // namespace w16::kernel
