// The combo box of the three kinds, driven as a user: the arrow button, clicks in and outside the
// dropped list, the keys that drop, move and close it, and the CB_ messages.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/driver.h"

namespace {

// Runs a small program whose one window holds three combo boxes filled with the same eight fruits,
// and checks what they show, answer and report. ComboTest starts that program through the driver
// before a test body runs; the body then sends keys, clicks or messages, and ComboMainProc writes
// the notifications that come back into a shared record. A test reads the outcome from that
// record, from the combo's text and from message answers fetched inside driver.Call. The record
// keeps growing until it is cleared, so a test clears it before checking for a notification that
// an earlier step could have caused.
enum { kSimple = 10, kDropDown = 11, kDropList = 12 };

// Global because the window procedure is a plain function with no fixture to reach; it outlives a
// test, so SetUp empties it.
std::vector<std::string> heard;  // "ID CODE" of each WM_COMMAND

LRESULT CALLBACK ComboMainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // The 16-bit packing: the control's id is in wParam and the notification code in the high
      // word of lParam, so id 12 with code 1 is kept as "12 1".
      heard.push_back(std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(lParam)));
      return 0;
    // One message serves all control types here, with the type in the high word of lParam; types
    // other than the list box fall through to DefWindowProc and keep the default colours.
    case WM_CTLCOLOR:
      // The simple combo's list in the colours of its parent: red on yellow.
      if (HIWORD(lParam) == CTLCOLOR_LISTBOX) {
        // Static, so one brush serves every paint and still exists after the return, when the list
        // fills its background with it.
        static HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
        return reinterpret_cast<LRESULT>(yellow);
      }
      break;
    case WM_DESTROY:
      // Puts the quit message in the queue that ends the GetMessage loop of ComboWinMain.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL ComboWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASS wc{};
  wc.lpfnWndProc = ComboMainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "ComboMain";
  if (!RegisterClass(&wc)) return 1;
  HWND hwnd = CreateWindow("ComboMain", "Combo Main", WS_OVERLAPPEDWINDOW, 20, 20, 520, 300, nullptr,
                           nullptr, instance, nullptr);
  struct Kind {
    int id;
    LONG style;
    int x;
  };
  // The combos are 150 wide and start at 10, 180 and 350, which leaves 20 between them; they end
  // at y = 130, so the tests can click the main window at (10, 250) without hitting one.
  for (Kind k : {Kind{kSimple, CBS_SIMPLE, 10}, Kind{kDropDown, CBS_DROPDOWN | CBS_AUTOHSCROLL, 180},
                 Kind{kDropList, CBS_DROPDOWNLIST | CBS_SORT, 350}}) {
    // For a child window the menu argument carries the control's id, which driver.Control later
    // looks up. The height of 120 covers field and list together, also for the kinds whose list is
    // hidden at first.
    HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | k.style,
                              k.x, 10, 150, 120, hwnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(k.id)),
                              instance, nullptr);
    // Deliberately out of order and of mixed case: the unsorted combos keep Cherry at 0, apple at
    // 1 and Banana at 2, while the CBS_SORT one has apple at 0, Banana at 1 and Cherry at 2.
    for (const char* fruit : {"Cherry", "apple", "Banana", "Date", "Elderberry", "Fig", "Grape", "Kiwi"})
      SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fruit));
  }
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

const W16Program kComboProgram = {"COMBO", nullptr, 0, nullptr};

// GoogleTest builds a new fixture for each test, so each has its own driver and freshly filled
// combos, with nothing chosen yet.
class ComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    // A failed ASSERT in SetUp also keeps the test body from running, so the tests can use main
    // without checking it.
    ASSERT_TRUE(driver.Start(ComboWinMain, &kComboProgram, options));
    main = driver.FindByCaption("Combo Main");
    ASSERT_TRUE(main);
  }
  // Looks for the exact pair anywhere in the record; neither its place nor how often it came
  // matters.
  bool Heard(int id, int code) const {
    return std::find(heard.begin(), heard.end(), std::to_string(id) + " " + std::to_string(code)) != heard.end();
  }
  // Sends from inside driver.Call, like the other direct window calls here; the answer comes back
  // through the captured r.
  LRESULT Send(int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    LRESULT r = 0;
    HWND combo = driver.Control(main, id);
    driver.Call([&] { r = SendMessage(combo, msg, wParam, lParam); });
    return r;
  }
  std::string Shown(int id) { return driver.Text(driver.Control(main, id)); }
  // The combo's list box: its child, or for the drop-down kinds the pop-up it drops.
  HWND ListOf(int id) {
    // A drop-down kind must have its list open when this is called, since WindowFromPoint returns
    // whatever window is visible at the spot. The spot lies 5 pixels in from the lower left of the
    // dropped rectangle, in screen coordinates; the simple kind is probed at (5, 60) of its own
    // client area, below the field.
    HWND combo = driver.Control(main, id), list = nullptr;
    RECT dropped{};
    driver.Call([&] {
      SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
      POINT below{dropped.left + 5, dropped.bottom - 5};
      list = id == kSimple ? ChildWindowFromPoint(combo, POINT{5, 60}) : WindowFromPoint(below);
    });
    return list;
  }
  w16test::DriverOptions options;
  w16test::Driver driver;
  HWND main = nullptr;
};

TEST_F(ComboTest, DropDownListByKeyboard) {
  HWND combo = driver.Control(main, kDropList);
  driver.Call([combo] { SetFocus(combo); });
  EXPECT_TRUE(Heard(kDropList, CBN_SETFOCUS));
  driver.Keys("DOWN");
  EXPECT_EQ(Send(kDropList, CB_GETCURSEL), 0);
  EXPECT_EQ(Shown(kDropList), "apple");  // CBS_SORT, without regard to case
  EXPECT_TRUE(Heard(kDropList, CBN_SELCHANGE));
  driver.Type("g");  // the first letter
  EXPECT_EQ(Shown(kDropList), "Grape");
  // Drops what the focus and the first keys caused, so that the checks below hear only the opening
  // and closing.
  heard.clear();
  driver.Keys("F4");
  EXPECT_TRUE(Heard(kDropList, CBN_DROPDOWN));
  EXPECT_TRUE(Send(kDropList, CB_GETDROPPEDSTATE));
  HWND list = ListOf(kDropList);
  ASSERT_TRUE(list);
  RECT field = driver.WindowRect(combo), drop = driver.WindowRect(list);
  EXPECT_EQ(drop.top, field.bottom);  // a pop-up right under the field
  EXPECT_EQ(drop.left, field.left);
  EXPECT_TRUE(driver.Visible(list));
  // From Grape at 6 through Fig at 5 to Elderberry at 4; the field follows each move while the
  // list is still open.
  driver.Keys("UP UP");
  EXPECT_EQ(Shown(kDropList), "Elderberry");
  driver.Keys("RETURN");
  EXPECT_TRUE(Heard(kDropList, CBN_CLOSEUP));
  EXPECT_FALSE(driver.Visible(list));
  EXPECT_EQ(Shown(kDropList), "Elderberry");
  // The handle found earlier is checked again here: closing only hides the list, and opening it
  // shows the same window.
  driver.Keys("ALT+DOWN");
  EXPECT_TRUE(driver.Visible(list));
  driver.Keys("ESCAPE");
  EXPECT_FALSE(driver.Visible(list));
  // This kind has no edit field, so the combo window itself holds the focus and gets it back after
  // the list closes.
  EXPECT_EQ(driver.Focus(), combo);
}

TEST_F(ComboTest, DropDownByMouse) {
  HWND combo = driver.Control(main, kDropDown);
  RECT r = driver.ClientRect(combo);
  driver.Click(combo, r.right - 4, r.bottom / 2);  // the arrow button
  HWND list = ListOf(kDropDown);
  ASSERT_TRUE(list);
  EXPECT_TRUE(driver.Visible(list));
  RECT third{};
  // Item indexes count from 0, so 2 is the third line; the rectangle is in the list's client
  // coordinates, as the click below needs.
  driver.Call([&] { SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third)); });
  driver.Click(list, third.left + 5, (third.top + third.bottom) / 2);
  EXPECT_FALSE(driver.Visible(list));
  EXPECT_EQ(Send(kDropDown, CB_GETCURSEL), 2);
  EXPECT_EQ(Shown(kDropDown), "Banana");  // in the order added
  EXPECT_TRUE(Heard(kDropDown, CBN_SELCHANGE));
  EXPECT_TRUE(Heard(kDropDown, CBN_CLOSEUP));
  // The button dragged from the arrow into the list chooses the line it is let go on.
  driver.Press(combo, r.right - 4, r.bottom / 2);
  RECT fifth{};
  driver.Call([&] { SendMessage(list, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&fifth)); });
  int y = (fifth.top + fifth.bottom) / 2;
  // The button is still down from the press on the arrow; the move carries it over the line at
  // index 4 before the release chooses it.
  driver.Move(list, fifth.left + 5, y);
  driver.Release(list, fifth.left + 5, y);
  EXPECT_FALSE(driver.Visible(list));
  EXPECT_EQ(Shown(kDropDown), "Elderberry");
  // A click outside closes the list and chooses nothing.
  driver.Click(combo, r.right - 4, r.bottom / 2);
  EXPECT_TRUE(driver.Visible(list));
  driver.Click(main, 10, 250);
  EXPECT_FALSE(driver.Visible(list));
  EXPECT_EQ(Shown(kDropDown), "Elderberry");
  // Typing goes into the field.
  heard.clear();
  // Chosen text is selected whole, so a letter typed now would replace it; END drops the selection
  // and puts the caret behind the last letter.
  driver.Keys("END");
  driver.Type("s");
  EXPECT_EQ(Shown(kDropDown), "Elderberrys");
  EXPECT_TRUE(Heard(kDropDown, CBN_EDITUPDATE));
  EXPECT_TRUE(Heard(kDropDown, CBN_EDITCHANGE));
  EXPECT_FALSE(Heard(kDropDown, CBN_SELCHANGE));
  EXPECT_EQ(Send(kDropDown, CB_GETCURSEL), 4);
}

// The dropped list's scroll bar takes its clicks, and the list still closes on a click outside.
TEST_F(ComboTest, TheDroppedListScrollsByItsBar) {
  HWND combo = driver.Control(main, kDropList);
  RECT r = driver.ClientRect(combo);
  driver.Click(combo, r.right - 4, r.bottom / 2);
  HWND list = ListOf(kDropList);
  ASSERT_TRUE(list);
  HWND bar = nullptr;
  // The scroll bar is a child window of the list, not part of its frame, so it can be found and
  // clicked as a window of its own.
  driver.Call([&] { bar = GetWindow(list, GW_CHILD); });
  ASSERT_TRUE(bar);
  ASSERT_TRUE(driver.Visible(bar));
  RECT b = driver.ClientRect(bar);
  driver.Click(bar, b.right / 2, b.bottom - 3);  // the down arrow
  driver.Click(bar, b.right / 2, b.bottom - 3);
  LRESULT top = 0;
  driver.Call([&] { top = SendMessage(list, LB_GETTOPINDEX, 0, 0); });
  // One line for each click. At least two of the eight lines must be out of view for this to hold,
  // so a taller list or fewer fruits would break it.
  EXPECT_EQ(top, 2);
  EXPECT_TRUE(driver.Visible(list));
  EXPECT_EQ(Send(kDropList, CB_GETCURSEL), CB_ERR);  // scrolling chooses nothing
  driver.Click(main, 10, 250);
  EXPECT_FALSE(driver.Visible(list));
}

TEST_F(ComboTest, SimpleShowsItsListAndTakesArrowsInTheField) {
  HWND list = ListOf(kSimple);
  ASSERT_TRUE(list);
  EXPECT_TRUE(driver.Visible(list));
  // Its WM_CTLCOLOR reached the combo's parent, which coloured it.
  std::string log = driver.DrawLog(), hwnd = "\"hwnd\":" + std::to_string(HandleValue(list));
  bool yellow = false, red = false;
  for (size_t at = log.find(hwnd); at != std::string::npos; at = log.find(hwnd, at + 1)) {
    std::string line = log.substr(log.rfind('\n', at) + 1, log.find('\n', at) - log.rfind('\n', at));
    yellow = yellow || (line.find("\"op\":\"fill\"") != std::string::npos && line.find("#ffff00") != std::string::npos);
    red = red || (line.find("\"text\":\"Cherry\"") != std::string::npos && line.find("#ff0000") != std::string::npos);
  }
  EXPECT_TRUE(yellow) << "the parent's brush";
  EXPECT_TRUE(red) << "the parent's text colour";
  RECT second{};
  driver.Call([&] { SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)); });
  driver.Click(list, second.left + 5, (second.top + second.bottom) / 2);
  EXPECT_EQ(Shown(kSimple), "apple");
  HWND edit = driver.Focus();
  // 1001 is the id of the edit field inside the combo; the click on the list has not taken the
  // focus from it.
  EXPECT_EQ(driver.Control(driver.Control(main, kSimple), 1001), edit);  // the field keeps the focus
  // From apple at 1 over Banana at 2 to Date at 3, in the order added.
  driver.Keys("DOWN DOWN");
  EXPECT_EQ(Shown(kSimple), "Date");
  driver.Keys("F4");  // no list to drop
  // The record has not been cleared since the start, so this covers the clicks and arrows above as
  // well as F4.
  EXPECT_FALSE(Heard(kSimple, CBN_DROPDOWN));
  heard.clear();
  driver.DoubleClick(list, second.left + 5, (second.top + second.bottom) / 2);
  EXPECT_TRUE(Heard(kSimple, CBN_DBLCLK));
  EXPECT_EQ(Shown(kSimple), "apple");
}

TEST_F(ComboTest, Messages) {
  auto text = [](const char* s) { return reinterpret_cast<LPARAM>(s); };
  char buffer[32] = "";
  // The list's answers, through the combo; the field's messages only where there is a field.
  EXPECT_EQ(Send(kDropList, CB_GETCOUNT), 8);
  // Goes in behind apple, Banana and Cherry, and makes nine lines, which moves Kiwi from 7 to 8.
  EXPECT_EQ(Send(kDropList, CB_ADDSTRING, 0, text("Cranberry")), 3);  // sorted in
  // Starting after line -1 searches from the top; the match is on the beginning of the text
  // without regard to case, so "cr" passes over Cherry and finds Cranberry.
  EXPECT_EQ(Send(kDropList, CB_FINDSTRING, static_cast<WPARAM>(-1), text("cr")), 3);
  EXPECT_EQ(Send(kDropList, CB_FINDSTRING, static_cast<WPARAM>(-1), text("zz")), CB_ERR);
  EXPECT_EQ(Send(kDropList, CB_SELECTSTRING, static_cast<WPARAM>(-1), text("ki")), 8);
  EXPECT_EQ(Shown(kDropList), "Kiwi");
  // The answer is the length without the closing null: 4 for Kiwi.
  EXPECT_EQ(Send(kDropList, CB_GETLBTEXT, 8, reinterpret_cast<LPARAM>(buffer)), 4);
  EXPECT_STREQ(buffer, "Kiwi");
  EXPECT_EQ(Send(kDropList, CB_GETLBTEXTLEN, 3), 9);
  EXPECT_EQ(Send(kDropList, CB_GETLBTEXTLEN, 40), CB_ERR);
  EXPECT_EQ(Send(kDropList, CB_SETITEMDATA, 2, 77), CB_OKAY);
  EXPECT_EQ(Send(kDropList, CB_GETITEMDATA, 2), 77);
  EXPECT_EQ(Send(kDropList, CB_INSERTSTRING, 99, text("x")), CB_ERR);
  // An index out of range is an error and also clears the choice, so Kiwi is gone from the field
  // in the checks below.
  EXPECT_EQ(Send(kDropList, CB_SETCURSEL, 40), CB_ERR);
  EXPECT_EQ(Send(kDropList, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(Shown(kDropList), "");
  EXPECT_EQ(Send(kDropList, CB_GETEDITSEL), CB_ERR);
  EXPECT_EQ(Send(kDropList, CB_LIMITTEXT, 3), CB_ERR);
  // Answers with the number of lines left, 9 - 1 = 8, so index 8 in the next call is just past the
  // end.
  EXPECT_EQ(Send(kDropList, CB_DELETESTRING, 0), 8);
  EXPECT_EQ(Send(kDropList, CB_DELETESTRING, 8), CB_ERR);
  EXPECT_EQ(Send(kDropList, CB_RESETCONTENT), CB_OKAY);
  EXPECT_EQ(Send(kDropList, CB_GETCOUNT), 0);

  EXPECT_EQ(Send(kDropDown, CB_SETCURSEL, 4), 4);
  EXPECT_EQ(Shown(kDropDown), "Elderberry");
  EXPECT_EQ(Send(kDropDown, CB_GETEDITSEL), MAKELONG(0, 10));  // chosen text is selected whole
  // Start and end travel together in lParam, start in the low word, and come back from
  // CB_GETEDITSEL packed the same way.
  EXPECT_EQ(Send(kDropDown, CB_SETEDITSEL, 0, MAKELPARAM(2, 5)), TRUE);
  EXPECT_EQ(Send(kDropDown, CB_GETEDITSEL), MAKELONG(2, 5));
  EXPECT_EQ(Send(kDropDown, CB_LIMITTEXT, 3), TRUE);
  // The drop-down kinds are as tall as the field; the dropped rectangle reaches what was created.
  HWND combo = driver.Control(main, kDropDown);
  RECT field = driver.WindowRect(combo), dropped{};
  driver.Call([&] { SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)); });
  EXPECT_LT(field.bottom - field.top, 40);
  EXPECT_EQ(dropped.top, field.top);
  EXPECT_EQ(dropped.bottom - dropped.top, 120);
  EXPECT_EQ(Send(kDropDown, CB_SHOWDROPDOWN, TRUE), TRUE);
  EXPECT_TRUE(Heard(kDropDown, CBN_DROPDOWN));
  EXPECT_EQ(Send(kDropDown, CB_SHOWDROPDOWN, FALSE), TRUE);
  EXPECT_TRUE(Heard(kDropDown, CBN_CLOSEUP));
}

TEST_F(ComboTest, DirListsFilesDirectoriesAndDrives) {
  for (const char* name : {"ONE.TXT", "TWO.TXT", "SKIP.DAT"}) std::ofstream(driver.WorkDirectory() + "/" + name) << "x";
  ASSERT_TRUE(std::filesystem::create_directory(driver.WorkDirectory() + "/SUB"));
  // Removes the fruits, so that the lines read back below come from CB_DIR alone.
  Send(kDropDown, CB_RESETCONTENT);  // unsorted: the last added is the last line
  // The flags add directories and drives to the files that match; the pattern filters only the
  // files, which is why SUB is listed and SKIP.DAT is not. The answer is the index of the last
  // line added.
  LRESULT last = Send(kDropDown, CB_DIR, DDL_DIRECTORY | DDL_DRIVES, reinterpret_cast<LPARAM>("*.TXT"));
  std::vector<std::string> items;
  HWND combo = driver.Control(main, kDropDown);
  driver.Call([&] {
    char line[32];
    // Reads until the index runs past the last line and CB_GETLBTEXT answers CB_ERR, so the count
    // comes from the list itself and can be held against the answer of CB_DIR.
    for (int i = 0; SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(line)) != CB_ERR; ++i)
      items.push_back(line);
  });
  EXPECT_EQ(last, static_cast<LRESULT>(items.size()) - 1);
  auto has = [&](const char* s) { return std::find(items.begin(), items.end(), s) != items.end(); };
  // The files were made with capital names; the list gives them in small letters, directories in
  // brackets and drives as a letter between dashes.
  EXPECT_TRUE(has("one.txt"));
  EXPECT_TRUE(has("two.txt"));
  EXPECT_FALSE(has("skip.dat"));
  EXPECT_TRUE(has("[sub]"));
  EXPECT_TRUE(has("[..]"));  // the work directory is no root
  EXPECT_TRUE(has("[-c-]"));
}

}  // namespace
