// The screen settings of the layer's environment, shared by the headless and SDL backends so
// that a value means the same on both.
#include "host/screen_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace w16::host {

namespace {

// An empty variable counts as unset, so it keeps the default without a warning.
const char* Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? value : nullptr;
}

bool ParseSize(const char* text, int* width, int* height) {
  int w = 0, h = 0;
  // Catches trailing text: "800x600" converts two fields and passes, "800x600x" converts three and
  // is refused. The outputs are written only on success, so a refused value leaves the defaults.
  char tail = 0;
  if (std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2) return false;
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  *width = w;
  *height = h;
  return true;
}

bool ParseDpi(const char* text, int* dpi) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // The number must fill the whole text: "96dpi" stops at the d and fails.
  if (end == text || *end != 0 || value < 24 || value > 1200) return false;
  *dpi = static_cast<int>(value);
  return true;
}

}  // namespace

ScreenSettings ReadScreenSettings(bool withSize) {
  ScreenSettings s;
  const char* size = withSize ? Setting("W16_SCREEN") : nullptr;
  if (size != nullptr && !ParseSize(size, &s.width, &s.height)) {
    std::fprintf(stderr, "w16: W16_SCREEN must be WIDTHxHEIGHT (64 to 16384), like 1024x768; using 1024x768\n");
  }
  if (const char* dpi = Setting("W16_DPI"); dpi != nullptr) {
    s.dpiSet = ParseDpi(dpi, &s.dpi);
    if (!s.dpiSet) std::fprintf(stderr, "w16: W16_DPI must be a whole number from 24 to 1200; using 96\n");
  }
  const char* mono = Setting("W16_MONO");
  // Any other non-empty value turns it on, even "OFF", since the comparison is case-sensitive.
  s.monochrome = mono != nullptr && std::strcmp(mono, "0") != 0 && std::strcmp(mono, "off") != 0;
  return s;
}

int WindowsDpiStep(int dpi) {
  constexpr int kSteps[] = {96, 120, 144, 192};
  int best = kSteps[0];
  for (int step : kSteps) {
    // Strictly nearer, so a tie keeps the lower step: 108 is 12 from both 96 and 120 and gives 96.
    if (std::abs(dpi - step) < std::abs(dpi - best)) best = step;
  }
  return best;
}

uint32_t TwoColourPixel(uint32_t rgb) {
  int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  // The weights add up to 100, so the threshold is grey level 128 without dividing: pure green
  // (15045) turns white, pure red (7650) black.
  return r * 30 + g * 59 + b * 11 >= 128 * 100 ? 0xFFFFFF : 0x000000;
}

}  // namespace w16::host
