// Icons at a screen of more than 96 dpi. The images are 32 pixel rows drawn for a VGA screen;
// doubling each pixel would turn every slanted edge into a staircase of blocks, and a smoothing
// filter would blur the flat colours and the black outlines. The edge-directed doubling of pixel
// art keeps both: a pixel's quarter takes a neighbour's colour only where two neighbours of the
// same colour meet at that corner, so diagonals come out with steps of one screen pixel and every
// flat area stays exactly its colour. Sizes that are no power-of-two multiple of 32 are doubled
// past the size and then averaged down over the area each screen pixel covers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "user/icon/icon_image.h"

namespace w16::user {
namespace {

constexpr uint32_t kClear = 0xFF000000u;  // a transparent pixel, unlike every colour

std::vector<uint32_t> Doubled(const std::vector<uint32_t>& in, int n) {
  std::vector<uint32_t> out(static_cast<size_t>(4 * n * n));
  auto at = [&](int x, int y) {
    return in[static_cast<size_t>(std::clamp(y, 0, n - 1) * n + std::clamp(x, 0, n - 1))];
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint32_t p = at(x, y), up = at(x, y - 1), right = at(x + 1, y), left = at(x - 1, y),
               down = at(x, y + 1);
      auto put = [&](int dx, int dy, uint32_t c) { out[static_cast<size_t>((2 * y + dy) * 2 * n + 2 * x + dx)] = c; };
      put(0, 0, left == up && left != down && up != right ? up : p);
      put(1, 0, up == right && up != left && right != down ? right : p);
      put(0, 1, down == left && down != right && left != up ? left : p);
      put(1, 1, right == down && right != up && down != left ? down : p);
    }
  return out;
}

// Area averaging from n to size pixels a side: colours weighted by their covered area, shown
// where at least half the area is.
IconRendering Reduced(const std::vector<uint32_t>& in, int n, int size) {
  IconRendering r{size, std::vector<uint32_t>(static_cast<size_t>(size * size)),
                  std::vector<uint8_t>(static_cast<size_t>(size * size))};
  double step = static_cast<double>(n) / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double sum[3] = {}, covered = 0, total = 0;
      for (int sy = static_cast<int>(y * step); sy < std::min(n, static_cast<int>(std::ceil((y + 1) * step))); ++sy)
        for (int sx = static_cast<int>(x * step); sx < std::min(n, static_cast<int>(std::ceil((x + 1) * step))); ++sx) {
          double w = (std::min<double>(sx + 1, (x + 1) * step) - std::max<double>(sx, x * step)) *
                     (std::min<double>(sy + 1, (y + 1) * step) - std::max<double>(sy, y * step));
          total += w;
          uint32_t c = in[static_cast<size_t>(sy * n + sx)];
          if (c == kClear) continue;
          covered += w;
          for (int k = 0; k < 3; ++k) sum[k] += w * ((c >> (16 - 8 * k)) & 0xFF);
        }
      size_t i = static_cast<size_t>(y * size + x);
      r.opaque[i] = covered * 2 >= total;
      if (covered > 0) {
        uint32_t c = 0;
        for (int k = 0; k < 3; ++k) c |= static_cast<uint32_t>(std::lround(sum[k] / covered)) << (16 - 8 * k);
        r.pixels[i] = c;
      }
    }
  return r;
}

}  // namespace

const IconRendering& RenderingOf(const IconImage& image, int size) {
  for (const IconRendering& r : image.larger)
    if (r.size == size) return r;
  std::vector<uint32_t> grid(32 * 32);
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = image.opaque[i] ? image.pixels[i] & 0xFFFFFF : kClear;
  int n = 32;
  while (n < size) grid = Doubled(grid, n), n *= 2;
  return image.larger.emplace_back(Reduced(grid, n, size));
}

}  // namespace w16::user
