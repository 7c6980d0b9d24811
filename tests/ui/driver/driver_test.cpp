// The scripted-user driver against a tiny program: input arrives as the right messages at the
// right client points, windows and controls are found and read, the program's end and exit code,
// the time limit, screenshots and the drawing log.
#include "testing/driver.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include "host/headless/headless.h"

namespace {

// ---- The probe: one window with three controls that records what it receives ------------------

std::vector<std::string> received;
// Atomic because the test clears it while the probe is spinning on it in ProbeMain; with a plain
// bool that would be a data race.
std::atomic<bool> holdBeforeWindow{false};  // makes the probe busy until the test lets it go
// ProbeMain reads this once while it sets up its window, so it has to be set before StartProbe.
bool withTimer = false;  // a 200 ms timer that opens the window "Later"

// MAKEPOINT gives signed 16-bit coordinates, so a release left of the client area is recorded as
// "lup -30,300" and not as a large positive number.
std::string Point(const char* name, LPARAM lParam) {
  POINT p = MAKEPOINT(lParam);
  return std::string(name) + " " + std::to_string(p.x) + "," + std::to_string(p.y);
}

// Input is turned into short strings in received, which the tests compare through Take. Mouse and
// character messages end here with 0, while key messages are recorded and then also passed to
// DefWindowProc.
LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      received.push_back(Point("ldown", lParam));
      // With the capture set, the button's release reaches this window even when the mouse has
      // left it, which the press-and-release test depends on.
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP:
      received.push_back(Point("lup", lParam));
      ReleaseCapture();
      return 0;
    case WM_LBUTTONDBLCLK: received.push_back(Point("ldbl", lParam)); return 0;
    case WM_RBUTTONDOWN: received.push_back(Point("rdown", lParam)); return 0;
    case WM_RBUTTONUP: received.push_back(Point("rup", lParam)); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // The modifiers' own key messages are left out of the record, so SHIFT+TAB appears as the
      // one entry "key 9 shift".
      if (wParam == VK_SHIFT || wParam == VK_MENU || wParam == VK_CONTROL) break;
      // GetKeyState is negative while the key is held. Typing "B" therefore records "key 66 shift"
      // followed by "char B".
      received.push_back(std::string(msg == WM_KEYDOWN ? "key " : "syskey ") + std::to_string(wParam) +
                         (GetKeyState(VK_SHIFT) < 0 ? " shift" : ""));
      break;
    case WM_CHAR:
      received.push_back(std::string("char ") + static_cast<char>(wParam));
      if (wParam == 'b') MessageBeep(0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // The check box ends at x 110 and the list at 130, so text at 150 is not covered by a
      // control. The drawing log test looks for exactly this position and string.
      TextOut(dc, 150, 12, "Probe text", 10);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_TIMER:
      // A timer repeats until it is killed; stopping it first means that just one "Later" window
      // is opened.
      KillTimer(hwnd, 1);
      CreateWindow("ProbeClass", "Later", WS_POPUP | WS_VISIBLE, 600, 500, 50, 50, nullptr, nullptr,
                   GetWindowInstance(hwnd), nullptr);
      return 0;
    case WM_DESTROY:
      // A top-level window whose caption has five characters, as "Probe" has, ends the message
      // loop. The 7 travels in WM_QUIT's wParam to ProbeMain's return value and so becomes the
      // exit code that the closing test expects.
      if (GetParent(hwnd) == nullptr && GetWindowTextLength(hwnd) == 5) PostQuitMessage(7);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL ProbeMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  // This loop asks for no messages, so to the driver the program looks busy and not like one
  // waiting for input.
  while (holdBeforeWindow.load()) {
  }
  WNDCLASS wc = {};
  // Without CS_DBLCLKS the second press of a double-click would arrive as another WM_LBUTTONDOWN
  // and "ldbl" would never be recorded.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // The screenshot tests rely on this pure red: it is pixel 0xFF0000 in colour and black on a
  // monochrome screen.
  wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
  wc.lpszClassName = "ProbeClass";
  if (!RegisterClass(&wc)) return 1;
  // Position 100,50 and size 300 by 200 give the rectangle 100,50 to 400,250 that the tests
  // compare with, and the size of the window's screenshot.
  HWND hwnd = CreateWindow("ProbeClass", "Probe", WS_OVERLAPPEDWINDOW, 100, 50, 300, 200, nullptr,
                           nullptr, instance, nullptr);
  CreateWindow("Button", "Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 100, 20, hwnd,
               reinterpret_cast<HMENU>(10), instance, nullptr);
  HWND list = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 40, 120, 80, hwnd,
                           reinterpret_cast<HMENU>(11), instance, nullptr);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
  CreateWindow("Button", "Off", WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 125, 60, 20, hwnd,
               reinterpret_cast<HMENU>(12), instance, nullptr);
  if (withTimer) SetTimer(hwnd, 1, 200, nullptr);
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

const W16Program kProbe = {"PROBE", nullptr, 0, nullptr};

class DriverTest : public ::testing::Test {
 protected:
  // The record is emptied at the end so that messages from the start-up do not show in a test's
  // first Take. A failed ASSERT leaves this helper but not the test that called it.
  void StartProbe(w16test::DriverOptions options = {}) {
    ASSERT_TRUE(driver.Start(ProbeMain, &kProbe, options));
    probe = driver.FindByCaption("Probe");
    ASSERT_NE(probe, nullptr);
    received.clear();
  }
  // What arrived since the last call.
  std::vector<std::string> Take() {
    // The swap hands over the messages and leaves received empty in one step, so the next Take
    // holds just what came after this one.
    std::vector<std::string> taken;
    driver.Call([&] { taken.swap(received); });
    return taken;
  }

  w16test::Driver driver;
  HWND probe = nullptr;
};

using Messages = std::vector<std::string>;

TEST_F(DriverTest, MouseActionsArriveAtTheirClientPoints) {
  StartProbe();
  // The point 200,100 is clear of the three controls, which end at x 130, so the probe itself gets
  // the click and not a child.
  ASSERT_TRUE(driver.Click(probe, 200, 100));
  EXPECT_EQ(Take(), (Messages{"ldown 200,100", "lup 200,100"}));
  ASSERT_TRUE(driver.Click(probe, 250, 120, w16test::Mouse::Right));
  EXPECT_EQ(Take(), (Messages{"rdown 250,120", "rup 250,120"}));
  // Pressed inside and released outside: the capture brings the release, in client coordinates.
  ASSERT_TRUE(driver.Press(probe, 200, 100));
  ASSERT_TRUE(driver.Release(probe, -30, 300));
  EXPECT_EQ(Take(), (Messages{"ldown 200,100", "lup -30,300"}));
  ASSERT_TRUE(driver.DoubleClick(probe, 210, 100));
  // The second press comes as a double-click message in place of a second "ldown"; its release is
  // an ordinary one.
  EXPECT_EQ(Take(), (Messages{"ldown 210,100", "lup 210,100", "ldbl 210,100", "lup 210,100"}));
  // Two separate clicks on one point are two clicks, not a double-click.
  ASSERT_TRUE(driver.Click(probe, 210, 100));
  ASSERT_TRUE(driver.Click(probe, 210, 100));
  EXPECT_EQ(Take(), (Messages{"ldown 210,100", "lup 210,100", "ldown 210,100", "lup 210,100"}));
}

TEST_F(DriverTest, KeysAndTextArriveAsAKeyboardSendsThem) {
  StartProbe();
  ASSERT_TRUE(driver.Type("aB1 x"));
  // The key code is the same for both cases of a letter and the shift state tells them apart: "a"
  // is key 65, "B" is key 66 with Shift. The blank gives key 32 and then "char" followed by the
  // blank itself.
  EXPECT_EQ(Take(), (Messages{"key 65", "char a", "key 66 shift", "char B", "key 49", "char 1",
                              "key 32", "char  ", "key 88", "char x"}));
  ASSERT_TRUE(driver.Keys("F3 SHIFT+TAB ENTER"));
  Messages keys = Take();
  // Code 114 is F3. Tab and Enter, 9 and 13, are searched for instead of compared by position, so
  // character messages between the keys do not upset the test.
  EXPECT_EQ(keys.front(), "key 114");
  EXPECT_NE(std::find(keys.begin(), keys.end(), "key 9 shift"), keys.end());
  EXPECT_NE(std::find(keys.begin(), keys.end(), "key 13"), keys.end());
  ASSERT_TRUE(driver.Keys("ALT+X"));
  EXPECT_EQ(Take().front(), "syskey 88");
  int beeps = driver.BeepCount();
  ASSERT_TRUE(driver.Type("b"));
  EXPECT_EQ(driver.BeepCount(), beeps + 1);
}

TEST_F(DriverTest, FindsWindowsAndReadsTheirControls) {
  StartProbe();
  // The class was registered as "ProbeClass", so this also shows that the search ignores case.
  EXPECT_EQ(driver.FindByClass("probeclass"), probe);
  EXPECT_EQ(driver.FindByCaption("Nothing"), nullptr);
  RECT rect = driver.WindowRect(probe);
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 50);
  EXPECT_EQ(rect.right, 400);
  EXPECT_EQ(rect.bottom, 250);
  HWND check = driver.Control(probe, 10);
  HWND off = driver.Control(probe, 12);
  ASSERT_NE(check, nullptr);
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(driver.Control(probe, 99), nullptr);
  EXPECT_EQ(driver.Text(off), "Off");
  EXPECT_FALSE(driver.Enabled(off));
  EXPECT_TRUE(driver.Enabled(check));
  EXPECT_EQ(driver.ListItems(driver.Control(probe, 11)), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(driver.CheckState(check), 0);
  ASSERT_TRUE(driver.ClickControl(probe, 10));
  EXPECT_EQ(driver.CheckState(check), 1);
  // The driver reports misuse as a gtest failure of its own. The macro catches that failure and
  // passes when its message contains the given text.
  EXPECT_NONFATAL_FAILURE(driver.ClickControl(probe, 99), "no such window or control");
}

TEST_F(DriverTest, ClosingEndsTheProgramWithItsExitCode) {
  StartProbe();
  EXPECT_FALSE(driver.Ended());
  ASSERT_TRUE(driver.Close(probe));
  EXPECT_TRUE(driver.Ended());
  // Ending through its own message loop does not count as being stopped, unlike the exception in
  // the next test.
  EXPECT_FALSE(driver.Stopped());
  EXPECT_EQ(driver.ExitCode(), 7);
  EXPECT_NONFATAL_FAILURE(driver.Click(probe, 1, 1), "the program has ended");
}

TEST_F(DriverTest, AProgramStoppedByATestHookEndsAsStopped) {
  StartProbe();
  // The exception is thrown inside the program's run, which it ends. Call still returns true, and
  // both Ended and Stopped are set afterwards.
  ASSERT_TRUE(driver.Call([] { throw w16test::W16Stopped{}; }));
  EXPECT_TRUE(driver.Ended());
  EXPECT_TRUE(driver.Stopped());
}

TEST_F(DriverTest, TimeRunsOnlyWhenTheTestLetsItRun) {
  withTimer = true;
  StartProbe();
  // Real time does not bring the timer on: the program's clock is the test's.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(driver.FindByCaption("Later"), nullptr);
  // The timer is due at 200 ms of program time. After 150 it has not fired; the further 60 make
  // 210 and bring it.
  ASSERT_TRUE(driver.Idle(150));
  EXPECT_EQ(driver.FindByCaption("Later"), nullptr);
  ASSERT_TRUE(driver.Idle(60));
  EXPECT_NE(driver.FindByCaption("Later"), nullptr);
}

TEST_F(DriverTest, WaitingForAWindowLetsTheProgramRunUntilItShows) {
  withTimer = true;
  StartProbe();
  // There is no Idle here although the window needs the 200 ms timer, so the wait itself must move
  // the program's clock on.
  EXPECT_NE(driver.WaitForWindow("Later"), nullptr);
  EXPECT_NONFATAL_FAILURE(driver.WaitForWindow("Never", 200), "not reached in time");
}

TEST_F(DriverTest, AProgramThatDoesNotWaitFailsInsteadOfHanging) {
  holdBeforeWindow = true;
  w16test::DriverOptions options;
  options.timeLimitMs = 300;
  EXPECT_NONFATAL_FAILURE(driver.Start(ProbeMain, &kProbe, options),
                          "did not wait for input again within 300 ms");
  // This lets the probe out of its loop so that it can make its window and wait for input, which
  // the search below needs.
  holdBeforeWindow = false;
  // Once it waits again the driver goes on with it.
  EXPECT_NE(driver.FindByCaption("Probe"), nullptr);
}

TEST_F(DriverTest, ScreenshotsShowTheWindowsOnTheDesktop) {
  w16test::DriverOptions options;
  options.screen = "640x480";
  StartProbe(options);
  std::string screen = driver.WorkDirectory() + "/screen.png";
  std::string window = driver.WorkDirectory() + "/window.png";
  ASSERT_TRUE(driver.Screenshot(screen));
  ASSERT_TRUE(driver.Screenshot(probe, window));
  // The PNG header holds the picture's size.
  auto pngSize = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A PNG starts with 8 signature bytes, then the 4-byte length and 4-byte name of the IHDR
    // chunk, so the width is at byte 16 and the height at 20, both with the high byte first. A
    // width of 640 is stored as 0, 0, 2, 128: 2 * 256 + 128.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG");
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    return std::make_pair(be32(16), be32(20));
  };
  EXPECT_EQ(pngSize(screen), std::make_pair(640, 480));
  EXPECT_EQ(pngSize(window), std::make_pair(300, 200));
  // The client area shows the class brush where the window stands; the desktop is around it.
  driver.Call([&] {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels = w16::host::headless::ComposeScreen(&width, &height);
    POINT inside = {200, 100};
    ClientToScreen(probe, &inside);
    // Pixels are stored row by row from the top as 0xRRGGBB, so a screen point is found at y *
    // width + x.
    EXPECT_EQ(pixels[inside.y * width + inside.x], 0xFF0000u);
    COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
    // A COLORREF has red in its low byte and the pixels have it in the high one, so the parts are
    // put together again before comparing.
    uint32_t desktopPixel = (GetRValue(desktop) << 16) | (GetGValue(desktop) << 8) | GetBValue(desktop);
    // Point 30,30 is above and left of the window at 100,50, and 639,479 is the last pixel of the
    // 640 by 480 screen, beyond the window's corner at 400,250.
    EXPECT_EQ(pixels[30 * width + 30], desktopPixel);
    EXPECT_EQ(pixels[479 * width + 639], desktopPixel);
  });
}

TEST_F(DriverTest, AMonochromeScreenShowsOnlyBlackAndWhite) {
  w16test::DriverOptions options;
  options.monochrome = true;
  StartProbe(options);
  driver.Call([&] {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels = w16::host::headless::ComposeScreen(&width, &height);
    POINT inside = {200, 100};
    ClientToScreen(probe, &inside);
    EXPECT_EQ(pixels[inside.y * width + inside.x], 0x000000u);  // the red brush is dark
    // ASSERT leaves the lambda at the first wrong pixel, which avoids one failure for every pixel
    // of the screen.
    for (uint32_t p : pixels) ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << std::hex << p;
  });
}

TEST_F(DriverTest, TheDrawingLogHoldsWhatThePaintDrew) {
  StartProbe();
  std::string log = driver.DrawLog();
  size_t at = log.find("\"text\":\"Probe text\"");
  ASSERT_NE(at, std::string::npos) << log;
  // This cuts out the log line around the match. On the first line rfind finds no newline and
  // gives npos, and the unsigned arithmetic still works: npos + 1 is 0, and with the next newline
  // at 90 the length comes to 90.
  std::string line = log.substr(log.rfind('\n', at) + 1, log.find('\n', at) - log.rfind('\n', at) - 1);
  EXPECT_NE(line.find("\"op\":\"text\""), std::string::npos) << line;
  EXPECT_NE(line.find("\"x\":150"), std::string::npos) << line;
  EXPECT_NE(line.find("\"y\":12"), std::string::npos) << line;
  driver.ClearDrawLog();
  EXPECT_EQ(driver.DrawLog(), "");
  // What a call leaves the program (here a paint) is done before the call returns.
  ASSERT_TRUE(driver.Call([&] { InvalidateRect(probe, nullptr, TRUE); }));
  EXPECT_NE(driver.DrawLog().find("\"text\":\"Probe text\""), std::string::npos);
}

TEST_F(DriverTest, ACallThatOpensAModalBoxReturnsWhileTheBoxWaits) {
  StartProbe();
  int answer = 0;
  ASSERT_TRUE(driver.Call([&] { answer = MessageBox(probe, "Sure?", "Question", MB_OKCANCEL); }));
  HWND box = driver.FindByCaption("Question");
  ASSERT_NE(box, nullptr);
  // MessageBox has not returned yet, so answer keeps its first value until ESC closes the box. It
  // is held by reference and must outlive the box.
  EXPECT_EQ(answer, 0);
  ASSERT_TRUE(driver.Keys("ESC"));
  EXPECT_FALSE(driver.Exists(box));
  EXPECT_EQ(answer, IDCANCEL);
}

}  // namespace
