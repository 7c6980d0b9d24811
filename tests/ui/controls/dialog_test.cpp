// The Demo dialog driven by keyboard and mouse: focus order, groups, Enter and Esc, the default
// button following the focus, check boxes, access keys, a disabled control, modality.
#include "demo_program.h"

namespace demo {
namespace {

using DialogTest = DemoTest;

int Id(HWND control) { return control ? GetDlgCtrlID(control) : 0; }
bool IsDefault(HWND button) { return (GetWindowLong(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON; }

TEST_F(DialogTest, TabVisitsTabStopsInOrderSkippingTheDisabledButton) {
  HWND dialog = OpenDialog();
  ASSERT_TRUE(dialog);
  // WM_INITDIALOG answered TRUE: the first tab stop has the focus.
  EXPECT_EQ(Id(driver.Focus()), kName);
  std::vector<int> order;
  for (int i = 0; i < 9; ++i) {
    driver.Keys("TAB");
    order.push_back(Id(driver.Focus()));
  }
  EXPECT_EQ(order, (std::vector<int>{kRemind, kPlain, kAlpha, kBeta, kGamma, kList, kNested, IDOK,
                                     IDCANCEL}));
  driver.Keys("TAB");
  EXPECT_EQ(Id(driver.Focus()), kName);  // round again
  driver.Keys("SHIFT+TAB");
  EXPECT_EQ(Id(driver.Focus()), IDCANCEL);
}

TEST_F(DialogTest, ArrowsMoveWithinTheGroupAndWrap) {
  HWND dialog = OpenDialog();
  driver.ClickControl(dialog, kAlpha);  // focus (and a check) on the group's first box
  ASSERT_EQ(Id(driver.Focus()), kAlpha);
  std::vector<int> order;
  for (const char* key : {"DOWN", "DOWN", "DOWN", "UP"}) {
    driver.Keys(key);
    order.push_back(Id(driver.Focus()));
  }
  EXPECT_EQ(order, (std::vector<int>{kBeta, kGamma, kAlpha, kGamma}));
  // Check boxes only take the focus from the arrows; their marks stay.
  EXPECT_EQ(driver.CheckState(driver.Control(dialog, kBeta)), BST_UNCHECKED);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscCancels) {
  struct Case {
    const char* keys;
    int result;
  };
  // Each case needs a dialog of its own: run them one after another.
  for (Case c : {Case{"ENTER", IDOK}, Case{"ESC", IDCANCEL}, Case{"TAB TAB TAB TAB TAB TAB TAB TAB TAB ENTER", IDCANCEL},
                 Case{"TAB ENTER", IDOK}}) {
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog) << c.keys;
    driver.Keys(c.keys);
    EXPECT_EQ(dialogResult, c.result) << c.keys;
    EXPECT_FALSE(driver.Exists(dialog)) << c.keys;
  }
}

TEST_F(DialogTest, TheDefaultFrameFollowsTheFocusAmongPushButtons) {
  HWND dialog = OpenDialog();
  HWND ok = driver.Control(dialog, IDOK), cancel = driver.Control(dialog, IDCANCEL);
  HWND nested = driver.Control(dialog, kNested);
  EXPECT_TRUE(IsDefault(ok));
  driver.Keys("TAB TAB TAB TAB TAB TAB TAB");  // to "Nested..."
  ASSERT_EQ(driver.Focus(), nested);
  EXPECT_TRUE(IsDefault(nested));
  EXPECT_FALSE(IsDefault(ok));
  driver.Keys("TAB TAB");  // to Cancel
  EXPECT_TRUE(IsDefault(cancel));
  EXPECT_FALSE(IsDefault(nested));
  driver.Keys("TAB");  // to the edit field: the template's default comes back
  EXPECT_TRUE(IsDefault(ok));
  EXPECT_FALSE(IsDefault(cancel));
  EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
}

TEST_F(DialogTest, AutoCheckBoxTogglesByMouseSpaceAndAccessKey) {
  HWND dialog = OpenDialog();
  HWND remind = driver.Control(dialog, kRemind), plain = driver.Control(dialog, kPlain);
  driver.ClickControl(dialog, kRemind);
  EXPECT_EQ(driver.CheckState(remind), BST_CHECKED);
  EXPECT_TRUE(Saw("command 102 0"));  // BN_CLICKED
  driver.Keys("SPACE");
  EXPECT_EQ(driver.CheckState(remind), BST_UNCHECKED);
  driver.Keys("TAB");  // the edit field: Alt+R still reaches the box
  driver.Keys("ALT+R");
  EXPECT_EQ(driver.CheckState(remind), BST_CHECKED);
  // A plain check box only tells the parent; the program decides its mark.
  events.clear();
  driver.ClickControl(dialog, kPlain);
  EXPECT_EQ(driver.CheckState(plain), BST_UNCHECKED);
  EXPECT_TRUE(Saw("command 103 0"));
  UINT checked = 0;
  driver.Call([&] {
    CheckDlgButton(dialog, kPlain, BST_CHECKED);
    checked = IsDlgButtonChecked(dialog, kPlain);
  });
  EXPECT_EQ(checked, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(driver.CheckState(plain), BST_CHECKED);
}

TEST_F(DialogTest, AccessKeyOfAStaticFocusesTheNextControl) {
  HWND dialog = OpenDialog();
  driver.ClickControl(dialog, kAlpha);
  driver.Keys("ALT+N");
  EXPECT_EQ(Id(driver.Focus()), kName);
}

TEST_F(DialogTest, ADisabledControlIgnoresMouseAndKeys) {
  HWND dialog = OpenDialog();
  HWND disabled = driver.Control(dialog, kDisabled);
  EXPECT_FALSE(driver.Enabled(disabled));
  driver.ClickControl(dialog, kDisabled);
  driver.Keys("ALT+D");
  EXPECT_FALSE(Saw("command 130 0"));
  EXPECT_NE(driver.Focus(), disabled);
  // Enabled again it works.
  driver.Call([disabled] { EnableWindow(disabled, TRUE); });
  driver.ClickControl(dialog, kDisabled);
  EXPECT_TRUE(Saw("command 130 0"));
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerAndANestedMessageBoxDisablesTheDialog) {
  HWND dialog = OpenDialog();
  EXPECT_FALSE(driver.Enabled(main));
  driver.ClickControl(dialog, kNested);
  HWND box = driver.FindByCaption("Nested");
  ASSERT_TRUE(box);
  EXPECT_FALSE(driver.Enabled(dialog));
  driver.Keys("N");  // the access key of "&No"
  EXPECT_EQ(nestedAnswer, IDNO);
  EXPECT_FALSE(driver.Exists(box));
  EXPECT_TRUE(driver.Enabled(dialog));
  driver.ClickControl(dialog, IDOK);
  EXPECT_EQ(dialogResult, IDOK);
  EXPECT_TRUE(driver.Enabled(main));
}

TEST_F(DialogTest, CloseOnTheSystemMenuCancels) {
  HWND dialog = OpenDialog();
  driver.Close(dialog);
  EXPECT_EQ(dialogResult, IDCANCEL);
}

TEST_F(DialogTest, DialogItemHelpers) {
  HWND dialog = OpenDialog();
  driver.Call([dialog] {
    SetDlgItemInt(dialog, kName, static_cast<UINT>(-42), TRUE);
  });
  EXPECT_EQ(driver.Text(driver.Control(dialog, kName)), "-42");
  struct Case {
    const char* text;
    BOOL isSigned;
    BOOL translated;
    int value;
  };
  for (Case c : {Case{"-42", TRUE, TRUE, -42}, Case{" 17 ", FALSE, TRUE, 17}, Case{"12x", FALSE, FALSE, 0},
                 Case{"", FALSE, FALSE, 0}, Case{"70000", FALSE, FALSE, 0}, Case{"-1", FALSE, FALSE, 0}}) {
    BOOL translated = 2;
    int value = 0;
    driver.Call([&] {
      SetWindowText(GetDlgItem(dialog, kName), c.text);
      value = static_cast<int>(GetDlgItemInt(dialog, kName, &translated, c.isSigned));
    });
    EXPECT_EQ(translated, c.translated) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  driver.Call([dialog] {
    EXPECT_EQ(GetDlgItem(dialog, 9999), nullptr);
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDCANCEL), FALSE), GetDlgItem(dialog, kName));
  });
}

TEST(DialogCreation, AMissingTemplateGivesMinusOne) {
  w16test::Driver driver;
  ASSERT_TRUE(driver.Start(DemoWinMain, &kDemoProgram));
  int result = 0;
  driver.Call([&] { result = DialogBox(W16GetInstance(), "NoSuchDialog", nullptr, nullptr); });
  EXPECT_EQ(result, -1);
}

// A template's x of 0x8000 (CW_USEDEFAULT in 16 bits, what a resource script's default gives)
// puts the dialog where the next default window goes, not 32768 units away.
TEST_F(DialogTest, AnXOfHex8000IsTheDefaultPlace) {
  static const W16DialogTemplate kPlaced = {
      "Placed", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0x8000, 0, 100, 40, "Placed", "Helv", 8, {}};
  RECT placed{}, next{};
  driver.Call([&] {
    HWND dialog = CreateDialogIndirectParam(nullptr, &kPlaced, main, nullptr, 0);
    ASSERT_TRUE(dialog);
    GetWindowRect(dialog, &placed);
    HWND window = CreateWindow("Static", "", WS_OVERLAPPED, CW_USEDEFAULT, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    GetWindowRect(window, &next);
    DestroyWindow(window);
    DestroyWindow(dialog);
  });
  int step = next.left - placed.left;  // one step of the cascade further
  EXPECT_EQ(step, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME));
  EXPECT_EQ(placed.left, placed.top);
}

}  // namespace
}  // namespace demo
