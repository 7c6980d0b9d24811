// Text between the host and the layer: what the host keyboard types (UTF-8) becomes the
// Windows-1252 characters the layer works in, and window titles go the other way.
#include "host/sdl/sdl_text.h"

#include <cstdint>

namespace w16::host::sdl {

namespace {

// Unicode of the bytes 0x80..0x9F of Windows-1252; 0 where the code page has no character.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ToWindows1252(uint32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == code) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string Utf8ToWindows1252(const char* utf8) {
  std::string out;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s != 0) {
    unsigned char lead = *s;
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
                              : (lead & 0xF8) == 0xF0 ? 3 : -1;
    uint32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F
                                                                               : lead & 0x07;
    int taken = 1;
    bool valid = extra >= 0;
    for (int i = 1; valid && i <= extra; ++i) {
      if ((s[i] & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      code = (code << 6) | (s[i] & 0x3F);
      taken = i + 1;
    }
    // Overlong forms and surrogates are not characters.
    static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (valid && (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
      valid = false;
    if (!valid) {
      out += '?';
      s += extra > 0 && taken > 1 ? taken : 1;
      continue;
    }
    out += ToWindows1252(code);
    s += taken;
  }
  return out;
}

std::string Windows1252ToUtf8(const char* text) {
  std::string out;
  for (const auto* s = reinterpret_cast<const unsigned char*>(text); *s != 0; ++s) {
    uint32_t code = *s;
    if (code >= 0x80 && code < 0xA0) code = kHighControls[code - 0x80] != 0 ? kHighControls[code - 0x80] : 0xFFFD;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

}  // namespace w16::host::sdl
