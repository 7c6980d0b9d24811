// wsprintf and wvsprintf with Windows' rules: flags '-', '#' and '0', a width, a precision, the
// 'l' size for 32-bit values, types d i u x X c s and %%; no floating point, and an unknown
// type character is copied as it stands. The caller's buffer has no size, as in Windows, so no
// more than Windows' limit of 1024 bytes (terminator included) is ever written to it.
#include <algorithm>
#include <cstring>

#include <w16/kernel.h>

namespace {

constexpr size_t kLimit = 1024;

struct Spec {
  bool left = false, alternate = false, zero = false, isLong = false;
  int width = 0;
  int precision = -1;
};

// The text made so far, kept to what fits under the limit; its length counts what was dropped,
// since the format stops being read once that passes the limit. Written to the caller's buffer
// only at the end, as an argument may be that buffer. Programs format a number for every cell
// they paint, so nothing here allocates.
class Output {
 public:
  size_t length() const { return length_; }
  void Put(const char* text, size_t n) {
    if (length_ < kLimit - 1) std::memcpy(kept_ + length_, text, std::min(n, kLimit - 1 - length_));
    length_ += n;
  }
  void Repeat(char c, size_t n) {
    if (length_ < kLimit - 1) std::memset(kept_ + length_, c, std::min(n, kLimit - 1 - length_));
    length_ += n;
  }
  int CopyTo(char* out) const {
    size_t n = std::min(length_, kLimit - 1);
    std::memcpy(out, kept_, n);
    out[n] = 0;
    return static_cast<int>(n);
  }

 private:
  char kept_[kLimit - 1];
  size_t length_ = 0;
};

// A field: the prefix (sign or 0x), zeros, then the body, padded to the width.
void Pad(Output& out, const char* body, size_t bodyLength, size_t zeros, const char* prefix,
         const Spec& s, bool numeric) {
  size_t prefixLength = std::strlen(prefix);
  size_t length = prefixLength + zeros + bodyLength;
  size_t fill = s.width > 0 && static_cast<size_t>(s.width) > length ? s.width - length : 0;
  if (!s.left && !(s.zero && numeric)) out.Repeat(' ', fill);
  out.Put(prefix, prefixLength);
  if (!s.left && s.zero && numeric) out.Repeat('0', fill);
  out.Repeat('0', zeros);
  out.Put(body, bodyLength);
  if (s.left) out.Repeat(' ', fill);
}

// A number in a base, with the zeros the precision asks for before it.
void PadNumber(Output& out, unsigned long value, unsigned base, bool upper, const char* prefix,
               const Spec& s) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char digits[64];
  char* first = digits + sizeof digits;
  do {
    *--first = set[value % base];
    value /= base;
  } while (value);
  size_t n = digits + sizeof digits - first;
  size_t zeros = s.precision >= 0 && n < static_cast<size_t>(s.precision) ? s.precision - n : 0;
  Pad(out, first, n, zeros, prefix, s, s.precision < 0);
}

}  // namespace

int wvsprintf(LPSTR out, LPCSTR format, va_list args) {
  if (!out) return 0;
  Output text;
  for (const char* p = format ? format : ""; *p && text.length() < kLimit; ++p) {
    if (*p != '%') {
      text.Put(p, 1);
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
        PadNumber(text, v < 0 ? -static_cast<unsigned long>(v) : v, 10, false, v < 0 ? "-" : "", s);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        unsigned long v = s.isLong ? static_cast<DWORD>(va_arg(args, unsigned))
                                   : static_cast<WORD>(va_arg(args, unsigned));
        bool hex = *p != 'u';
        const char* prefix = hex && s.alternate && v ? (*p == 'X' ? "0X" : "0x") : "";
        PadNumber(text, v, hex ? 16 : 10, *p == 'X', prefix, s);
        break;
      }
      case 'c': {
        char c = static_cast<char>(va_arg(args, int));
        Pad(text, &c, 1, 0, "", s, false);
        break;
      }
      case 's': {
        const char* str = va_arg(args, const char*);
        if (!str) str = "(null)";
        size_t n = s.precision >= 0 ? strnlen(str, s.precision) : std::strlen(str);
        Pad(text, str, n, 0, "", s, false);
        break;
      }
      case 0:  // a lone '%' at the end
        --p;
        break;
      default:  // "%%" and unknown types: the character itself
        text.Put(p, 1);
        break;
    }
  }
  return text.CopyTo(out);
}

int wsprintf(LPSTR out, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintf(out, format, args);
  va_end(args);
  return n;
}
