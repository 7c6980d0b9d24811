// Whether a picture shows an icon of the layer pixel for pixel: each icon pixel a square of
// scale x scale pixels of its colour, from (left, top), transparent where the icon is and around it.
#pragma once
#include <string>

#include <w16/resources.h>

#include "../../ui/window/png_pixels.h"

namespace e2e {

inline bool ShowsIcon(const PngPixels& picture, const W16IconImage& icon, int scale, int left, int top,
                      std::string* why) {
  static const uint32_t palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      int ix = (x - left) / scale, iy = (y - top) / scale;
      bool inside = x >= left && y >= top && ix < 32 && iy < 32;
      char c = inside ? icon.rows[iy][ix] : '.';
      int index = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      size_t at = static_cast<size_t>(y) * picture.width + x;
      bool same = index < 0 ? picture.alpha[at] == 0
                            : picture.alpha[at] == 255 && picture.pixels[at] == palette[index];
      if (!same) {
        *why = std::string("pixel ").append(std::to_string(x)).append(",").append(std::to_string(y));
        return false;
      }
    }
  return true;
}

// Whether a picture of size x size shows the icon reduced by a box filter: the reference is the
// icon enlarged to a common multiple of both sizes, pixel for pixel, and averaged in whole
// blocks, colours weighted by opacity. Opacity must match exactly; colours within 2, for the
// premultiplied storage of a partly transparent pixel rounds them.
inline bool ShowsReducedIcon(const PngPixels& picture, const W16IconImage& icon, int size, std::string* why) {
  static const uint32_t palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  if (picture.width != size || picture.height != size) {
    *why = "size " + std::to_string(picture.width) + "x" + std::to_string(picture.height);
    return false;
  }
  int common = 32;
  while (common % size != 0) common += 32;
  int up = common / 32, block = common / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      long opaque = 0, sum[3] = {0, 0, 0};
      for (int by = y * block; by < (y + 1) * block; ++by)
        for (int bx = x * block; bx < (x + 1) * block; ++bx) {
          char c = icon.rows[by / up][bx / up];
          int index = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
          if (index < 0) continue;
          ++opaque;
          for (int k = 0; k < 3; ++k) sum[k] += (palette[index] >> (16 - 8 * k)) & 0xFF;
        }
      long count = static_cast<long>(block) * block;
      int alpha = static_cast<int>((2 * opaque * 255 + count) / (2 * count));
      size_t at = static_cast<size_t>(y) * size + x;
      bool same = picture.alpha[at] == alpha;
      for (int k = 0; k < 3 && same && alpha > 0; ++k) {
        long expected = (2 * sum[k] + opaque) / (2 * opaque);
        long seen = (picture.pixels[at] >> (16 - 8 * k)) & 0xFF;
        same = seen - expected <= 2 && expected - seen <= 2;
      }
      if (!same) {
        *why = "pixel " + std::to_string(x) + "," + std::to_string(y);
        return false;
      }
    }
  return true;
}

}  // namespace e2e
