// The screen settings both backends read: each variable's good and bad values, the one warning
// line of a bad one, and the two-colour rule.
#include "host/screen_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using w16::host::ReadScreenSettings;
using w16::host::ScreenSettings;

constexpr char kScreenWarning[] =
    "w16: W16_SCREEN must be WIDTHxHEIGHT (64 to 16384), like 1024x768; using 1024x768\n";
constexpr char kDpiWarning[] = "w16: W16_DPI must be a whole number from 24 to 1200; using 96\n";

void Set(const char* name, const char* value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

TEST(ScreenSettings, EachVariableByItsRules) {
  struct Case {
    const char* screen;
    const char* dpi;
    const char* mono;
    bool withSize;
    ScreenSettings expected;
    std::string warnings;
  } cases[] = {
      {nullptr, nullptr, nullptr, true, {1024, 768, 96, false}, ""},
      {"", "", "", true, {1024, 768, 96, false}, ""},  // empty is unset
      {"640x480", "120", "1", true, {640, 480, 120, true}, ""},
      {"64x16384", "24", "yes", true, {64, 16384, 24, true}, ""},
      {"63x480", "1201", "0", true, {1024, 768, 96, false}, std::string(kScreenWarning) + kDpiWarning},
      {"640x480x", "96dpi", "off", true, {1024, 768, 96, false}, std::string(kScreenWarning) + kDpiWarning},
      {"huge", " ", nullptr, true, {1024, 768, 96, false}, std::string(kScreenWarning) + kDpiWarning},
      // A desktop keeps its own size, and a size it does not read draws no warning.
      {"huge", "200", "on", false, {1024, 768, 200, true}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen ? c.screen : "-") + " " + (c.dpi ? c.dpi : "-") + " " +
                 (c.mono ? c.mono : "-"));
    Set("W16_SCREEN", c.screen);
    Set("W16_DPI", c.dpi);
    Set("W16_MONO", c.mono);
    testing::internal::CaptureStderr();
    ScreenSettings s = ReadScreenSettings(c.withSize);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings);
    EXPECT_EQ(s.width, c.expected.width);
    EXPECT_EQ(s.height, c.expected.height);
    EXPECT_EQ(s.dpi, c.expected.dpi);
    EXPECT_EQ(s.monochrome, c.expected.monochrome);
  }
}

TEST(ScreenSettings, TwoColoursByLuminance) {
  using w16::host::TwoColourPixel;
  EXPECT_EQ(TwoColourPixel(0xFFFFFF), 0xFFFFFFu);
  EXPECT_EQ(TwoColourPixel(0xC0C0C0), 0xFFFFFFu);  // button face
  EXPECT_EQ(TwoColourPixel(0x808080), 0xFFFFFFu);  // exactly half is white
  EXPECT_EQ(TwoColourPixel(0x7F7F7F), 0x000000u);
  EXPECT_EQ(TwoColourPixel(0x000080), 0x000000u);  // the highlight's navy
  EXPECT_EQ(TwoColourPixel(0x00FF00), 0xFFFFFFu);  // green weighs most
  EXPECT_EQ(TwoColourPixel(0xFF000000u), 0x000000u) << "the top byte is not a colour";
}

}  // namespace

namespace {

// A desktop's resolution becomes the nearest of the resolutions Windows ran displays at.
TEST(ScreenSettings, DesktopResolutionsRoundToWindowsSteps) {
  struct Case {
    int desktop, step;
  } cases[] = {{72, 96}, {96, 96}, {100, 96}, {107, 96}, {109, 120}, {120, 120}, {131, 120},
               {133, 144}, {140, 144}, {168, 144}, {169, 192}, {192, 192}, {288, 192}};
  for (const Case& c : cases) EXPECT_EQ(w16::host::WindowsDpiStep(c.desktop), c.step) << c.desktop;
}

// W16_DPI is the user's word: the desktop's resolution is read only without it.
TEST(ScreenSettings, DpiSetOnlyByAGoodW16Dpi) {
  for (auto [value, set] : {std::pair<const char*, bool>{"144", true}, {"", false}, {"x", false}}) {
    setenv("W16_DPI", value, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadScreenSettings(false).dpiSet, set) << value;
    testing::internal::GetCapturedStderr();
  }
  unsetenv("W16_DPI");
}

}  // namespace
