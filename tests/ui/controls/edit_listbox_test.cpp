// The edit field and the list box of the Demo dialog as a user types, selects and scrolls.
#include "demo_program.h"

#include <cstring>

namespace demo {
namespace {

using EditTest = DemoTest;
using ListBoxTest = DemoTest;

TEST_F(EditTest, TypingIsUpperCasedAndTellsTheParent) {
  HWND dialog = OpenDialog();
  HWND name = driver.Control(dialog, kName);
  // The literal is split because a hex escape takes in every hex digit after it, so "\xE9f" would
  // be one escape too large for a char. The accented letter shows that upper-casing reaches past
  // ASCII: E9 becomes C9.
  driver.Type("abc d\xE9" "f");
  EXPECT_EQ(driver.Text(name), "ABC D\xC9" "F");
  EXPECT_TRUE(Saw("command 101 768"));  // EN_CHANGE
}

TEST_F(EditTest, SelectionHomeEndBackspaceAndDelete) {
  HWND dialog = OpenDialog();
  HWND name = driver.Control(dialog, kName);
  struct Step {
    const char* keys;
    const char* typed;
    const char* expected;
  };
  // The steps share one field, so each starts from the text and caret the one before left. In
  // "LEFT SHIFT+LEFT" the caret behind XYZ moves before Z, the selection takes Y, and the typed q
  // replaces it, giving XQZ.
  for (Step s : {Step{nullptr, "hello", "HELLO"},
                 Step{"HOME DELETE", nullptr, "ELLO"},
                 Step{"END BACKSPACE", nullptr, "ELL"},
                 Step{"SHIFT+HOME", "x", "X"},
                 Step{nullptr, "yz", "XYZ"},
                 Step{"LEFT SHIFT+LEFT", "q", "XQZ"},
                 Step{"HOME SHIFT+END DELETE", nullptr, ""}}) {
    if (s.keys) driver.Keys(s.keys);
    if (s.typed) driver.Type(s.typed);
    EXPECT_EQ(driver.Text(name), s.expected) << (s.keys ? s.keys : "") << " / " << (s.typed ? s.typed : "");
  }
}

TEST_F(EditTest, MouseSelectionAndTheClipboard) {
  HWND dialog = OpenDialog();
  HWND name = driver.Control(dialog, kName);
  driver.Type("one two");
  RECT r = driver.ClientRect(name);
  // Dragging from the far left to the far right selects everything; Ctrl+Ins copies it.
  driver.Press(name, 0, r.bottom / 2);
  driver.Move(name, r.right - 1, r.bottom / 2);
  driver.Release(name, r.right - 1, r.bottom / 2);
  LRESULT sel = 0;
  driver.Call([&] { sel = SendMessage(name, EM_GETSEL, 0, 0); });
  EXPECT_EQ(sel, MAKELONG(0, 7));
  // END drops the selection and puts the caret behind the text; a paste over the selection would
  // leave seven characters instead of fourteen.
  driver.Keys("CTRL+INSERT END SHIFT+INSERT");
  EXPECT_EQ(driver.Text(name), "ONE TWOONE TWO");
  driver.Keys("SHIFT+HOME SHIFT+DELETE");  // cut
  EXPECT_EQ(driver.Text(name), "");
  driver.Keys("SHIFT+INSERT");
  EXPECT_EQ(driver.Text(name), "ONE TWOONE TWO");
}

TEST_F(EditTest, LimitSetSelAndGetTextWithASmallBuffer) {
  HWND dialog = OpenDialog();
  HWND name = driver.Control(dialog, kName);
  driver.Call([name] { SendMessage(name, EM_LIMITTEXT, 5, 0); });
  driver.Type("abcdefgh");
  EXPECT_EQ(driver.Text(name), "ABCDE");
  EXPECT_TRUE(Saw("command 101 1281"));  // EN_MAXTEXT
  // The fill of # ensures that the terminator EXPECT_STREQ stops at was written by WM_GETTEXT.
  // Four bytes hold three characters and the terminator, which the returned count leaves out.
  char buffer[4] = {'#', '#', '#', '#'};
  LRESULT copied = 0, sel = 0;
  driver.Call([&] {
    copied = SendMessage(name, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    // Start and end both travel in lParam. Equal ends select nothing and only place the caret,
    // here behind the E, so BACKSPACE leaves ABCD.
    SendMessage(name, EM_SETSEL, 0, MAKELPARAM(5, 5));
    sel = SendMessage(name, EM_GETSEL, 0, 0);
  });
  EXPECT_EQ(copied, 3);
  EXPECT_STREQ(buffer, "ABC");
  EXPECT_EQ(sel, MAKELONG(5, 5));
  driver.Keys("BACKSPACE");
  EXPECT_EQ(driver.Text(name), "ABCD");
}

TEST_F(EditTest, ALongTextScrollsSoTheCaretStaysVisible) {
  HWND dialog = OpenDialog();
  HWND name = driver.Control(dialog, kName);
  driver.Type("the quick brown fox jumps over the lazy dog");
  // The last text run drawn in the field starts after the beginning, which scrolled away.
  std::vector<DrawOp> texts;
  for (const DrawOp& op : OpsOf(ParseDrawLog(driver.DrawLog()), "Demo Dialog", "text"))
    if (op.Get("hwnd") == std::to_string(HandleValue(name))) texts.push_back(op);
  ASSERT_FALSE(texts.empty());
  std::string shown = texts.back().Get("text");
  // With position 0, rfind can match only at the very start: npos means the run does not begin
  // with THE QUICK, and the 0 expected after HOME means it does.
  EXPECT_EQ(shown.rfind("THE QUICK", 0), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 8), "LAZY DOG") << shown;
  EXPECT_EQ(driver.Text(name), "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG");
  driver.Keys("HOME");
  EXPECT_EQ(OpsOf(ParseDrawLog(driver.DrawLog()), "Demo Dialog", "text").back().Get("text").rfind("THE QUICK", 0), 0u);
}

TEST_F(ListBoxTest, SelectionByMouseAndArrowsNotifies) {
  HWND dialog = OpenDialog();
  HWND list = driver.Control(dialog, kList);
  ASSERT_EQ(driver.ListItems(list).size(), 6u);
  EXPECT_EQ(driver.ListSelection(list), LB_ERR);
  RECT second{};
  driver.Call([&] { SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)); });
  driver.Click(list, second.left + 5, (second.top + second.bottom) / 2);
  EXPECT_EQ(driver.ListSelection(list), 1);
  EXPECT_TRUE(Saw("command 120 1"));  // LBN_SELCHANGE
  // Cleared so that the count below covers the two DOWN keys alone: the selection goes from 1 to 3
  // with one event for each key.
  events.clear();
  driver.Keys("DOWN DOWN");
  EXPECT_EQ(driver.ListSelection(list), 3);
  EXPECT_EQ(events.size(), 2u);
  driver.Keys("HOME");
  EXPECT_EQ(driver.ListSelection(list), 0);
  driver.Keys("END");
  EXPECT_EQ(driver.ListSelection(list), 5);  // scrolled into view too
  LRESULT top = 0;
  driver.Call([&] { top = SendMessage(list, LB_GETTOPINDEX, 0, 0); });
  EXPECT_GT(top, 0);
  events.clear();
  // The rectangle was measured before END scrolled the list, so another item may lie under this
  // point now; only the notification is checked.
  driver.DoubleClick(list, second.left + 5, second.top + 2);
  EXPECT_TRUE(Saw("command 120 2"));  // LBN_DBLCLK
}

TEST_F(ListBoxTest, HorizontalScrollBarAppearsWithTheExtentAndScrollsTheText) {
  HWND dialog = OpenDialog();
  HWND list = driver.Control(dialog, kList);
  HWND hbar = nullptr;
  driver.Call([&] {
    // The scroll bars are child windows of the list. SBS_HORZ is 0 and cannot be tested for, so
    // the horizontal bar is the child without the SBS_VERT bit.
    for (HWND c = GetWindow(list, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (!(GetWindowLong(c, GWL_STYLE) & SBS_VERT)) hbar = c;
  });
  ASSERT_TRUE(hbar);
  EXPECT_TRUE(driver.Visible(hbar));
  // Gives the x of the earliest matching run in the log, or -10000 if there is none. As the
  // earliest wins, the log has to be cleared before the click, or the old position would be found
  // again.
  auto firstLineX = [&] {
    for (const DrawOp& op : OpsOf(ParseDrawLog(driver.DrawLog()), "Demo Dialog", "text"))
      if (op.Get("text") == "First line") return op.Int("x");
    return -10000;
  };
  int before = firstLineX();
  driver.ClearDrawLog();
  RECT bar = driver.ClientRect(hbar);
  driver.Click(hbar, bar.right - 3, bar.bottom / 2);  // the right arrow
  int after = firstLineX();
  EXPECT_LT(after, before);
  // LB_SETHORIZONTALEXTENT 0 takes the bar away again.
  driver.Call([list] { SendMessage(list, LB_SETHORIZONTALEXTENT, 0, 0); });
  EXPECT_FALSE(driver.Visible(hbar));
}

TEST_F(ListBoxTest, StringMessages) {
  HWND dialog = OpenDialog();
  HWND list = driver.Control(dialog, kList);
  // Six lines become seven with "Zero" in front, and index 99 is refused without changing the
  // count. Selecting 2 and deleting 0 leaves six lines with the selection at 1; deleting 1 leaves
  // five and no selection.
  driver.Call([list] {
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("Zero")), 0);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 99, reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 7);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 6);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);  // the selection moved up with its line
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 1, 0), 5);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);  // its line went
    char text[64];
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 10);
    EXPECT_STREQ(text, "First line");
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 0, 0), 10);
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(text)), LB_ERR);
    // An index of -1 clears the selection, and LB_ERR is the normal answer to that, not a failure.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  });
}

// A list box is cut to whole lines, unless LBS_NOINTEGRALHEIGHT keeps the height it was given.
TEST_F(ListBoxTest, IsCutToWholeLinesUnlessNoIntegralHeight) {
  int line = 0, cut = 0, kept = 0;
  driver.Call([&] {
    for (DWORD extra : {0L, LBS_NOINTEGRALHEIGHT}) {
      HWND list = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | extra, 0, 0, 80, 0, main,
                               nullptr, nullptr, nullptr);
      HDC dc = GetDC(list);
      TEXTMETRIC tm;
      SelectObject(dc, GetStockObject(SYSTEM_FONT));
      GetTextMetrics(dc, &tm);
      ReleaseDC(list, dc);
      line = tm.tmHeight;
      // Three and a half lines: with a line height of 16 this asks for 56, which is cut to 48 for
      // the plain box and stays 56 with the style.
      MoveWindow(list, 0, 0, 80, line * 3 + line / 2, TRUE);
      RECT r;
      GetClientRect(list, &r);
      (extra ? kept : cut) = r.bottom;
      DestroyWindow(list);
    }
  });
  // With a line height of 1 the half line would round down to 0, and both boxes would be expected
  // to have the same height.
  ASSERT_GT(line, 1);
  EXPECT_EQ(cut, line * 3);
  EXPECT_EQ(kept, line * 3 + line / 2);
}

}  // namespace
}  // namespace demo
