// The screen as the user sets it for either backend: W16_SCREEN, W16_DPI and W16_MONO read by
// one set of rules with one warning each, and how a two-colour screen shows a pixel.
#pragma once
#include <cstdint>

namespace w16::host {

struct ScreenSettings {
  int width = 1024, height = 768;
  int dpi = 96;
  bool monochrome = false;
  bool dpiSet = false;  // W16_DPI gave it
};

// Reads the settings; a bad value is reported on stderr in one line and its default kept.
// W16_SCREEN only withSize: a desktop's screen has the size it has.
ScreenSettings ReadScreenSettings(bool withSize);

// The resolution Windows would run a display of this many dots per inch at: the nearest of its
// steps 96, 120, 144 and 192 (never below 96).
int WindowsDpiStep(int dpi);

// The nearer of black and white to a 0x00RRGGBB pixel, by its luminance.
uint32_t TwoColourPixel(uint32_t rgb);

}  // namespace w16::host
