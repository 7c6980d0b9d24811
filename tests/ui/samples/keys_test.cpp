// KEYS shows each key message with the scan code and extended flag of its lParam, and the
// character TranslateMessage made with the same lParam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/driver.h"
#include "text_calls.h"

namespace {

const W16Program kKeys = {"KEYS", nullptr, 0, nullptr};
const char kCaption[] = "Key Messages";

// The lines of the window's last paint, top to bottom.
std::vector<std::string> Lines(w16test::Driver& driver) {
  std::vector<std::string> lines;
  for (const TextCall& call : TextCalls(driver.DrawLog()))
    if (call.dev == kCaption && call.text.rfind("WM_", 0) == 0) lines.push_back(call.text);
  return lines;
}

TEST(KeysSample, KeyMessagesCarryTheScanCodeAndTheExtendedFlag) {
  w16test::Driver driver;
  ASSERT_TRUE(driver.Start(WinMain, &kKeys));
  struct Case {
    const char* keys;
    std::vector<std::string> lines;
  } cases[] = {
      {"A", {"WM_KEYDOWN 41 scan 1E ext 0 rep 1", "WM_CHAR 61 scan 1E ext 0 rep 1", "WM_KEYUP 41 scan 1E ext 0 rep 1"}},
      {"LEFT", {"WM_KEYDOWN 25 scan 4B ext 1 rep 1", "WM_KEYUP 25 scan 4B ext 1 rep 1"}},
      {"F5", {"WM_KEYDOWN 74 scan 3F ext 0 rep 1", "WM_KEYUP 74 scan 3F ext 0 rep 1"}},
      {"ENTER", {"WM_KEYDOWN 0D scan 1C ext 0 rep 1", "WM_CHAR 0D scan 1C ext 0 rep 1", "WM_KEYUP 0D scan 1C ext 0 rep 1"}},
  };
  for (const Case& c : cases) {
    driver.ClearDrawLog();
    ASSERT_TRUE(driver.Keys(c.keys));
    std::vector<std::string> lines = Lines(driver);
    ASSERT_GE(lines.size(), c.lines.size()) << c.keys;
    std::vector<std::string> last(lines.end() - static_cast<long>(c.lines.size()), lines.end());
    EXPECT_EQ(last, c.lines) << c.keys;
  }
}

}  // namespace
