// The calendar's help, read from the keyboard: Help, Using Veltamo opens the viewer at the index,
// Tab and Shift+Tab select its links in turn, Enter follows the selected one, and the arrows,
// Page Up, Page Down, Home and End scroll the topic.
#include <filesystem>
#include <limits>

#include "calendar_fixture.h"

class HelpTest : public CalendarTest {
 protected:
  // Opens the help from the menu, with the calendar's help file beside the data file.
  void OpenHelp() {
    std::filesystem::copy_file(W16_SOURCE_DIR "/calendar/VELTAMO.HLP", WorkPath("VELTAMO.HLP"));
    Start();
    ASSERT_TRUE(driver.Keys("ALT+H ENTER"));
    viewer = driver.FindByCaption("Veltamo Help");
    ASSERT_NE(viewer, nullptr);
  }
  // The text runs drawn in the viewer since the last call.
  std::vector<DrawOp> Drawn() {
    std::vector<DrawOp> ops = OpsOf(ParseDrawLog(driver.DrawLog()), "Veltamo Help", "text");
    driver.ClearDrawLog();
    return ops;
  }
  // The link drawn selected (in the highlight colours, below the button bar: not the active
  // caption), "" when none.
  static std::string Selected(const std::vector<DrawOp>& ops) {
    COLORREF c = GetSysColor(COLOR_HIGHLIGHTTEXT);
    char colour[8];
    snprintf(colour, sizeof colour, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    std::string text;
    for (const DrawOp& op : ops)
      if (op.Get("fg") == colour && op.Int("y") > 32) text = op.Get("text");
    return text;
  }
  static constexpr int kNotDrawn = std::numeric_limits<int>::min();
  static int YOf(const std::vector<DrawOp>& ops, const std::string& text) {
    for (const DrawOp& op : ops)
      if (op.Get("text") == text) return op.Int("y");
    return kNotDrawn;
  }
  HWND viewer = nullptr;
};

TEST_F(HelpTest, TabSelectsTheLinksInTurnAndEnterFollowsTheSelectedOne) {
  OpenHelp();
  std::vector<DrawOp> index = Drawn();
  EXPECT_EQ(Selected(index), "");
  ASSERT_TRUE(driver.Keys("TAB"));
  EXPECT_EQ(Selected(Drawn()), "Moving between months");
  ASSERT_TRUE(driver.Keys("TAB TAB"));
  EXPECT_EQ(Selected(Drawn()), "Adding an item");
  ASSERT_TRUE(driver.Keys("SHIFT+TAB"));
  EXPECT_EQ(Selected(Drawn()), "Seeing all items of a day");
  ASSERT_TRUE(driver.Keys("ENTER"));
  std::vector<DrawOp> topic = Drawn();
  EXPECT_GE(YOf(topic, "Seeing all items of a day"), 0) << "the topic's title";
  EXPECT_EQ(YOf(topic, "Moving between months"), kNotDrawn) << "the index is gone";
  // Back on the index by its button, Shift+Tab starts from the last link; the button leaves
  // the keyboard to the topic.
  ASSERT_TRUE(driver.ClickControl(viewer, 2));
  ASSERT_TRUE(driver.Keys("SHIFT+TAB"));
  EXPECT_EQ(Selected(Drawn()), "Settings and files");
  ASSERT_TRUE(driver.Keys("TAB"));
  EXPECT_EQ(Selected(Drawn()), "Moving between months") << "Tab wraps to the first link";
}

TEST_F(HelpTest, TheUsualKeysScrollTheTopic) {
  OpenHelp();
  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Call([&] { SetWindowPos(viewer, NULL, 0, 0, 320, 200, SWP_NOMOVE | SWP_NOZORDER); }));
  // A line low in the text stays in sight while the steps below scroll by lines; the viewer draws
  // only the lines in sight.
  std::vector<DrawOp> first = Drawn();
  std::string tracked;
  int top = 0;
  for (const DrawOp& op : first)
    if (op.Get("op") == "text" && op.Int("y") > top && op.Int("y") < 140) tracked = op.Get("text"), top = op.Int("y");
  ASSERT_GT(top, 60) << "a line below the title";
  struct Step {
    const char* keys;
    int moved;  // how far the line went up from where it was; -1: further than a page
  } steps[] = {{"DOWN", 16}, {"DOWN", 32}, {"UP", 16}, {"HOME", 0}, {"PGDN", -1}, {"PGUP", 0},
               {"END", -1}, {"HOME", 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.keys);
    ASSERT_TRUE(driver.Keys(s.keys));
    std::vector<DrawOp> ops = Drawn();
    int y = YOf(ops, tracked);
    if (s.moved >= 0) {
      EXPECT_EQ(y, top - s.moved);
    } else {
      // Scrolled by a page or to the end: the line is far above where it was, or out of sight.
      EXPECT_LT(y, top - 40);
    }
  }
  // At the end, the last link stands at the bottom of the window.
  ASSERT_TRUE(driver.Keys("END"));
  int last = YOf(Drawn(), "Settings and files");
  RECT client = driver.ClientRect(viewer);
  EXPECT_GT(last, client.bottom - 40);
  EXPECT_LT(last, client.bottom);
}
