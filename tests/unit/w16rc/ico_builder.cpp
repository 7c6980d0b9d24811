/*
 * Builds the bytes of an .ico file in memory: a six-byte header, a 16-byte directory entry for
 * each image, then the images in the same order. Each image is packed before its entry is written,
 * because the entry gives its size and offset.
 */
#include "ico_builder.h"

namespace {

void Put16(std::string& b, uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

std::string Image(const TestIconImage& im) {
  std::string b;
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(im.size));
  // The height counts colour and mask rows together: 64 for a 32-pixel icon.
  Put32(b, static_cast<uint32_t>(im.size * 2));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(im.bits));
  for (int i = 0; i < 6; ++i) Put32(b, i == 4 ? static_cast<uint32_t>(im.palette.size()) : 0);
  for (uint32_t c : im.palette) Put32(b, c);  // blue, green, red, 0 in memory order
  // Rows are padded to four bytes: 20 pixels at 4 bits are 80 bits and take 12 bytes.
  size_t xorRow = static_cast<size_t>((im.size * im.bits + 31) / 32 * 4);
  size_t andRow = static_cast<size_t>((im.size + 31) / 32 * 4);
  std::string colours, mask;
  for (int y = im.size - 1; y >= 0; --y) {
    std::string row(xorRow, '\0'), m(andRow, '\0');
    for (int x = 0; x < im.size; ++x) {
      int p = im.pixel(x, y);
      if (p < 0) {
        // A negative pixel is transparent: its mask bit is set and its colour is 0.
        m[static_cast<size_t>(x / 8)] = static_cast<char>(m[static_cast<size_t>(x / 8)] | (0x80 >> (x % 8)));
        p = 0;
      }
      size_t bit = static_cast<size_t>(x * im.bits);
      // The leftmost pixel takes the high bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
      row[bit / 8] = static_cast<char>(row[bit / 8] | (p << (8 - im.bits - static_cast<int>(bit % 8))));
    }
    colours += row;
    mask += m;
  }
  return b + colours + mask;
}

}  // namespace

std::string IconFileBytes(const std::vector<TestIconImage>& images) {
  std::string head, data;
  Put16(head, 0);
  Put16(head, 1);
  Put16(head, static_cast<uint32_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const TestIconImage& im : images) {
    std::string bytes = Image(im);
    // A size of 256 becomes 0, which the format reads as 256.
    head += static_cast<char>(im.size);
    head += static_cast<char>(im.size);
    head += static_cast<char>(im.bits >= 8 ? 0 : 1 << im.bits);
    head += '\0';
    Put16(head, 1);
    Put16(head, static_cast<uint32_t>(im.bits));
    Put32(head, static_cast<uint32_t>(bytes.size()));
    Put32(head, offset);
    offset += static_cast<uint32_t>(bytes.size());
    data += bytes;
  }
  return head + data;
}
