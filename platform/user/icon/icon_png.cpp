// Icons as pictures for the host desktop: PNG files of an icon's pixels, each pixel a square of
// whole pixels, so that a 32 x 32 icon stays the same picture at 64 or 256 pixels, not a blur.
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
