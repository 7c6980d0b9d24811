// DrawText's layout, read from the drawing log: alignment in the rectangle, line breaks, tabs,
// access keys, clipping, and DT_CALCRECT's measure.
#include <gtest/gtest.h>

#include <string>

#include <w16/w16.h>

#include "canvas.h"
#include "gdi/surface.h"

namespace {

struct Metrics {
  int height;
  int aveWidth;
};

Metrics MetricsOf(HDC dc) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  return {tm.tmHeight, tm.tmAveCharWidth};
}

// GetTextExtent packs the width in the low word and the height in the high word.
int Width(HDC dc, const char* s) { return LOWORD(GetTextExtent(dc, s, lstrlen(s))); }

// The "x,y text" of each text call since the log was cleared.
std::string Texts() {
  std::string out;
  const std::string& log = w16::gdi::DrawLogText();
  // The fields are searched from the match onward, so x, y and the text come from the same entry.
  // stoi stops at the first character after the number, so each substr can run to the end of the
  // log.
  for (size_t at = 0; (at = log.find("\"op\":\"text\"", at)) != std::string::npos; ++at) {
    size_t x = log.find("\"x\":", at), y = log.find("\"y\":", at), t = log.find("\"text\":\"", at);
    out += std::to_string(std::stoi(log.substr(x + 4))) + "," + std::to_string(std::stoi(log.substr(y + 4))) + " " +
           log.substr(t + 8, log.find('"', t + 8) - t - 8) + ";";
  }
  return out;
}

class DrawTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w16::gdi::StartDrawLog(nullptr);
    w16::gdi::ClearDrawLog();
  }
  // dc is initialised from canvas, so canvas has to be declared first.
  Canvas canvas{200, 100};
  HDC dc = canvas.dc();
};

TEST_F(DrawTextTest, PlacesLinesAsTheFormatSays) {
  Metrics m = MetricsOf(dc);
  RECT box = {10, 10, 190, 90};
  auto at = [](int x, int y, const std::string& text) {
    return std::to_string(x) + "," + std::to_string(y) + " " + text + ";";
  };
  struct Case {
    const char* text;
    UINT format;
    int lines;
    // Written as Texts() gives it, one entry for each text call. A tab splits the line into two
    // calls, the second starting eight average widths from the box's left edge: x = 66 when the
    // average is 7.
    std::string want;
  } cases[] = {
      {"Hi", DT_LEFT | DT_TOP, 1, at(10, 10, "Hi")},
      {"Hi", DT_SINGLELINE | DT_CENTER | DT_VCENTER, 1, at(10 + (180 - Width(dc, "Hi")) / 2, 10 + (80 - m.height) / 2, "Hi")},
      {"Hi", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 1, at(190 - Width(dc, "Hi"), 90 - m.height, "Hi")},
      {"Hi", DT_VCENTER, 1, at(10, 10, "Hi")},  // only a single line is centred vertically
      {"a\r\nbb", DT_CENTER, 2, at(10 + (180 - Width(dc, "a")) / 2, 10, "a") + at(10 + (180 - Width(dc, "bb")) / 2, 10 + m.height, "bb")},
      {"&File", DT_LEFT, 1, at(10, 10, "File")},
      {"&File", DT_LEFT | DT_NOPREFIX, 1, at(10, 10, "&File")},
      {"a&&b", DT_LEFT, 1, at(10, 10, "a&b")},
      {"a\tb", DT_EXPANDTABS, 1, at(10, 10, "a") + at(10 + 8 * m.aveWidth, 10, "b")},
  };
  for (const Case& c : cases) {
    w16::gdi::ClearDrawLog();
    RECT r = box;
    // The result is the height of the text alone, also when DT_VCENTER or DT_BOTTOM starts the
    // line lower in the box.
    EXPECT_EQ(DrawText(dc, c.text, -1, &r, c.format), m.height * c.lines) << c.text;
    EXPECT_EQ(Texts(), c.want) << c.text << " format " << c.format;
  }
}

TEST_F(DrawTextTest, WordBreakWrapsToTheRectangleAndCalcRectMeasures) {
  Metrics m = MetricsOf(dc);
  int word = Width(dc, "word");
  // One and a half words wide, so no two words share a line. The measure then narrows the right
  // edge to the widest line, without the blank at the break.
  RECT r = {0, 0, word + word / 2, 0};
  EXPECT_EQ(DrawText(dc, "word word word", -1, &r, DT_WORDBREAK | DT_CALCRECT), 3 * m.height);
  EXPECT_EQ(r.bottom, 3 * m.height);
  EXPECT_EQ(r.right, word);
  EXPECT_EQ(Texts(), "") << "DT_CALCRECT draws nothing";

  // Without DT_WORDBREAK only the newline breaks, so even a rectangle of no width grows to the
  // longer line.
  RECT lines = {0, 0, 0, 0};
  DrawText(dc, "a\nlonger", -1, &lines, DT_CALCRECT);
  EXPECT_EQ(lines.right, Width(dc, "longer"));
  EXPECT_EQ(lines.bottom, 2 * m.height);
}

TEST_F(DrawTextTest, ClipsToTheRectangleUnlessNoClip) {
  RECT r = {0, 0, 5, 5};
  DrawText(dc, "Wide text", -1, &r, DT_SINGLELINE);
  EXPECT_NE(w16::gdi::DrawLogText().find("\"clip\":[0,0,5,5]"), std::string::npos);
  w16::gdi::ClearDrawLog();
  DrawText(dc, "Wide text", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_EQ(w16::gdi::DrawLogText().find("\"clip\""), std::string::npos);
  // Shows that the text was drawn, so the clip is not absent merely because the log is empty.
  EXPECT_NE(w16::gdi::DrawLogText().find("Wide text"), std::string::npos);
}

TEST(MenuHandles, FitAWordAndADestroyedOneIsRefused) {
  HMENU menu = CreatePopupMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_LE(reinterpret_cast<uintptr_t>(menu), 0xFFFFu);
  // A program may keep the handle in a 16-bit word. The item is added through the handle widened
  // back from it and counted through the original, so both must name the same menu.
  WORD kept = static_cast<WORD>(reinterpret_cast<uintptr_t>(menu));
  HMENU back = reinterpret_cast<HMENU>(static_cast<uintptr_t>(kept));
  EXPECT_TRUE(AppendMenu(back, MF_STRING, 7, "&Open"));
  EXPECT_EQ(GetMenuItemCount(menu), 1);
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(DestroyMenu(menu));
  // A menu made right after the destruction must not take over the old value, or the stale handle
  // would count the new menu's items (0) instead of failing with -1.
  HMENU next = CreateMenu();
  EXPECT_NE(next, menu);
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  DestroyMenu(next);
}

}  // namespace
