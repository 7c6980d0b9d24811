// The kernel's string functions over Windows-1252 text: lengths, copies, comparisons and
// letter case, with the code page's accented letters folded as well as A-Z.
#include <cstring>

#include <w16/kernel.h>

#include "ansi_text.h"

using namespace w16::kernel;

// Works on NUL-terminated strings one byte per character, leaving letter case and code page
// conversion to the shared Ansi helpers. A null source reads as an empty string, while a null
// destination is never written. The two UTF-8 conversions build a whole string first and then pass
// through CopyWhole, which fits it to the caller's buffer.
int lstrlen(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

LPSTR lstrcpy(LPSTR to, LPCSTR from) {
  if (!to) return nullptr;
  std::memmove(to, from ? from : "", from ? std::strlen(from) + 1 : 1);
  return to;
}

// The size includes the terminator: "HELLO" with size 4 becomes "HEL". A size of zero or less
// leaves the buffer untouched, without even a terminator.
LPSTR lstrcpyn(LPSTR to, LPCSTR from, int size) {
  if (!to || size <= 0) return to;
  int n = 0;
  if (from) {
    while (n < size - 1 && from[n]) ++n;
    std::memmove(to, from, static_cast<size_t>(n));
  }
  to[n] = 0;
  return to;
}

LPSTR lstrcat(LPSTR to, LPCSTR from) {
  if (!to) return nullptr;
  if (from) std::memmove(to + std::strlen(to), from, std::strlen(from) + 1);
  return to;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
  int r = std::strcmp(a ? a : "", b ? b : "");
  // Callers get exactly -1, 0 or 1, since strcmp promises only the sign.
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
  int r = AnsiCompareNoCase(a ? a : "", b ? b : "");
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

LPSTR AnsiNext(LPCSTR s) {
  if (!s) return nullptr;
  return const_cast<LPSTR>(*s ? s + 1 : s);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR s) {
  if (!s) return nullptr;
  return const_cast<LPSTR>(s > start ? s - 1 : s);
}

// Both take a string, or a single character in the low byte of a pointer-sized value.
namespace {

LPSTR OneCharacter(unsigned char c) { return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c)); }
unsigned char CharacterOf(LPSTR s) { return LOBYTE(reinterpret_cast<uintptr_t>(s)); }

}  // namespace

LPSTR AnsiUpper(LPSTR s) {
  // This test must precede the loop, because a character passed as a value is no address to read;
  // 'a' comes in as 0x61 and goes back as 0x41. Null takes this path too.
  if (IS_INTRESOURCE(s)) return OneCharacter(AnsiToUpper(CharacterOf(s)));
  for (char* p = s; *p; ++p) *p = static_cast<char>(AnsiToUpper(static_cast<unsigned char>(*p)));
  return s;
}

LPSTR AnsiLower(LPSTR s) {
  if (IS_INTRESOURCE(s)) return OneCharacter(AnsiToLower(CharacterOf(s)));
  for (char* p = s; *p; ++p) *p = static_cast<char>(AnsiToLower(static_cast<unsigned char>(*p)));
  return s;
}

// The cast keeps accented letters in 128 to 255 where char is signed.
BOOL IsCharAlpha(char c) { return AnsiIsAlpha(static_cast<unsigned char>(c)); }
BOOL IsCharAlphaNumeric(char c) { return IsCharAlpha(c) || (c >= '0' && c <= '9'); }
BOOL IsCharUpper(char c) { return AnsiIsUpper(static_cast<unsigned char>(c)); }
BOOL IsCharLower(char c) { return AnsiIsLower(static_cast<unsigned char>(c)); }

unsigned W16AnsiToUnicode(BYTE c) { return AnsiToUnicode(c); }
BYTE W16UnicodeToAnsi(unsigned codePoint) { return UnicodeToAnsi(codePoint); }

namespace {

// Returns the bytes written, without the terminator. For UTF-8 bytes C3 A9 and size 2, n starts at
// 1, finds the continuation byte A9 and drops to 0, leaving an empty string.
int CopyWhole(const std::string& text, LPSTR out, int size, bool utf8) {
  if (!out || size <= 0) return 0;
  size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
  // A cut UTF-8 text ends before a character's continuation bytes, not inside them.
  if (utf8 && n < text.size())
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace

int W16AnsiToUtf8(LPCSTR ansi, LPSTR out, int size) {
  return CopyWhole(AnsiToUtf8(ansi ? ansi : ""), out, size, true);
}

int W16Utf8ToAnsi(LPCSTR utf8, LPSTR out, int size) {
  return CopyWhole(Utf8ToAnsiLossy(utf8 ? utf8 : "", true), out, size, false);
}
