// A device drawing on pixels in memory (a cairo RGB24 image): the surfaces of top-level windows,
// the display DC and memory DCs.
#pragma once
#include <vector>

#include "device.h"
#include "gdi/surface.h"

namespace w16::gdi {

class ImageDevice : public Device {
 public:
  ImageDevice(int width, int height);
  ~ImageDevice() override;
  cairo_t* Context() override;
  cairo_surface_t* Image() override { return image_; }
  unsigned char* Pixels(int* stride) override {
    *stride = stride_;
    return data_;
  }
  RECT Bounds() const override { return {0, 0, width_, height_}; }
  int Caps(int index) const override { return ScreenCaps(index); }
  std::string LogFields(HWND hwnd) const override;

  void Resize(int width, int height);  // keeps what fits, top-left
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Changed(const RECT& box) override;
  // The boxes changed since the last call, at most kChangedBoxes (more are merged into their
  // bounds), and forgets them.
  static constexpr int kChangedBoxes = 16;
  std::vector<RECT> TakeChanged();

 private:
  std::vector<RECT> changed_;
  cairo_surface_t* image_ = nullptr;
  cairo_t* cr_ = nullptr;
  unsigned char* data_ = nullptr;
  int stride_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace w16::gdi

// The surfaces of surface.h are image devices.
struct w16::gdi::Surface : w16::gdi::ImageDevice {
  using ImageDevice::ImageDevice;
};
