// Icons as pictures for the host desktop: PNG files of an icon's pixels, each pixel a square of
// whole pixels, so that a 32 x 32 icon stays the same picture at 64 or 256 pixels, not a blur.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/surface.h"
#include "user/icon/icon_image.h"

namespace w16::user {
namespace {

bool WriteScaled(const IconImage& image, const char* hostPath, int scale, int size) {
  if (hostPath == nullptr || scale < 1 || size < 32 * scale || size > 4096) return false;
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0);  // transparent around it
  int margin = (size - 32 * scale) / 2;
  for (int y = 0; y < 32 * scale; ++y)
    for (int x = 0; x < 32 * scale; ++x) {
      int at = (y / scale) * 32 + x / scale;
      if (image.opaque[at]) pixels[(margin + y) * size + margin + x] = 0xFF000000u | image.pixels[at];
    }
  return gdi::WritePngAlphaPixels(pixels.data(), size, size, hostPath);
}

// Rounded a / b for b > 0.
uint64_t Rounded(uint64_t a, uint64_t b) { return (2 * a + b) / (2 * b); }

bool WriteReduced(const IconImage& image, const char* hostPath, int size) {
  if (hostPath == nullptr || size < 1 || size >= 32) return false;
  // Along each axis output pixel o covers [o * 32, (o + 1) * 32) and input pixel i covers
  // [i * size, (i + 1) * size), in units of 1 / (32 * size) of the picture: whole overlaps.
  auto overlap = [size](int o, int i) {
    int low = std::max(o * 32, i * size), high = std::min((o + 1) * 32, (i + 1) * size);
    return high > low ? high - low : 0;
  };
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0);
  for (int oy = 0; oy < size; ++oy)
    for (int ox = 0; ox < size; ++ox) {
      uint64_t opacity = 0, channel[3] = {0, 0, 0};
      for (int iy = oy * 32 / size; iy < 32 && iy * size < (oy + 1) * 32; ++iy)
        for (int ix = ox * 32 / size; ix < 32 && ix * size < (ox + 1) * 32; ++ix) {
          int at = iy * 32 + ix;
          uint64_t weight = static_cast<uint64_t>(overlap(ox, ix)) * overlap(oy, iy);
          if (!image.opaque[at] || weight == 0) continue;
          opacity += weight * 255;
          for (int c = 0; c < 3; ++c) channel[c] += weight * 255 * ((image.pixels[at] >> (16 - 8 * c)) & 0xFF);
        }
      uint64_t alpha = Rounded(opacity, 32 * 32);
      if (alpha == 0) continue;
      // Cairo's ARGB32 is premultiplied: each channel times the opacity.
      uint32_t value = static_cast<uint32_t>(alpha) << 24;
      for (int c = 0; c < 3; ++c)
        value |= static_cast<uint32_t>(Rounded(channel[c], 32 * 32 * 255)) << (16 - 8 * c);
      pixels[static_cast<size_t>(oy) * size + ox] = value;
    }
  return gdi::WritePngAlphaPixels(pixels.data(), size, size, hostPath);
}

}  // namespace
}  // namespace w16::user

using namespace w16::user;

BOOL W16WriteIconPng(HICON icon, const char* hostPath, int scale, int size) {
  const IconImage* image = IconImageOf(icon);
  return image != nullptr && WriteScaled(*image, hostPath, scale, size);
}

bool W16WriteIconImagePng(const W16IconImage& image, const char* hostPath, int scale, int size) {
  return WriteScaled(*ConvertImage(image), hostPath, scale, size);
}

bool W16WriteReducedIconImagePng(const W16IconImage& image, const char* hostPath, int size) {
  return WriteReduced(*ConvertImage(image), hostPath, size);
}
