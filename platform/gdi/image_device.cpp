// Image devices and the window surfaces of surface.h: creation, resizing, pixel access and
// the DCs USER makes on them.
#include "image_device.h"

#include <algorithm>
#include <utility>

#include "dc.h"
#include "draw_log.h"

namespace w16::gdi {

namespace {

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

// A width or height below 1 becomes 1, so the image always has at least one pixel. It starts
// white, with its whole area listed as changed.
ImageDevice::ImageDevice(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  image_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  cairo_t* cr = cairo_create(image_);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  // cairo must finish pending drawing before the pixels are reached through data_.
  cairo_surface_flush(image_);
  data_ = cairo_image_surface_get_data(image_);
  stride_ = cairo_image_surface_get_stride(image_);
  changed_.assign(1, RECT{0, 0, width_, height_});
}

ImageDevice::~ImageDevice() {
  if (cr_) cairo_destroy(cr_);
  cairo_surface_destroy(image_);
}

// Made on first use and then kept. Resize drops it, so a caller must not hold the pointer across a
// resize.
cairo_t* ImageDevice::Context() {
  if (!cr_) cr_ = cairo_create(image_);
  return cr_;
}

std::string ImageDevice::LogFields(HWND hwnd) const {
  return "\"dev\":" + JsonString(DeviceName(hwnd));
}

// Clips the box to the image and drops it if nothing is left, so changed_ holds only non-empty
// boxes inside the image.
void ImageDevice::Changed(const RECT& box) {
  RECT r = {std::max<int>(box.left, 0), std::max<int>(box.top, 0), std::min<int>(box.right, width_),
            std::min<int>(box.bottom, height_)};
  if (r.right <= r.left || r.bottom <= r.top) return;
  // Every call that draws comes here, so the boxes (none of them empty) are compared inline.
  for (RECT& known : changed_) {
    // Inside one already, or overlapping it: one box serves both.
    if (r.left >= known.left && r.top >= known.top && r.right <= known.right &&
        r.bottom <= known.bottom)
      return;
    // The comparisons are strict, so boxes that merely share an edge stay separate.
    if (r.left < known.right && known.left < r.right && r.top < known.bottom &&
        known.top < r.bottom) {
      // {0,0,10,10} and {5,5,20,20} become {0,0,20,20}. The grown box is not compared with the
      // rest, so boxes in the list may overlap.
      known = Union(known, r);
      return;
    }
  }
  if (static_cast<int>(changed_.size()) < kChangedBoxes) {
    changed_.push_back(r);
    return;
  }
  // With 16 boxes held, a seventeenth that meets none of them collapses the list to one box around
  // them all.
  RECT bounds = r;
  for (const RECT& known : changed_) bounds = Union(bounds, known);
  changed_.assign(1, bounds);
}

std::vector<RECT> ImageDevice::TakeChanged() { return std::exchange(changed_, {}); }

void ImageDevice::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  // The old boxes go, as they may reach outside a smaller image; one box covers the new size.
  changed_.assign(1, RECT{0, 0, width, height});
  BeforeCairo();
  cairo_surface_t* grown = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(grown);
  // White first, so that the area a larger image gains is not left black.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, image_, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // The old context draws on the old image. With cr_ null, Context() makes one for the new image.
  if (cr_) cairo_destroy(std::exchange(cr_, nullptr));
  contextState.set = false;
  cairo_surface_destroy(image_);
  image_ = grown;
  cairo_surface_flush(image_);
  data_ = cairo_image_surface_get_data(image_);
  stride_ = cairo_image_surface_get_stride(image_);
  width_ = width;
  height_ = height;
}

Surface* CreateSurface(int width, int height) { return new Surface(width, height); }

void ResizeSurface(Surface* s, int width, int height) {
  if (s) s->Resize(width, height);
}

void DestroySurface(Surface* s) { delete s; }

std::vector<RECT> TakeChangedRects(Surface* s) { return s ? s->TakeChanged() : std::vector<RECT>{}; }

void NoteChanged(Surface* s, const RECT& box) {
  if (s) s->Changed(box);
}

// The pointer lasts only until the surface is resized or destroyed. The stride is in bytes, so
// divide it by 4 to step rows through the uint32_t pointer.
const uint32_t* SurfacePixels(const Surface* s, int* width, int* height, int* stride) {
  if (!s) return nullptr;
  auto* device = const_cast<Surface*>(s);
  device->BeforeDirectAccess();
  cairo_surface_t* image = device->Image();
  if (width) *width = s->Width();
  if (height) *height = s->Height();
  if (stride) *stride = cairo_image_surface_get_stride(image);  // bytes
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image));
}

HDC CreateSurfaceDC(Surface* s, POINT origin, RECT clip, HWND hwnd) {
  if (!s) return nullptr;
  return CreateDeviceDC(s, false, origin, clip, hwnd);
}

void SetSurfaceDCClip(HDC h, RECT clip) {
  if (Dc* dc = LookupDc(h)) dc->clip = clip;
}

void ReleaseSurfaceDC(HDC dc) { DeleteDC(dc); }

}  // namespace w16::gdi
