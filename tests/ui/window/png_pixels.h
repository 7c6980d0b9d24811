// Reading a PNG back into 0x00RRGGBB pixels and their alpha, so that tests can look at what a
// screenshot or an icon file shows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PngPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> alpha;  // 255 where a pixel is opaque, 0 where it is transparent
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool ReadPng(const std::string& path, PngPixels* out);
