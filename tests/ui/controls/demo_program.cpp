// The demonstration program: its resources, its window procedure and the Demo dialog's procedure.
#include "demo_program.h"

#include <algorithm>

namespace demo {

// Both window procedures append here and the tests read and clear it. An entry reads like "command
// 101 768" or "menu 13".
std::vector<std::string> events;
// The start value -2 differs from IDOK, IDCANCEL and the -1 of a dialog that could not be created,
// so a test can tell that no answer has come yet.
int dialogResult = -2;
int nestedAnswer = 0;

namespace {

using namespace w16rc;

// The name must match lpszMenuName in DemoWinMain. Entries with MF_POPUP carry id 0 and a list of
// their own; the ids of the others reach MainProc as wParam.
const W16MenuTemplate kMenu = {
    "DemoMenu",
    {
        {"&File",
         0,
         MF_POPUP,
         {
             {"&Print", 0, MF_POPUP, {{"&Month", kMenuMonth}, {"&Items", kMenuItems}}},
             {"&Greyed", kMenuGreyed, MF_GRAYED},
             {nullptr, 0, MF_SEPARATOR},
             {"E&xit", kMenuExit},
         }},
        {"&Options", 0, MF_POPUP, {{"&Startup Minimized", kMenuChecked, MF_CHECKED}}},
    }};

// The order of the entries is also the Tab order. The label stands right before the edit field so
// that Alt+N leads there, and WS_GROUP on Alpha and on the list box encloses the three boxes among
// which the arrow keys move.
const W16DialogTemplate kDialog = {
    "Demo",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
    10, 10, 220, 150,
    "Demo Dialog",
    "Helv",
    8,
    {
        LText("&Name:", kNameLabel, 6, 8, 30, 8),
        EditText(kName, 40, 6, 110, 12, ES_UPPERCASE | ES_AUTOHSCROLL),
        AutoCheckBox("&Remind me", kRemind, 6, 24, 70, 10),
        CheckBox("Plain box", kPlain, 80, 24, 60, 10),
        GroupBox("Choice", kGroupBox, 6, 38, 80, 48),
        AutoCheckBox("Alpha", kAlpha, 12, 48, 60, 10, WS_GROUP),
        AutoCheckBox("Beta", kBeta, 12, 60, 60, 10),
        AutoCheckBox("Gamma", kGamma, 12, 72, 60, 10),
        ListBox(kList, 92, 38, 80, 48, LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_GROUP),
        PushButton("&Disabled", kDisabled, 6, 92, 50, 14, WS_DISABLED | WS_GROUP),
        Icon("#1", kIcon, 180, 40),
        PushButton("N&ested...", kNested, 62, 92, 50, 14),
        DefPushButton("OK", IDOK, 60, 128, 40, 14, WS_GROUP),
        PushButton("Cancel", IDCANCEL, 110, 128, 40, 14),
    }};

// A small yellow square with a black frame, enough to show where the icon is drawn.
const W16IconTemplate kIconTemplate = {
    1,
    {{16,
      {
          "................................", "................................",
          "................................", "................................",
          "....000000000000000000000000....", "....0BBBBBBBBBBBBBBBBBBBBBB0....",
          "....0BBBBBBBBBBBBBBBBBBBBBB0....", "....0BBBBBBBBBBBBBBBBBBBBBB0....",
          "....0BBBBBBBBBBBBBBBBBBBBBB0....", "....0BBBBBBBBBBBBBBBBBBBBBB0....",
          "....0BBBBBBBBBBBBBBBBBBBBBB0....", "....0BBBBBBBBBBBBBBBBBBBBBB0....",
          "....0BBBBBBBBBBBBBBBBBBBBBB0....", "....0BBBBBBBBBBBBBBBBBBBBBB0....",
          "....0BBBBBBBBBBBBBBBBBBBBBB0....", "....0BBBBBBBBBBBBBBBBBBBBBB0....",
          "....0BBBBBBBBBBBBBBBBBBBBBB0....", "....0BBBBBBBBBBBBBBBBBBBBBB0....",
          "....0BBBBBBBBBBBBBBBBBBBBBB0....", "....0BBBBBBBBBBBBBBBBBBBBBB0....",
          "....0BBBBBBBBBBBBBBBBBBBBBB0....", "....0BBBBBBBBBBBBBBBBBBBBBB0....",
          "....0BBBBBBBBBBBBBBBBBBBBBB0....", "....0BBBBBBBBBBBBBBBBBBBBBB0....",
          "....0BBBBBBBBBBBBBBBBBBBBBB0....", "....0BBBBBBBBBBBBBBBBBBBBBB0....",
          "....0BBBBBBBBBBBBBBBBBBBBBB0....", "....000000000000000000000000....",
          "................................", "................................",
          "................................", "................................",
      }}}};

const W16ResourceTable kResources = {{&kMenu}, {&kDialog}, {&kIconTemplate}};

// TRUE tells the dialog manager that a message was dealt with; FALSE leaves it to the default
// handling.
BOOL CALLBACK DemoDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      for (const char* line : {"First line", "Second line",
                               "Third line, with a text much wider than the list box", "Fourth",
                               "Fifth", "Sixth"})
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
      // Adding a long line does not by itself widen the scroll range, so the extent is set in
      // pixels. At 400 it exceeds the list's width and the horizontal bar appears.
      SendDlgItemMessage(dialog, kList, LB_SETHORIZONTALEXTENT, 400, 0);
      return TRUE;
    case WM_COMMAND: {
      // In the 16-bit packing wParam is the control's id, and the high word of lParam is the
      // notification code.
      int id = static_cast<int>(wParam);
      // The entry is made before the dialog ends or the message box opens, so it can be read while
      // the nested box is still waiting.
      events.push_back("command " + std::to_string(id) + " " + std::to_string(HIWORD(lParam)));
      // EndDialog only marks the dialog to be closed, so the code below still runs. The id passed
      // here becomes the result of DialogBox.
      if (id == IDOK || id == IDCANCEL) EndDialog(dialog, id);
      if (id == kNested)
        nestedAnswer = MessageBox(dialog, "Nested question?", "Nested", MB_YESNO | MB_ICONQUESTION);
      return TRUE;
    }
  }
  return FALSE;
}

// Menu commands are only recorded, "E&xit" included: choosing it does not close the window.
LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      events.push_back("menu " + std::to_string(wParam));
      return 0;
    // This ends the message loop in DemoWinMain; without it the program would keep running with
    // its window gone.
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

const W16Program kDemoProgram = {"DEMO", nullptr, 0, &kResources};

int PASCAL DemoWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASS wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszMenuName = "DemoMenu";
  wc.lpszClassName = "DemoMain";
  // Without the class no window can be created, so the program ends with 1 before it reaches the
  // loop.
  if (!RegisterClass(&wc)) return 1;
  HWND hwnd = CreateWindow("DemoMain", "Demo Main", WS_OVERLAPPEDWINDOW, 20, 20, 400, 300, nullptr,
                           nullptr, instance, nullptr);
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);
  MSG msg;
  // GetMessage gives 0 on WM_QUIT, whose wParam is the value given to PostQuitMessage, here 0.
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

// The three globals outlive a fixture, so they are reset before the program starts; otherwise a
// test could see the events of the one before it. A failed ASSERT here keeps the test body from
// running.
void DemoTest::SetUp() {
  events.clear();
  dialogResult = -2;
  nestedAnswer = 0;
  ASSERT_TRUE(driver.Start(DemoWinMain, &kDemoProgram));
  main = driver.FindByCaption("Demo Main");
  ASSERT_TRUE(main);
}

HWND DemoTest::OpenDialog() {
  // DialogBox returns only when the dialog closes, yet the dialog is looked up right after Call,
  // so the lambda outlasts this function. That is why the owner is copied into it and the result
  // goes to a global.
  HWND owner = main;
  driver.Call([owner] { dialogResult = DialogBox(W16GetInstance(), "Demo", owner, DemoDlgProc); });
  return driver.FindByCaption("Demo Dialog");
}

// The whole entry must match: "command 120 1" does not find "command 120 12".
bool DemoTest::Saw(const std::string& event) const {
  return std::find(events.begin(), events.end(), event) != events.end();
}

// The search runs from the oldest record, so clear the log first to see a later drawing. Without a
// match an empty DrawOp comes back.
DrawOp DemoTest::TextOp(const std::string& device, const std::string& text) {
  for (const DrawOp& op : OpsOf(ParseDrawLog(driver.DrawLog()), device, "text"))
    if (op.Get("text") == text) return op;
  return DrawOp{};
}

}  // namespace demo
