// COLORS: the label is painted with the colours its parent answers to WM_CTLCOLOR, and the
// owner-drawn button is drawn by the parent on WM_DRAWITEM, pressed and released.
#include <gtest/gtest.h>

#include <string>

#include "testing/driver.h"
#include "text_calls.h"

namespace {

const W16Program kColors = {"COLORS", nullptr, 0, nullptr};
const char kCaption[] = "Color Scroll";

bool Has(const std::string& log, const std::string& part) { return log.find(part) != std::string::npos; }

// The fill of the whole label (260 x 20, in its own DC's coordinates) with this colour.
std::string LabelFill(const char* colour) {
  return std::string("\"op\":\"fill\",\"x\":0,\"y\":0,\"x2\":260,\"y2\":20,\"brush\":\"") + colour + "\"";
}

TEST(ColorsSample, TheParentColoursTheLabelAndDrawsTheOwnerDrawnButton) {
  w16test::Driver driver;
  ASSERT_TRUE(driver.Start(WinMain, &kColors));
  HWND hwnd = driver.FindByCaption(kCaption);
  ASSERT_NE(hwnd, nullptr);
  std::string log = driver.DrawLog();
  EXPECT_TRUE(Has(log, "\"text\":\"Red\"") && Has(log, "\"fg\":\"#ffff00\"")) << "the label's text colour";
  EXPECT_TRUE(Has(log, LabelFill("#800000"))) << "the label's background brush";
  EXPECT_TRUE(LastText(TextCalls(log), kCaption, "Reset")) << "drawn by the parent";

  // A page to the right on the scroll bar: a redder label.
  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Click(hwnd, 250, 18));
  EXPECT_TRUE(Has(driver.DrawLog(), LabelFill("#900000"))) << driver.DrawLog();

  // Held down, the button is drawn selected; released, it resets the red.
  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Press(hwnd, 50, 82));
  EXPECT_TRUE(LastText(TextCalls(driver.DrawLog()), kCaption, "Down"));
  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Release(hwnd, 50, 82));
  log = driver.DrawLog();
  EXPECT_TRUE(LastText(TextCalls(log), kCaption, "Reset"));
  EXPECT_TRUE(Has(log, LabelFill("#000000"))) << "the label without red";
}

TEST(ColorsSample, TheScrollBarWithTheFocusAnswersTheKeys) {
  w16test::Driver driver;
  ASSERT_TRUE(driver.Start(WinMain, &kColors));
  struct Case {
    const char* keys;
    const char* fill;
  } cases[] = {{"RIGHT", "#810000"}, {"PGDN", "#910000"}, {"LEFT", "#900000"}, {"END", "#ff0000"}, {"HOME", "#000000"}};
  for (const Case& c : cases) {
    driver.ClearDrawLog();
    ASSERT_TRUE(driver.Keys(c.keys));
    EXPECT_TRUE(Has(driver.DrawLog(), LabelFill(c.fill))) << c.keys;
  }
}

}  // namespace
