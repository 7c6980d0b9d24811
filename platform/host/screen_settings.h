// The screen as the user sets it for either backend: W16_SCREEN, W16_DPI and W16_MONO read by
// one set of rules with one warning each, and how a two-colour screen shows a pixel.
#pragma once
#include <cstdint>

namespace w16::host {

struct ScreenSettings {
  int width = 1024, height = 768;
  int dpi = 96;
  bool monochrome = false;
};

// Reads the settings; a bad value is reported on stderr in one line and its default kept.
// W16_SCREEN only withSize: a desktop's screen has the size it has.
ScreenSettings ReadScreenSettings(bool withSize);

// The nearer of black and white to a 0x00RRGGBB pixel, by its luminance.
uint32_t TwoColourPixel(uint32_t rgb);

}  // namespace w16::host
