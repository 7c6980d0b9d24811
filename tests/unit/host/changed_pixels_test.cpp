// Copying into a frame buffer by what differs: every pixel of the block ends up as given, nothing
// outside it is touched, and the boxes reported are the runs of changed rows, as wide as the
// frame buffer's lines (16 pixels, the row's ends parts of one) that held a change.
#include "host/changed_pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using w16::host::CopyChangedPixels;
using w16::host::HostRect;

constexpr int kStridePixels = 64;  // four lines a row
constexpr int kRows = 16;
constexpr uint32_t kOutside = 0xDEADBEEF;
const HostRect kBlock{3, 2, 50, 10};  // from the middle of a line to the middle of another

struct Point {
  int x, y;  // in the block
};

struct Case {
  const char* what;
  std::vector<Point> changes;  // pixels where the frame buffer holds something else
  bool whole;
  std::vector<HostRect> boxes;
};

class FrameBuffer {
 public:
  FrameBuffer() : memory_(static_cast<uint32_t*>(std::aligned_alloc(64, kStridePixels * kRows * 4)), std::free) {
    for (int i = 0; i < kStridePixels * kRows; ++i) memory_.get()[i] = kOutside;
  }
  uint32_t& At(int x, int y) { return memory_.get()[y * kStridePixels + x]; }

 private:
  std::unique_ptr<uint32_t, decltype(&std::free)> memory_;
};

uint32_t Picture(int x, int y) { return static_cast<uint32_t>(x * 0x010203 + y * 0x300000) & 0xFFFFFF; }

std::string Show(const std::vector<HostRect>& boxes) {
  std::string text;
  for (const HostRect& b : boxes)
    text += std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.width) + "x" +
            std::to_string(b.height) + "; ";
  return text;
}

TEST(CopyChangedPixels, WritesWhatDiffersAndReportsItsLines) {
  const Case cases[] = {
      {"nothing differs", {}, false, {}},
      {"whole: the block as one box", {}, true, {{3, 2, 50, 10}}},
      {"one pixel: its line", {{20, 4}}, false, {{16, 6, 16, 1}}},
      {"the row's first pixel: the part of a line the block starts in", {{0, 0}}, false, {{3, 2, 13, 1}}},
      {"the row's last pixel: the part of a line the block ends in", {{49, 9}}, false, {{48, 11, 5, 1}}},
      {"two rows in a run: one box as wide as both", {{20, 4}, {40, 5}}, false, {{16, 6, 32, 2}}},
      {"rows apart: a box each", {{20, 1}, {20, 5}}, false, {{16, 3, 16, 1}, {16, 7, 16, 1}}},
      {"a whole row", {{0, 3}, {13, 3}, {29, 3}, {45, 3}, {49, 3}}, false, {{3, 5, 50, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> from(static_cast<size_t>(kBlock.width) * kBlock.height);
    FrameBuffer to;
    for (int y = 0; y < kBlock.height; ++y) {
      for (int x = 0; x < kBlock.width; ++x) {
        from[y * kBlock.width + x] = Picture(x, y);
        to.At(kBlock.x + x, kBlock.y + y) = Picture(x, y);
      }
    }
    for (const Point& p : c.changes) to.At(kBlock.x + p.x, kBlock.y + p.y) = ~Picture(p.x, p.y);

    std::vector<HostRect> boxes;
    CopyChangedPixels(from.data(), kBlock.width * 4, &to.At(kBlock.x, kBlock.y), kStridePixels * 4, kBlock,
                      c.whole, &boxes);

    EXPECT_EQ(Show(boxes), Show(c.boxes));
    int wrong = 0;
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kStridePixels; ++x) {
        bool inside = x >= kBlock.x && x < kBlock.x + kBlock.width && y >= kBlock.y && y < kBlock.y + kBlock.height;
        wrong += to.At(x, y) != (inside ? Picture(x - kBlock.x, y - kBlock.y) : kOutside);
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels not as given, or touched outside the block";
  }
}

}  // namespace
