// PNG reading for the tests through libpng's simplified API.
#include "png_pixels.h"

#include <png.h>

// Decodes the whole file before touching *out, so a false return leaves the caller's pixels as
// they were.
bool ReadPng(const std::string& path, PngPixels* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set between the two reads, this makes libpng convert whatever the file holds to four bytes a
  // pixel.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return false;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  size_t count = static_cast<size_t>(out->width) * out->height;
  out->pixels.resize(count);
  out->alpha.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = &rgba[4 * i];
    // Bytes FF 80 00 become 0x00FF8000; alpha is kept apart.
    out->pixels[i] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    out->alpha[i] = p[3];
  }
  return true;
}
