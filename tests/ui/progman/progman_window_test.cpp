// Program Manager as a user meets it: the menu bar of Windows 3.1, group windows with their own
// system menu and minimize and maximize boxes (a minimized or closed group becomes an icon),
// icon titles in the normal weight, items opened by double-click and by Enter, and the File
// menu's Delete, New and Move.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "calendar/draw_log.h"
#include "progman.h"
#include "testing/driver.h"

// Runs Program Manager inside a test driver and checks it from two sides: the text it draws, read
// back from the draw log, and the groups and items it holds in memory. The fixture starts the
// program for each test with a temporary data folder, two items in Accessories and none in Games.
// Window calls go through driver.Call, while item lists are read straight from the ProgramGroup
// pointers. A check of drawn text depends on order: clear the log, act, then parse what was added.
const W16Program kProgmanProgram = {"PROGMAN", nullptr, 0, nullptr};

namespace {

class ProgmanWindowTest : public ::testing::Test {
 protected:
  // XDG_DATA_HOME has to be in the options before Start, since the program gets its environment
  // there. In the command string each AddItem lands in the group created just before it, so both
  // items belong to Accessories. ShowGroup comes last and brings Accessories back to the front
  // after Games was created; the key tests rely on that.
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "progman-ui-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    w16test::DriverOptions options;
    options.environment.push_back({"XDG_DATA_HOME", folder_ + "/data"});
    ASSERT_TRUE(driver.Start(WinMain, &kProgmanProgram, options));
    main = driver.FindByCaption("Program Manager");
    ASSERT_NE(main, nullptr);
    bool done = false;
    driver.Call([&] {
      done = ExecuteCommands("[CreateGroup(Accessories)][AddItem(C:\\NONE\\NOTEPAD.EXE,Notepad)]"
                             "[AddItem(C:\\NONE\\CALC.EXE,Calculator)][CreateGroup(Games)][ShowGroup(Accessories,1)]");
    });
    ASSERT_TRUE(done);
    accessories = FindGroup("Accessories");
    games = FindGroup("Games");
    ASSERT_TRUE(accessories && games);
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failed removal here instead of throwing out of the
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // Returns the raw caption, with its & and any tab and shortcut. An entry without text, such as a
  // separator, gives "". Captions are cut at 63 characters.
  std::string MenuText(HMENU menu, int position) {
    char text[64] = "";
    driver.Call([&] { GetMenuString(menu, position, text, sizeof text, MF_BYPOSITION); });
    return text;
  }
  // A client point of a group window that hits this part of its frame, found by hit-testing.
  POINT FramePart(HWND group, LRESULT part) {
    // -1000 marks "not found" and also ends both loops at the first hit. Frame parts lie outside
    // the client area and can have small negative client coordinates, so -1 would not do as a
    // marker.
    POINT found{-1000, -1000};
    driver.Call([&] {
      RECT r;
      GetWindowRect(group, &r);
      for (int y = r.top; y < r.top + 40 && found.x == -1000; ++y)
        for (int x = r.left; x < r.right && found.x == -1000; ++x)
          if (SendMessage(group, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == part) {
            // The first hit is the part's top left pixel; two pixels further in keeps the click
            // off its edge.
            found = POINT{x + 2, y + 2};
            ScreenToClient(group, &found);
          }
    });
    return found;
  }
  // UpdateWindow paints at once, so the log is complete when Call returns. Group windows are
  // invalidated one by one besides the given window, and groups without a window are skipped.
  std::vector<DrawOp> Repaint(HWND hwnd) {
    driver.ClearDrawLog();
    driver.Call([&] {
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateWindow(hwnd);
      for (auto& g : Groups) {
        if (!g->window) continue;
        InvalidateRect(g->window, nullptr, TRUE);
        UpdateWindow(g->window);
      }
    });
    return ParseDrawLog(driver.DrawLog());
  }
  std::string GroupFile(ProgramGroup* g) { return driver.HostPath(g->file); }

  w16test::Driver driver;
  HWND main = nullptr;
  // Borrowed from the program's own groups; the tests never free them.
  ProgramGroup *accessories = nullptr, *games = nullptr;
  std::string folder_;
};

TEST_F(ProgmanWindowTest, TheMenuBarAndTheGroupWindowsLookAsInWindows31) {
  HMENU bar = nullptr;
  driver.Call([&] { bar = GetMenu(main); });
  ASSERT_TRUE(bar);
  std::vector<std::string> tops, file;
  for (int i = 0; i < 4; ++i) tops.push_back(MenuText(bar, i));
  EXPECT_EQ(tops, (std::vector<std::string>{"&File", "&Options", "&Window", "&Help"}));
  HMENU fileMenu = nullptr;
  int count = 0;
  driver.Call([&] {
    fileMenu = GetSubMenu(bar, 0);
    count = GetMenuItemCount(fileMenu);
  });
  // Separators are dropped and the shortcut after the tab is cut off. Without a tab, find gives
  // npos and substr keeps the whole caption.
  for (int i = 0; i < count; ++i)
    if (std::string t = MenuText(fileMenu, i); !t.empty()) file.push_back(t.substr(0, t.find('\t')));
  EXPECT_EQ(file, (std::vector<std::string>{"&New...", "&Open", "&Move...", "&Copy...", "&Delete", "&Properties...",
                                            "&Run...", "E&xit Windows..."}));

  LONG style = 0;
  driver.Call([&] { style = GetWindowLong(accessories->window, GWL_STYLE); });
  EXPECT_EQ(style & (WS_CHILD | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
            WS_CHILD | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  EXPECT_NE(FramePart(accessories->window, HTSYSMENU).x, -1000);

  // The titles of items and of group icons are in the normal weight.
  driver.Call([&] { SendMessage(games->window, WM_SYSCOMMAND, SC_MINIMIZE, 0); });
  // The weight is checked only for titles the loop meets, so these flags make sure both were drawn
  // at all.
  bool sawItem = false, sawIcon = false;
  for (const DrawOp& op : Repaint(main)) {
    if (op.Get("op") != "text") continue;
    if (op.Get("text") == "Notepad") sawItem = true;
    if (op.Get("text") == "Games") sawIcon = true;
    if (op.Get("text") == "Notepad" || op.Get("text") == "Games") {
      EXPECT_EQ(op.Int("weight"), FW_NORMAL) << op.Get("text");
    }
  }
  EXPECT_TRUE(sawItem && sawIcon);
}

TEST_F(ProgmanWindowTest, AGroupsBoxesMinimizeMaximizeAndRestoreItAndCloseMakesItAnIcon) {
  HWND w = accessories->window;
  RECT before = driver.WindowRect(w);
  POINT max = FramePart(w, HTMAXBUTTON);
  ASSERT_NE(max.x, -1000);
  ASSERT_TRUE(driver.Click(w, max.x, max.y));
  RECT client = driver.ClientRect(main), now = driver.WindowRect(w);
  // Maximized, the group's outer size equals the client area of the main window.
  EXPECT_EQ(now.right - now.left, client.right);
  EXPECT_EQ(now.bottom - now.top, client.bottom);
  driver.Call([&] { SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0); });
  now = driver.WindowRect(w);
  EXPECT_EQ(now.left, before.left);
  EXPECT_EQ(now.right, before.right);
  EXPECT_EQ(now.bottom, before.bottom);

  POINT min = FramePart(w, HTMINBUTTON);
  ASSERT_NE(min.x, -1000);
  ASSERT_TRUE(driver.Click(w, min.x, min.y));
  // A minimized group's window is hidden; the main window paints its icon and title, which is why
  // the double-click below goes to main.
  EXPECT_FALSE(driver.Visible(w));
  EXPECT_TRUE(IsIconicGroup(accessories));
  // Its icon, double-clicked, shows it again; closing it makes it an icon once more.
  bool found = false;
  for (const DrawOp& op : Repaint(main))
    if (op.Get("op") == "text" && op.Get("text") == "Accessories") {
      found = true;
      ASSERT_TRUE(driver.DoubleClick(main, op.Int("x") + 3, op.Int("y") + 3));
    }
  ASSERT_TRUE(found);
  EXPECT_TRUE(driver.Visible(w));
  driver.Call([&] { SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0); });
  EXPECT_FALSE(driver.Visible(w));
  // Closing only hides the window, it does not destroy it.
  EXPECT_TRUE(driver.Exists(w));
}

TEST_F(ProgmanWindowTest, ItemsOpenByDoubleClickAndByEnterAndDeleteAsksFirst) {
  HWND w = accessories->window;
  // Neither program exists: what opening it does is its message, which names it.
  auto said = [&](const std::string& text) {
    for (const DrawOp& op : ParseDrawLog(driver.DrawLog()))
      if (op.Get("op") == "text" && op.Get("text") == text) return true;
    return false;
  };
  driver.ClearDrawLog();
  // This point lies on the first item, Notepad, as the message confirms.
  ASSERT_TRUE(driver.DoubleClick(w, 37, 20));
  EXPECT_NE(driver.ActiveWindow(), main);
  EXPECT_TRUE(said("Cannot start C:\\NONE\\NOTEPAD.EXE."));
  ASSERT_TRUE(driver.Keys("ENTER"));
  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Keys("RIGHT ENTER"));  // the second item
  EXPECT_EQ(accessories->selected, 1);
  EXPECT_TRUE(said("Cannot start C:\\NONE\\CALC.EXE."));
  ASSERT_TRUE(driver.Keys("ENTER"));

  // RIGHT moved the selection from item 0 to item 1, so DEL is about Calculator and Notepad must
  // remain.
  ASSERT_TRUE(driver.Keys("DEL"));
  ASSERT_TRUE(driver.WaitForWindow("Delete"));
  ASSERT_TRUE(driver.Keys("N"));  // No: nothing changes
  EXPECT_EQ(accessories->items.size(), 2u);
  ASSERT_TRUE(driver.Keys("DEL"));
  ASSERT_TRUE(driver.WaitForWindow("Delete"));
  ASSERT_TRUE(driver.Keys("Y"));
  ASSERT_EQ(accessories->items.size(), 1u);
  EXPECT_EQ(accessories->items[0].caption, "Notepad");
  // The deletion must also have reached the group's file, not just the list in memory.
  std::ifstream in(GroupFile(accessories));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("Calculator"), std::string::npos) << text.str();
}

TEST_F(ProgmanWindowTest, NewMakesAnItemAndMoveTakesItToAnotherGroup) {
  ASSERT_TRUE(driver.Keys("ALT+F N"));
  HWND object = driver.WaitForWindow("New Program Object");
  ASSERT_TRUE(object);
  EXPECT_EQ(driver.CheckState(driver.Control(object, 102)), 1) << "an item, in the active group";
  ASSERT_TRUE(driver.Keys("ENTER"));
  HWND properties = driver.WaitForWindow("Program Item Properties");
  ASSERT_TRUE(properties);
  ASSERT_TRUE(driver.ClickControl(properties, IDOK));  // no command line: refused, the dialog stays
  // ENTER dismisses the refusal message, not the properties dialog beneath it.
  ASSERT_TRUE(driver.Keys("ENTER"));
  EXPECT_TRUE(driver.Exists(properties));
  // Control 110 takes the caption and 111 the command line; each click moves the focus there
  // before typing.
  ASSERT_TRUE(driver.ClickControl(properties, 110));
  ASSERT_TRUE(driver.Type("Clock"));
  ASSERT_TRUE(driver.ClickControl(properties, 111));
  ASSERT_TRUE(driver.Type("C:\\NONE\\CLOCK.EXE"));
  ASSERT_TRUE(driver.ClickControl(properties, IDOK));
  EXPECT_FALSE(driver.Exists(properties));
  ASSERT_EQ(accessories->items.size(), 3u);
  EXPECT_EQ(accessories->items[2].caption, "Clock");
  EXPECT_EQ(accessories->items[2].commandLine, "C:\\NONE\\CLOCK.EXE");
  // The new item is appended as index 2 and selected, so F7 below moves Clock without another
  // selection.
  EXPECT_EQ(accessories->selected, 2);

  ASSERT_TRUE(driver.Keys("F7"));
  HWND move = driver.WaitForWindow("Move Program Item");
  ASSERT_TRUE(move);
  // The list leaves out the group the item is already in, so OK can only mean Games.
  EXPECT_EQ(driver.ListItems(driver.Control(move, 122)), (std::vector<std::string>{"Games"}));
  ASSERT_TRUE(driver.ClickControl(move, IDOK));
  ASSERT_EQ(accessories->items.size(), 2u);
  ASSERT_EQ(games->items.size(), 1u);
  EXPECT_EQ(games->items[0].caption, "Clock");
}

}  // namespace
