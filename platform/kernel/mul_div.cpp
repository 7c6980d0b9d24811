// MulDiv: a * b / c through a wider product, rounded to the nearest (halves away from zero), in
// the 16-bit int of Win16: a result that does not fit, or c of 0, gives -32768.
#include <w16/kernel.h>

int MulDiv(int a, int b, int c) {
  if (c == 0) return -32768;
  long long product = static_cast<long long>(a) * b;
  long long half = (c < 0 ? -static_cast<long long>(c) : c) / 2;
  bool negative = (product < 0) != (c < 0);
  long long magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -static_cast<long long>(c) : c);
  long long result = negative ? -magnitude : magnitude;
  return result < -32768 || result > 32767 ? -32768 : static_cast<int>(result);
}
