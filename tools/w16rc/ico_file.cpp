// Reading an icon (or cursor) file's 32 x 32 images.
#include "ico_file.h"

#include <cstdint>
#include <limits>

namespace rc {
namespace {

constexpr uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Low byte first. There is no bounds check here, so callers must compare with the size of b
// beforehand.
uint32_t U16(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// Nearest by the sum of squared channel differences; on a tie the lower index stays. Two-colour
// images choose between black and white only, whatever their palette holds.
char Nearest(uint32_t rgb, bool twoColours) {
  int best = 0;
  long bestDistance = std::numeric_limits<long>::max();
  for (int i = 0; i < 16; ++i) {
    if (twoColours && i != 0 && i != 15) continue;
    long dr = static_cast<long>((rgb >> 16) & 0xFF) - static_cast<long>((kVga[i] >> 16) & 0xFF);
    long dg = static_cast<long>((rgb >> 8) & 0xFF) - static_cast<long>((kVga[i] >> 8) & 0xFF);
    long db = static_cast<long>(rgb & 0xFF) - static_cast<long>(kVga[i] & 0xFF);
    long d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return "0123456789ABCDEF"[best];
}

// One image at its offset: a BITMAPINFOHEADER, the palette, the colour rows and the mask rows,
// both bottom up and each padded to four bytes.
bool ReadImage(const std::string& b, size_t offset, size_t size, IconImage& out, std::string* error) {
  // The offset is tested first so that the subtraction cannot wrap. The 40 bytes cover the header
  // fields read below.
  if (offset > b.size() || size > b.size() - offset || size < 40) return *error = "an image lies outside the file", false;
  uint32_t header = U32(b, offset);
  int32_t width = static_cast<int32_t>(U32(b, offset + 4));
  int32_t height = static_cast<int32_t>(U32(b, offset + 8));
  uint32_t bits = U16(b, offset + 14);
  uint32_t compression = U32(b, offset + 16);
  uint32_t used = U32(b, offset + 32);
  // The height counts the colour rows and the mask rows together, hence 64 for 32 pixels.
  if (header < 40 || width != 32 || height != 64) return *error = "an image's bitmap is not 32 x 32", false;
  if (bits != 1 && bits != 4 && bits != 8) return *error = "an image has " + std::to_string(bits) + " bits a pixel (1, 4 or 8 are read)", false;
  if (compression != 0) return *error = "a compressed image", false;
  // Zero colours used means a full palette: 16 entries at 4 bits.
  uint32_t colours = used ? used : 1u << bits;
  if (colours > (1u << bits)) return *error = "a palette larger than its pixels can name", false;
  size_t palette = offset + header;
  // Rounded up to whole 32-bit units: 4, 16 or 32 bytes for 1, 4 or 8 bits. A 4-bit image with a
  // 40-byte header and full palette thus needs 40 + 64 + 512 + 128 = 744 bytes.
  size_t xorRow = (32 * bits + 31) / 32 * 4, andRow = 4;
  size_t pixels = palette + colours * 4;
  size_t mask = pixels + xorRow * 32;
  if (header > size || mask + andRow * 32 > offset + size) return *error = "an image is cut short", false;
  out.colours = bits == 1 ? 2 : 16;
  out.rows.assign(32, std::string(32, '.'));
  for (int y = 0; y < 32; ++y) {
    // The file's first row is the bottom one, so y = 0 is read from stored row 31.
    size_t row = pixels + xorRow * static_cast<size_t>(31 - y);
    size_t maskRow = mask + andRow * static_cast<size_t>(31 - y);
    for (int x = 0; x < 32; ++x) {
      if (static_cast<uint8_t>(b[maskRow + x / 8]) & (0x80 >> (x % 8))) continue;  // screen shows
      size_t bit = static_cast<size_t>(x) * bits;
      uint8_t byte = static_cast<uint8_t>(b[row + bit / 8]);
      // The leftmost pixel has the highest bits. At 4 bits, x = 1 starts at bit 4, the shift is 0
      // and the low half of the byte is taken.
      uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      // Possible when the palette is shorter than the bits allow; the lookup would then read pixel
      // bytes as a colour.
      if (index >= colours) return *error = "a pixel names a colour the palette lacks", false;
      size_t q = palette + index * 4;  // blue, green, red, reserved
      uint32_t rgb = static_cast<uint32_t>(static_cast<uint8_t>(b[q + 2])) << 16 |
                     static_cast<uint32_t>(static_cast<uint8_t>(b[q + 1])) << 8 |
                     static_cast<uint8_t>(b[q]);
      out.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = Nearest(rgb, bits == 1);
    }
  }
  return true;
}

}  // namespace

std::vector<IconImage> ReadIconFile(const std::string& b, std::string* error) {
  std::vector<IconImage> images;
  // The length is tested first, as the reads after it need these six bytes. Type 1 is an icon, 2 a
  // cursor.
  if (b.size() < 6 || U16(b, 0) != 0 || (U16(b, 2) != 1 && U16(b, 2) != 2)) {
    *error = "not an icon or cursor file";
    return images;
  }
  uint32_t count = U16(b, 4);
  if (6 + static_cast<size_t>(count) * 16 > b.size()) {
    *error = "its directory is cut short";
    return images;
  }
  for (uint32_t i = 0; i < count; ++i) {
    size_t e = 6 + i * 16;
    // Images of other sizes are passed over unread, so a fault in one does not matter.
    if (static_cast<uint8_t>(b[e]) != 32 || static_cast<uint8_t>(b[e + 1]) != 32) continue;
    IconImage image;
    // One bad 32 x 32 image fails the whole file, even after good ones.
    if (!ReadImage(b, U32(b, e + 12), U32(b, e + 8), image, error)) return {};
    images.push_back(std::move(image));
  }
  if (images.empty()) *error = "no 32 x 32 image";
  return images;
}

}  // namespace rc
