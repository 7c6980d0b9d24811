// Copying pixels by what differs (see changed_pixels.h).
#include "host/changed_pixels.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace w16::host {

namespace {

constexpr int kLineBytes = 64;  // what one core takes from another at once
constexpr int kLinePixels = kLineBytes / 4;

bool Same(const uint32_t* a, const uint32_t* b, int count) {
  return std::memcmp(a, b, static_cast<size_t>(count) * 4) == 0;
}

#if defined(__SSE2__)
__m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
#endif

bool SameLine(const uint32_t* a, const uint32_t* b) {
#if defined(__SSE2__)
  auto differ = [&](int i) { return _mm_xor_si128(Load(a + i), Load(b + i)); };
  __m128i any = _mm_or_si128(_mm_or_si128(differ(0), differ(4)), _mm_or_si128(differ(8), differ(12)));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF;
#else
  return Same(a, b, kLinePixels);
#endif
}

// A whole line written past the cache: the server's core need not hand it over first.
void WriteLine(const uint32_t* from, uint32_t* to) {
#if defined(__SSE2__)
  for (int i = 0; i < kLinePixels; i += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), Load(from + i));
#else
  std::memcpy(to, from, kLineBytes);
#endif
}

// Copies the lines of the frame buffer's row that differ (all when whole); the row's ends may
// be parts of lines. [*first, *last) are the pixels of the lines written; *first is -1 when none
// were.
void CopyRow(const uint32_t* from, uint32_t* to, int width, bool whole, int* first, int* last) {
  *first = -1;
  if (!whole && Same(from, to, width)) return;
  auto written = [&](int x, int end) {
    if (*first < 0) *first = x;
    *last = end;
  };
  int head = static_cast<int>((kLineBytes - reinterpret_cast<uintptr_t>(to) % kLineBytes) % kLineBytes) / 4;
  head = std::min(head, width);
  if (head > 0 && (whole || !Same(from, to, head))) {
    std::memcpy(to, from, static_cast<size_t>(head) * 4);
    written(0, head);
  }
  int x = head;
  for (; x + kLinePixels <= width; x += kLinePixels) {
    if (!whole && SameLine(from + x, to + x)) continue;
    WriteLine(from + x, to + x);
    written(x, x + kLinePixels);
  }
  if (x < width && (whole || !Same(from + x, to + x, width - x))) {
    std::memcpy(to + x, from + x, static_cast<size_t>(width - x) * 4);
    written(x, width);
  }
}

template <class Pixel>
Pixel* Row(Pixel* top, int stride, int y) {
  using Byte = std::conditional_t<std::is_const_v<Pixel>, const uint8_t, uint8_t>;
  return reinterpret_cast<Pixel*>(reinterpret_cast<Byte*>(top) + static_cast<size_t>(y) * stride);
}

}  // namespace

void CopyChangedPixels(const uint32_t* from, int fromStride, uint32_t* to, int toStride, const HostRect& block,
                       bool whole, std::vector<HostRect>* changed) {
  HostRect run;
  bool open = false;
  for (int y = 0; y < block.height; ++y) {
    int first = -1, last = -1;
    CopyRow(Row(from, fromStride, y), Row(to, toStride, y), block.width, whole, &first, &last);
    if (first < 0) {
      if (open) changed->push_back(run);
      open = false;
    } else if (!open) {
      run = HostRect{block.x + first, block.y + y, last - first, 1};
      open = true;
    } else {
      int left = std::min(run.x, block.x + first), right = std::max(run.x + run.width, block.x + last);
      run.x = left;
      run.width = right - left;
      ++run.height;
    }
  }
  if (open) changed->push_back(run);
#if defined(__SSE2__)
  _mm_sfence();  // what went past the cache is in memory before the server is told to read it
#endif
}

}  // namespace w16::host
