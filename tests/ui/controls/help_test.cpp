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
