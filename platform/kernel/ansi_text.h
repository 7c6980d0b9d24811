// Windows-1252 text inside the kernel: letter case of the whole code page (not only ASCII), and
// conversion to and from UTF-8 where text meets the host: file names, typed text, window titles.
#pragma once
#include <string>
#include <string_view>

namespace w16::kernel {

unsigned char AnsiToUpper(unsigned char c);
unsigned char AnsiToLower(unsigned char c);
bool AnsiIsUpper(unsigned char c);
bool AnsiIsLower(unsigned char c);
bool AnsiIsAlpha(unsigned char c);

// Compares without case, as lstrcmpi does: <0, 0 or >0.
int AnsiCompareNoCase(std::string_view a, std::string_view b);
bool AnsiEqualNoCase(std::string_view a, std::string_view b);
std::string AnsiUpperCopy(std::string_view s);

// The Unicode code point of a Windows-1252 byte (undefined bytes map to themselves, as the
// code page's best-fit table does), and back; 0 when a code point has no Windows-1252 byte.
unsigned AnsiToUnicode(unsigned char c);
unsigned char UnicodeToAnsi(unsigned codePoint);

std::string AnsiToUtf8(std::string_view ansi);
// False when the UTF-8 text is malformed (overlong forms and surrogates included) or holds a
// character Windows-1252 cannot show.
bool Utf8ToAnsi(std::string_view utf8, std::string* ansi);
// For text that must get through whatever it holds (typed text, script lines): a character the
// code page lacks becomes '?'; a malformed sequence becomes one '?', or, with strayBytesAreAnsi,
// its bytes are taken as Windows-1252 characters as they stand.
std::string Utf8ToAnsiLossy(std::string_view utf8, bool strayBytesAreAnsi);

}  // namespace w16::kernel
