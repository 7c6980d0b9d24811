// wsprintf and wvsprintf with Windows' rules: flags '-', '#' and '0', a width, a precision, the
// 'l' size for 32-bit values, types d i u x X c s and %%; no floating point, and an unknown
// type character is copied as it stands. The caller's buffer has no size, as in Windows, so no
// more than Windows' limit of 1024 bytes (terminator included) is ever written to it.
#include <cstring>
#include <string>

#include <w16/kernel.h>

namespace {

constexpr size_t kLimit = 1024;

struct Spec {
  bool left = false, alternate = false, zero = false, isLong = false;
  int width = 0;
  int precision = -1;
};

std::string Digits(unsigned long value, unsigned base, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  do {
    out.insert(out.begin(), set[value % base]);
    value /= base;
  } while (value);
  return out;
}

void Pad(std::string& out, const std::string& body, const std::string& prefix, const Spec& s,
         bool numeric) {
  size_t length = body.size() + prefix.size();
  size_t fill = s.width > 0 && static_cast<size_t>(s.width) > length ? s.width - length : 0;
  if (s.left) {
    out += prefix + body + std::string(fill, ' ');
  } else if (s.zero && numeric) {
    out += prefix + std::string(fill, '0') + body;
  } else {
    out += std::string(fill, ' ') + prefix + body;
  }
}

}  // namespace

int wvsprintf(LPSTR out, LPCSTR format, va_list args) {
  if (!out) return 0;
  std::string text;
  for (const char* p = format ? format : ""; *p && text.size() < kLimit; ++p) {
    if (*p != '%') {
      text += *p;
      continue;
    }
    ++p;
    Spec s;
    for (;; ++p) {
      if (*p == '-') s.left = true;
      else if (*p == '#') s.alternate = true;
      else if (*p == '0') s.zero = true;
      else break;
    }
    while (*p >= '0' && *p <= '9') s.width = s.width * 10 + (*p++ - '0');
    if (*p == '.') {
      s.precision = 0;
      while (*++p >= '0' && *p <= '9') s.precision = s.precision * 10 + (*p - '0');
    }
    if (*p == 'l' || *p == 'L') {
      s.isLong = true;
      ++p;
    }
    switch (*p) {
      case 'd':
      case 'i': {
        long v = s.isLong ? static_cast<LONG>(va_arg(args, int))
                          : static_cast<SHORT>(va_arg(args, int));
        std::string body = Digits(v < 0 ? -static_cast<unsigned long>(v) : v, 10, false);
        if (s.precision >= 0 && body.size() < static_cast<size_t>(s.precision)) {
          body.insert(0, s.precision - body.size(), '0');
        }
        Pad(text, body, v < 0 ? "-" : "", s, s.precision < 0);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        unsigned long v = s.isLong ? static_cast<DWORD>(va_arg(args, unsigned))
                                   : static_cast<WORD>(va_arg(args, unsigned));
        bool hex = *p != 'u';
        std::string body = Digits(v, hex ? 16 : 10, *p == 'X');
        if (s.precision >= 0 && body.size() < static_cast<size_t>(s.precision)) {
          body.insert(0, s.precision - body.size(), '0');
        }
        std::string prefix = hex && s.alternate && v ? (*p == 'X' ? "0X" : "0x") : "";
        Pad(text, body, prefix, s, s.precision < 0);
        break;
      }
      case 'c':
        Pad(text, std::string(1, static_cast<char>(va_arg(args, int))), "", s, false);
        break;
      case 's': {
        const char* str = va_arg(args, const char*);
        std::string body = str ? str : "(null)";
        if (s.precision >= 0 && body.size() > static_cast<size_t>(s.precision)) {
          body.resize(s.precision);
        }
        Pad(text, body, "", s, false);
        break;
      }
      case 0:  // a lone '%' at the end
        --p;
        break;
      default:  // "%%" and unknown types: the character itself
        text += *p;
        break;
    }
  }
  if (text.size() > kLimit - 1) text.resize(kLimit - 1);
  std::memcpy(out, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

int wsprintf(LPSTR out, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintf(out, format, args);
  va_end(args);
  return n;
}
