// WinHelp: a help file in the program's directory is shown at its index, topics open from its
// links, HELP_QUIT closes the viewer, a missing file gives the help message; the file format.
#include "demo_program.h"

#include <fstream>

#include "help/help_file.h"

namespace demo {
namespace {

using HelpTest = DemoTest;

TEST(HelpFileFormat, TopicsParagraphsTitleAndComments) {
  w16::help::HelpFile f = w16::help::ParseHelpFile(
      "; a comment\r\n#title Demo Help\r\nBefore any topic.\r\n#topic Contents\r\nFirst line\r\n"
      "joined.\r\n\r\nSecond paragraph.\r\n#topic Printing\nHow to print.");
  EXPECT_EQ(f.title, "Demo Help");
  ASSERT_EQ(f.topics.size(), 3u);
  EXPECT_EQ(f.topics[0].paragraphs, (std::vector<std::string>{"Before any topic."}));
  EXPECT_EQ(f.topics[1].paragraphs, (std::vector<std::string>{"First line joined.", "Second paragraph."}));
  EXPECT_EQ(f.topics[2].title, "Printing");
  EXPECT_EQ(w16::help::ParseHelpFile("").topics.size(), 1u) << "an empty file still has an index";
}

TEST_F(HelpTest, IndexLinksAndQuit) {
  {
    std::ofstream out(driver.WorkDirectory() + "/DEMO.HLP");
    out << "#title Demo Help\n#topic Contents\nWelcome.\n#topic Printing\nHow to print a month.\n";
  }
  BOOL shown = FALSE;
  driver.Call([&] { shown = WinHelp(main, "demo.hlp", HELP_INDEX, 0); });
  EXPECT_TRUE(shown);
  HWND viewer = driver.FindByCaption("Demo Help");
  ASSERT_TRUE(viewer);
  DrawOp link = TextOp("Demo Help", "Printing");
  ASSERT_TRUE(link.Has("x")) << "the index lists the other topics";
  driver.ClearDrawLog();
  // Drawn on a client DC: the log's coordinates are client coordinates.
  driver.Click(viewer, link.Int("x") + 2, link.Int("y") + 2);
  EXPECT_TRUE(TextOp("Demo Help", "How to print a month.").Has("x"));
  driver.Call([&] { WinHelp(main, "demo.hlp", HELP_QUIT, 0); });
  EXPECT_FALSE(driver.Exists(viewer));
}

// The buttons answer their underlined letters: with Alt from anywhere in the viewer, and alone
// from the viewer or from a button with the focus.
TEST_F(HelpTest, ContentsAndBackAnswerTheirLetters) {
  {
    std::ofstream out(driver.WorkDirectory() + "/DEMO.HLP");
    out << "#title Demo Help\n#topic Contents\nWelcome.\n#topic Printing\nHow to print a month.\n";
  }
  driver.Call([&] { WinHelp(main, "demo.hlp", HELP_INDEX, 0); });
  HWND viewer = driver.FindByCaption("Demo Help");
  ASSERT_TRUE(viewer);
  DrawOp link = TextOp("Demo Help", "Printing");
  ASSERT_TRUE(link.Has("x"));
  driver.Click(viewer, link.Int("x") + 2, link.Int("y") + 2);
  auto shows = [&](const char* keys, const char* text, HWND focus = nullptr) {
    if (focus) driver.Call([&] { SetFocus(focus); });
    driver.ClearDrawLog();
    EXPECT_TRUE(driver.Keys(keys));
    return TextOp("Demo Help", text).Has("x");
  };
  HWND contents = driver.Control(viewer, 1), back = driver.Control(viewer, 2);
  ASSERT_TRUE(contents && back);
  EXPECT_TRUE(shows("ALT+C", "Printing")) << "Alt+C did not show the index";
  EXPECT_TRUE(shows("ALT+B", "How to print a month.")) << "Alt+B did not go back";
  EXPECT_TRUE(shows("C", "Printing", contents)) << "C on the Contents button";
  EXPECT_TRUE(shows("B", "How to print a month.", back)) << "B on the Back button";
  EXPECT_TRUE(shows("B", "Welcome.")) << "B in the viewer";
  // Nothing is left to go back to: Back is grey and B does nothing.
  EXPECT_FALSE(driver.Enabled(back));
  EXPECT_FALSE(shows("ALT+B", "How to print a month."));
  EXPECT_TRUE(driver.Exists(viewer));
}

// Painted again (activated and deactivated in turn), the topic is the same pixels: each paint
// starts from a cleared background, so the text does not thicken.
TEST_F(HelpTest, RepaintsLeaveTheSamePixels) {
  {
    std::ofstream out(driver.WorkDirectory() + "/DEMO.HLP");
    out << "#title Demo Help\n#topic Contents\nWelcome to a help text that wraps over a few lines of the viewer.\n";
  }
  driver.Call([&] { WinHelp(main, "demo.hlp", HELP_INDEX, 0); });
  HWND viewer = driver.FindByCaption("Demo Help");
  ASSERT_TRUE(viewer);
  std::string first = driver.WorkDirectory() + "/first.png", again = driver.WorkDirectory() + "/again.png";
  ASSERT_TRUE(driver.Screenshot(viewer, first));
  for (int i = 0; i < 4; ++i) {
    driver.Call([&] { SetActiveWindow(main); });
    driver.Call([&] { SetActiveWindow(viewer); });
  }
  ASSERT_TRUE(driver.Screenshot(viewer, again));
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_FALSE(bytes(first).empty());
  EXPECT_TRUE(bytes(first) == bytes(again)) << "the viewer's pixels changed with repainting";
}

// At 192 dpi the viewer is twice a VGA screen's: its window, its buttons and its text's margin.
TEST(HelpViewerScale, ScalesWithTheScreen) {
  w16test::Driver driver;
  w16test::DriverOptions options;
  options.dpi = 192;
  options.screen = "1600x1200";
  ASSERT_TRUE(driver.Start(DemoWinMain, &kDemoProgram, options));
  HWND main = driver.FindByCaption("Demo Main");
  ASSERT_TRUE(main);
  {
    std::ofstream out(driver.WorkDirectory() + "/DEMO.HLP");
    out << "#title Demo Help\n#topic Contents\nWelcome.\n";
  }
  driver.Call([&] { WinHelp(main, "demo.hlp", HELP_INDEX, 0); });
  HWND viewer = driver.FindByCaption("Demo Help");
  ASSERT_TRUE(viewer);
  RECT window = driver.WindowRect(viewer);
  EXPECT_EQ(window.right - window.left, 960);
  EXPECT_EQ(window.bottom - window.top, 800);
  RECT contents = driver.WindowRect(driver.Control(viewer, 1)), back = driver.WindowRect(driver.Control(viewer, 2));
  EXPECT_EQ(contents.right - contents.left, 160);
  EXPECT_EQ(contents.bottom - contents.top, 48);
  EXPECT_EQ(back.left - contents.left, 168);
  bool found = false;
  for (const DrawOp& op : OpsOf(ParseDrawLog(driver.DrawLog()), "Demo Help", "text")) {
    if (op.Get("text") != "Welcome.") continue;
    found = true;
    EXPECT_EQ(op.Int("x"), 16);
  }
  EXPECT_TRUE(found);
}

TEST_F(HelpTest, AMissingFileIsReported) {
  BOOL shown = TRUE;
  driver.Call([&] { shown = WinHelp(main, "MISSING.HLP", HELP_INDEX, 0); });
  HWND box = driver.FindByCaption("Help");
  ASSERT_TRUE(box);
  EXPECT_TRUE(TextOp("Help", "Cannot open help file MISSING.HLP.").Has("x"));
  driver.Keys("ENTER");
  EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace demo
