// Message boxes: every button set answers with the right id from the keyboard and the mouse,
// MB_DEFBUTTON2/3 move Enter, no caption gives "Error", owners are disabled; the counted beep.
#include "demo_program.h"

namespace demo {
namespace {

using MessageBoxTest = DemoTest;

// No button id is -1, so a run whose box has not been answered cannot be mistaken for an answered
// one.
struct BoxRun {
  int answer = -1;
};

// MessageBox returns only when the box is answered, after this function has gone, so the lambda
// copies its values: a reference to the parameter run would dangle when the answer is stored. The
// BoxRun itself belongs to the caller and must live until the box is closed.
HWND Open(w16test::Driver& driver, HWND owner, UINT type, BoxRun* run, const char* caption = "Box") {
  driver.Call([=] { run->answer = MessageBox(owner, "Some text", caption, type); });
  return driver.FindByCaption(caption ? caption : "Error");
}

TEST_F(MessageBoxTest, EachButtonSetAnswersFromTheKeyboard) {
  struct Case {
    UINT type;
    const char* keys;
    int answer;
  };
  // "ESC N" shows that a Yes/No box, having no Cancel, ignores Esc and stays open for the N. With
  // a lone OK button Esc answers IDOK.
  for (Case c : {Case{MB_OK, "ENTER", IDOK}, Case{MB_OK, "ESC", IDOK},
                 Case{MB_OKCANCEL, "ENTER", IDOK}, Case{MB_OKCANCEL, "ESC", IDCANCEL},
                 Case{MB_YESNO, "Y", IDYES}, Case{MB_YESNO, "ESC N", IDNO},
                 Case{MB_YESNO | MB_DEFBUTTON2, "ENTER", IDNO},
                 Case{MB_YESNOCANCEL, "ESC", IDCANCEL}, Case{MB_YESNOCANCEL | MB_DEFBUTTON3, "ENTER", IDCANCEL},
                 Case{MB_RETRYCANCEL, "ENTER", IDRETRY}, Case{MB_RETRYCANCEL, "TAB ENTER", IDCANCEL},
                 Case{MB_ABORTRETRYIGNORE, "A", IDABORT}, Case{MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, "ENTER", IDIGNORE},
                 Case{MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, "ENTER", IDRETRY}}) {
    BoxRun run;
    HWND box = Open(driver, main, c.type | MB_ICONEXCLAMATION, &run);
    ASSERT_TRUE(box) << c.keys;
    driver.Keys(c.keys);
    EXPECT_EQ(run.answer, c.answer) << "type " << c.type << " keys " << c.keys;
    EXPECT_FALSE(driver.Exists(box));
  }
}

TEST_F(MessageBoxTest, EachButtonAnswersWithItsIdFromTheMouse) {
  for (UINT type : {MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO, MB_RETRYCANCEL}) {
    std::vector<int> ids;
    switch (type) {
      case MB_OK: ids = {IDOK}; break;
      case MB_OKCANCEL: ids = {IDOK, IDCANCEL}; break;
      case MB_ABORTRETRYIGNORE: ids = {IDABORT, IDRETRY, IDIGNORE}; break;
      case MB_YESNOCANCEL: ids = {IDYES, IDNO, IDCANCEL}; break;
      case MB_YESNO: ids = {IDYES, IDNO}; break;
      default: ids = {IDRETRY, IDCANCEL};
    }
    // A click closes the box, so each button gets a new one: Abort/Retry/Ignore is opened three
    // times.
    for (int id : ids) {
      BoxRun run;
      HWND box = Open(driver, main, type, &run);
      ASSERT_TRUE(box);
      EXPECT_TRUE(driver.Control(box, id)) << "type " << type << " has button " << id;
      driver.ClickControl(box, id);
      EXPECT_EQ(run.answer, id) << "type " << type;
    }
  }
}

TEST_F(MessageBoxTest, NoCaptionMeansErrorAndTheOwnerIsDisabledMeanwhile) {
  BoxRun run;
  HWND box = Open(driver, main, MB_OK | MB_ICONHAND, &run, nullptr);
  ASSERT_TRUE(box) << "captioned Error";
  EXPECT_FALSE(driver.Enabled(main));
  // The box is centred on the screen and its text is there to read.
  RECT r = driver.WindowRect(box);
  // These are the centre of a 1024 by 768 screen. The tolerance allows for odd sizes: edges at 411
  // and 612 give 1023 / 2 = 511.
  EXPECT_NEAR((r.left + r.right) / 2, 512, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, 384, 1);
  driver.Keys("ENTER");
  EXPECT_TRUE(driver.Enabled(main));
  // Without an owner nothing is disabled; system modal stays on top.
  box = Open(driver, nullptr, MB_OK | MB_SYSTEMMODAL, &run);
  ASSERT_TRUE(box);
  EXPECT_TRUE(driver.Enabled(main));
  EXPECT_TRUE(GetWindowLong(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
  driver.Keys("ENTER");
}

TEST_F(MessageBoxTest, LongTextIsWrappedAndTheBoxSizedToIt) {
  BoxRun run;
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word ";
  // The box is still up when Call returns, so text and run, both held by reference, have to last
  // until the ENTER below ends it.
  driver.Call([&] { run.answer = MessageBox(main, text.c_str(), "Long", MB_OK); });
  HWND box = driver.FindByCaption("Long");
  ASSERT_TRUE(box);
  RECT r = driver.WindowRect(box);
  // The limit is three quarters of the screen width, 768 pixels; the text is 40 times "word ", or
  // 200 characters.
  EXPECT_LE(r.right - r.left, 1024 * 3 / 4) << "wrapped, not one long line";
  int lines = 0;
  // rfind with position 0 tests whether the run begins with "word". Wrapping at blanks makes each
  // line start that way, while the caption and the button text do not match.
  for (const DrawOp& op : OpsOf(ParseDrawLog(driver.DrawLog()), "Long", "text"))
    if (op.Get("text").rfind("word", 0) == 0) ++lines;
  EXPECT_GE(lines, 2);
  driver.Keys("ENTER");
  EXPECT_EQ(run.answer, IDOK);
}

TEST_F(MessageBoxTest, MessageBeepIsCounted) {
  // The count is compared with its earlier value, so beeps made before this point do not matter.
  int before = driver.BeepCount();
  driver.Call([] { MessageBeep(0); });
  EXPECT_EQ(driver.BeepCount(), before + 1);
}

}  // namespace
}  // namespace demo
