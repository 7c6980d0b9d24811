// A small surface with a DC on it for the GDI tests, and its pixels as colours.
#pragma once
#include <w16/gdi.h>

#include <string>

#include "gdi/surface.h"

class Canvas {
 public:
  Canvas(int width, int height, POINT origin = {0, 0})
      : surface_(w16::gdi::CreateSurface(width, height)),
        dc_(w16::gdi::CreateSurfaceDC(surface_, origin, RECT{0, 0, width, height}, nullptr)) {}
  ~Canvas() {
    w16::gdi::ReleaseSurfaceDC(dc_);
    w16::gdi::DestroySurface(surface_);
  }
  HDC dc() const { return dc_; }
  w16::gdi::Surface* surface() const { return surface_; }

  // The colour at a surface point, as a COLORREF.
  COLORREF At(int x, int y) const {
    int w, h, stride;
    const uint32_t* p = w16::gdi::SurfacePixels(surface_, &w, &h, &stride);
    uint32_t v = p[y * (stride / 4) + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // One character per pixel of a row from x0 to x1 (exclusive): '#' for colour c, '.' otherwise.
  std::string Row(int y, int x0, int x1, COLORREF c) const {
    std::string s;
    for (int x = x0; x < x1; ++x) s += At(x, y) == c ? '#' : '.';
    return s;
  }
  std::string Column(int x, int y0, int y1, COLORREF c) const {
    std::string s;
    for (int y = y0; y < y1; ++y) s += At(x, y) == c ? '#' : '.';
    return s;
  }
  // The bounding box of every pixel that is not white, or an empty rect.
  RECT InkBox() const {
    int w, h, stride;
    w16::gdi::SurfacePixels(surface_, &w, &h, &stride);
    RECT box{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(x, y) != RGB(255, 255, 255)) {
          box.left = std::min<int>(box.left, x);
          box.top = std::min<int>(box.top, y);
          box.right = std::max<int>(box.right, x + 1);
          box.bottom = std::max<int>(box.bottom, y + 1);
        }
    return box.right == 0 ? RECT{0, 0, 0, 0} : box;
  }

 private:
  w16::gdi::Surface* surface_;
  HDC dc_;
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
