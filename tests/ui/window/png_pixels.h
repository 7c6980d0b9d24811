// Reading a PNG back into 0x00RRGGBB pixels, so that tests can look at what a screenshot shows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PngPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool ReadPng(const std::string& path, PngPixels* out);
