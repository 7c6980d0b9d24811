// Icon files made in memory for the compiler's tests: images of 1, 4 or 8 bits a pixel with
// their palettes and AND masks, as an icon file lays them out.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TestIconImage {
  int size = 32;
  int bits = 4;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  // The palette index at (x, y), y from the top, or -1 for a pixel the mask leaves transparent.
  std::function<int(int x, int y)> pixel;
};

std::string IconFileBytes(const std::vector<TestIconImage>& images);
