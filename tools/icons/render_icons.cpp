// Renders the calendar's own icon, from its resource script, into the PNG files of the host
// desktop's icon theme: OUTDIR/hicolor/NxN/apps/NAME.png at the usual sizes. From 32 up each
// icon pixel becomes a square of whole pixels (48 x 48 holds the icon at its own size), so every
// size shows the picture the program shows, pixel for pixel; 16 and 24, which menus and panels
// ask for, are a box filter of the 32-pixel picture.
#include <cstdio>
#include <filesystem>
#include <string>

#include <w16/resources.h>

#include "veltamo.h"

namespace {

struct Size {
  int pixels, scale;
};
// Scale 0: smaller than the icon, a box filter of its 32-pixel picture.
constexpr Size kSizes[] = {{16, 0}, {24, 0}, {32, 1}, {48, 1}, {64, 2}, {128, 4}, {256, 8}};

const W16IconImage* ColourImage() {
  const W16IconTemplate* icon = *kVeltamoResources.icons.begin();
  for (const W16IconImage& image : icon->images)
    if (image.colours == 16) return &image;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: render_icons OUTDIR NAME\n");
    return 2;
  }
  const W16IconImage* image = ColourImage();
  if (image == nullptr) {
    std::fprintf(stderr, "render_icons: the calendar has no 16-colour icon\n");
    return 1;
  }
  for (const Size& size : kSizes) {
    std::string edge = std::to_string(size.pixels);
    std::filesystem::path dir = std::filesystem::path(argv[1]) / "hicolor" / (edge + "x" + edge) / "apps";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::string file = (dir / (std::string(argv[2]) + ".png")).string();
    bool written = size.scale == 0 ? W16WriteReducedIconImagePng(*image, file.c_str(), size.pixels)
                                   : W16WriteIconImagePng(*image, file.c_str(), size.scale, size.pixels);
    if (!written) {
      std::fprintf(stderr, "render_icons: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
