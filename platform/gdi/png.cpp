// PNG output of surfaces and of pixel arrays (the headless screen, test screenshots, icons for
// the host desktop).
#include <cairo.h>

#include "image_device.h"

namespace w16::gdi {

bool WritePng(const Surface* s, const char* path) {
  if (!s || !path) return false;
  auto* device = const_cast<Surface*>(s);
  device->BeforeCairo();
  cairo_surface_t* image = device->Image();
  return cairo_surface_write_to_png(image, path) == CAIRO_STATUS_SUCCESS;
}

namespace {

bool WriteFormat(const uint32_t* pixels, cairo_format_t format, int width, int height, int stride,
                 const char* path) {
  if (!pixels || !path || width <= 0 || height <= 0 || stride < width * 4 || stride % 4 != 0)
    return false;
  // cairo only reads the pixels when writing them out.
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels)), format, width, height, stride);
  bool ok = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS &&
            cairo_surface_write_to_png(image, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  return ok;
}

}  // namespace

bool WritePngPixels(const uint32_t* pixels, int width, int height, int stride, const char* path) {
  return WriteFormat(pixels, CAIRO_FORMAT_RGB24, width, height, stride, path);
}

bool WritePngAlphaPixels(const uint32_t* pixels, int width, int height, const char* path) {
  return WriteFormat(pixels, CAIRO_FORMAT_ARGB32, width, height, width * 4, path);
}

}  // namespace w16::gdi
