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

}  // namespace e2e
