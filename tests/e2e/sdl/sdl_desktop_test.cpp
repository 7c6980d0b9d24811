// The demonstration program in real SDL windows on an X server of its own (Xvfb), driven with
// xdotool as a user would: the window stands where the layer says and shows what the headless
// backend draws, clicks and a right-button drag reach the program at the right client points, the
// frame moves and sizes it, typed text arrives in an edit field, the host's close request closes
// it, and the beep is a short tone.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "x_session.h"

namespace {

using e2e::Child;
using e2e::FindProgram;
using e2e::Picture;
using e2e::RunTool;
using e2e::WaitUntil;

// Not the headless default, so that the screen's size is seen to come from the display.
constexpr int kScreenWidth = 1152, kScreenHeight = 864;
constexpr int kTimeoutMs = 10000;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class SdlDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"}) {
      if (FindProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    }
    std::string base = ::testing::TempDir() + "sdl-desktop-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    dir_ = base;
    ASSERT_TRUE(x_.Start(kScreenWidth, kScreenHeight)) << "Xvfb did not start";
    demo_ = Child({SDL_DEMO}, DemoEnvironment({"W16_BACKEND=sdl", "SDL_AUDIODRIVER=disk",
                                                "SDL_DISKAUDIOFILE=" + dir_ + "/audio.raw"}));
    ASSERT_TRUE(WaitUntil([&] { return HasLine("edit ") && !DemoWindows().empty(); }, kTimeoutMs))
        << "the demonstration program did not show its window";
    window_ = RectOf("window");
    std::istringstream client(Line("client"));
    std::string word;
    client >> word >> clientX_ >> clientY_ >> clientWidth_ >> clientHeight_;
  }

  void TearDown() override {
    demo_.Stop();
    if (!dir_.empty()) RunTool({FindProgram("rm"), "-rf", dir_});
  }

  std::vector<std::string> DemoEnvironment(std::vector<std::string> settings) {
    settings.insert(settings.end(), screenSettings_.begin(), screenSettings_.end());
    settings.push_back("DEMO_RECORD=" + dir_ + "/record.txt");
    settings.push_back("W16_ROOT=" + dir_ + "/root");
    settings.push_back("W16_SESSION=" + dir_ + "/session");
    settings.push_back("W16_DPI=120");
    return settings;
  }

  std::vector<std::string> Lines() {
    std::ifstream in(dir_ + "/record.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool HasLine(const std::string& line) {
    for (const std::string& l : Lines()) {
      if (l.rfind(line, 0) == 0) return true;
    }
    return false;
  }
  // The last line that starts with the word, or "".
  std::string Line(const std::string& word) {
    std::string found;
    for (const std::string& l : Lines()) {
      if (l.rfind(word + " ", 0) == 0) found = l;
    }
    return found;
  }
  Rect RectOf(const std::string& word) {
    Rect r;
    std::sscanf(Line(word).c_str() + word.size(), "%d %d %d %d", &r.left, &r.top, &r.right, &r.bottom);
    return r;
  }

  // The X server's geometry of the demo's window.
  Rect XGeometry() {
    std::vector<std::string> ids = DemoWindows();
    Rect r{-1, -1, -1, -1};
    if (ids.size() != 1) return r;
    std::istringstream in(RunTool({FindProgram("xdotool"), "getwindowgeometry", "--shell", ids[0]}).output);
    int width = 0, height = 0;
    for (std::string line; std::getline(in, line);) {
      std::sscanf(line.c_str(), "X=%d", &r.left);
      std::sscanf(line.c_str(), "Y=%d", &r.top);
      std::sscanf(line.c_str(), "WIDTH=%d", &width);
      std::sscanf(line.c_str(), "HEIGHT=%d", &height);
    }
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
  }
  static bool Same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  void Drag(int x, int y, int dx, int dy) { ASSERT_TRUE(e2e::Drag(x, y, dx, dy)); }

  std::vector<std::string> DemoWindows() {
    std::istringstream ids(
        RunTool({FindProgram("xdotool"), "search", "--onlyvisible", "--name", "^SDL Demo$"}).output);
    std::vector<std::string> found;
    for (std::string id; ids >> id;) found.push_back(id);
    return found;
  }

  void Xdotool(const std::vector<std::string>& args) { ASSERT_TRUE(e2e::Xdotool(args)) << args[0]; }
  // Moves the pointer to a client point of the demo window (it may lie outside the window).
  void MoveToClient(int x, int y) {
    Xdotool({"mousemove", std::to_string(clientX_ + x), std::to_string(clientY_ + y)});
  }

  Picture Screen() {
    Picture p;
    EXPECT_TRUE(p.Read("x:root", dir_ + "/screen.rgb")) << "import could not read the X screen";
    return p;
  }

  // Runs the demo headless on a screen of the same size and compares chosen points of its
  // picture with the X screen's; the patches' pixels are checked with patch(shown, x, y, what).
  template <class Patch>
  void ExpectTheHeadlessPicture(Patch patch) {
    std::string snapshot = dir_ + "/headless.png";
    Child headless({SDL_DEMO}, DemoEnvironment({"W16_BACKEND=headless", "W16_SNAPSHOT=" + snapshot,
                                                "W16_SCREEN=" + std::to_string(kScreenWidth) + "x" +
                                                    std::to_string(kScreenHeight)}));
    ASSERT_EQ(headless.Wait(kTimeoutMs), 0);
    Picture expected;
    ASSERT_TRUE(expected.Read(snapshot, dir_ + "/headless.rgb"));
    Picture shown = Screen();

    const Rect& w = window_;
    struct Point {
      const char* what;
      int x, y;
    } points[] = {
        {"red patch", clientX_ + 290, clientY_ + 65},
        {"blue patch", clientX_ + 290, clientY_ + 145},
        {"client background", clientX_ + 150, clientY_ + 200},
        {"caption bar", w.left + 60, w.top + 12},
        {"sizing border", w.left + 2, w.top + 150},
        {"system menu box", w.left + 12, w.top + 12},
        {"maximize box", w.right - 14, w.top + 12},
        {"edit field", RectOf("edit").right - 8, RectOf("edit").top + 12},
    };
    for (const Point& p : points) {
      EXPECT_EQ(shown.Pixel(p.x, p.y), expected.Pixel(p.x, p.y)) << p.what << " at " << p.x << "," << p.y;
    }
    patch(shown, points[0].x, points[0].y, "red");
    patch(shown, points[1].x, points[1].y, "blue");
  }

  std::vector<std::string> screenSettings_;  // W16_ settings of the screen, for both backends
  std::string dir_;
  e2e::XServer x_;
  Child demo_;
  Rect window_;
  int clientX_ = 0, clientY_ = 0, clientWidth_ = 0, clientHeight_ = 0;
};

TEST_F(SdlDesktop, WindowStandsWhereTheLayerSaysAndShowsTheHeadlessPicture) {
  Rect shownAt = XGeometry();
  EXPECT_TRUE(Same(shownAt, window_)) << shownAt.left << "," << shownAt.top << " " << shownAt.right << ","
                                      << shownAt.bottom;
  // The screen and its resolution come from the display and W16_DPI.
  EXPECT_EQ(Line("screen"), "screen " + std::to_string(kScreenWidth) + " " + std::to_string(kScreenHeight) + " 120");

  ExpectTheHeadlessPicture([](const Picture& shown, int x, int y, const std::string& what) {
    EXPECT_EQ(shown.Pixel(x, y), what == "red" ? 0xFF0000u : 0x0000FFu) << what;
  });
}

// A two-colour screen (W16_MONO) shows each pixel as the nearer of black and white, on the X
// screen as in the headless picture; the patches' brushes are dithered by their brightness.
class SdlTwoColourDesktop : public SdlDesktop {
 protected:
  SdlTwoColourDesktop() { screenSettings_ = {"W16_MONO=1"}; }
};

TEST_F(SdlTwoColourDesktop, ShowsTheHeadlessPicture) {
  ExpectTheHeadlessPicture([](const Picture& shown, int x, int y, const std::string& what) {
    int white = 0;
    for (int dy = 0; dy < 8; ++dy)
      for (int dx = 0; dx < 8; ++dx) {
        unsigned p = shown.Pixel(x + dx, y + dy);
        EXPECT_TRUE(p == 0 || p == 0xFFFFFFu) << what << " " << std::hex << p;
        white += p == 0xFFFFFFu;
      }
    EXPECT_EQ(white, what == "red" ? 19 : 7) << what;  // of 64: pure red and blue are dark
  });
}

TEST_F(SdlDesktop, ClickAndRightDragOutsideReachTheProgramAtClientPoints) {
  MoveToClient(30, 150);
  Xdotool({"click", "1"});
  EXPECT_TRUE(WaitUntil([&] { return HasLine("lbuttondown 30 150"); }, kTimeoutMs)) << Line("lbuttondown");

  // The right button opens a pop-up under the pointer and captures the mouse, as the calendar's
  // zoom window does; the release far outside the window must still arrive, in client coordinates.
  MoveToClient(100, 150);
  Xdotool({"mousedown", "3"});
  ASSERT_TRUE(WaitUntil([&] { return HasLine("popup "); }, kTimeoutMs));
  Rect popup = RectOf("popup");
  EXPECT_EQ(popup.left, clientX_ + 110);
  EXPECT_EQ(popup.top, clientY_ + 160);
  int cx = (popup.left + popup.right) / 2, cy = (popup.top + popup.bottom) / 2;
  EXPECT_TRUE(WaitUntil([&] { return Screen().Pixel(cx, cy) == 0x00FF00u; }, kTimeoutMs))
      << "the pop-up is not on the screen where the layer put it";

  int outsideX = window_.right + 150 - clientX_, outsideY = window_.bottom + 100 - clientY_;
  MoveToClient(outsideX, outsideY);
  Xdotool({"mouseup", "3"});
  std::string expected = "rbuttonup " + std::to_string(outsideX) + " " + std::to_string(outsideY);
  EXPECT_TRUE(WaitUntil([&] { return HasLine(expected); }, kTimeoutMs))
      << "expected \"" << expected << "\", last was \"" << Line("rbuttonup") << "\"";
  EXPECT_TRUE(WaitUntil([&] { return Screen().Pixel(cx, cy) != 0x00FF00u; }, kTimeoutMs))
      << "the pop-up stayed on the screen";
}

TEST_F(SdlDesktop, CaptionDragMovesAndBorderDragSizesWithinTheSmallestSize) {
  Rect start = window_;
  Drag(start.left + 60, start.top + 12, 80, 40);
  Rect moved{start.left + 80, start.top + 40, start.right + 80, start.bottom + 40};
  EXPECT_TRUE(WaitUntil([&] { return Same(XGeometry(), moved); }, kTimeoutMs))
      << "the host window is at " << XGeometry().left << "," << XGeometry().top;

  // The bottom-right corner of the sizing border, outward and then far inward.
  Drag(moved.right - 2, moved.bottom - 2, 60, 50);
  Rect grown{moved.left, moved.top, moved.right + 60, moved.bottom + 50};
  EXPECT_TRUE(WaitUntil([&] { return Same(XGeometry(), grown); }, kTimeoutMs))
      << "the host window is " << XGeometry().right - XGeometry().left << " wide";
  // The new part of the window shows the client area's background, painted and presented.
  EXPECT_TRUE(WaitUntil([&] { return Screen().Pixel(grown.right - 30, grown.bottom - 30) == 0xFFFFFFu; }, kTimeoutMs));

  Drag(grown.right - 2, grown.bottom - 2, -400, -400);
  Rect smallest{grown.left, grown.top, grown.left + 300, grown.top + 200};
  EXPECT_TRUE(WaitUntil([&] { return Same(XGeometry(), smallest); }, kTimeoutMs))
      << "the host window is " << XGeometry().right - XGeometry().left << "x"
      << XGeometry().bottom - XGeometry().top;
  // The program saw the same: its last WM_SIZE is the client area of the smallest window.
  int frameWidth = (window_.right - window_.left) - clientWidth_;
  int frameHeight = (window_.bottom - window_.top) - clientHeight_;
  EXPECT_EQ(Line("size"), "size " + std::to_string(300 - frameWidth) + " " + std::to_string(200 - frameHeight));
}

// Without a window manager nobody iconifies a window: the layer shows the minimized window as its
// Windows 3.1 icon in the first slot at the bottom left of the screen.
TEST_F(SdlDesktop, MinimizeWithoutAWindowManagerShowsTheIconAtTheBottom) {
  int edge = 5, box = 23;  // the frame and the caption's boxes at 120 dots per inch
  Xdotool({"mousemove", std::to_string(window_.right - edge - box - box / 2), std::to_string(window_.top + 12),
           "click", "1"});
  Rect slot{0, kScreenHeight - 56, 75, kScreenHeight};
  EXPECT_TRUE(WaitUntil([&] { return Same(XGeometry(), slot); }, kTimeoutMs))
      << "the host window is at " << XGeometry().left << "," << XGeometry().top << " "
      << XGeometry().right - XGeometry().left << "x" << XGeometry().bottom - XGeometry().top;
}

TEST_F(SdlDesktop, TypedTextArrivesInTheEditField) {
  Rect edit = RectOf("edit");
  Xdotool({"mousemove", std::to_string(edit.left + 20), std::to_string(edit.top + 10), "click", "1"});
  // Typed as on the host keyboard: letters, a space, Latin-1 and a character of the 0x80 row,
  // then Backspace, which the layer turns into a character of its own.
  // Characters the X keymap lacks are typed through a key that xdotool maps for a moment; a
  // slow enough pace lets the program read that mapping before it is taken back, even on a
  // loaded machine.
  Xdotool({"type", "--delay", "150", "Hi caf\xC3\xA9 \xE2\x82\xAC!"});
  Xdotool({"key", "BackSpace"});
  EXPECT_TRUE(WaitUntil([&] { return Line("edit") == "edit Hi caf\xE9 \x80"; }, kTimeoutMs))
      << "last was \"" << Line("edit") << "\"";
}

TEST_F(SdlDesktop, HostCloseRequestIsTheSystemMenuClose) {
  std::vector<std::string> ids = DemoWindows();
  ASSERT_EQ(ids.size(), 1u);
  ASSERT_TRUE(e2e::RequestClose(ids[0]));
  EXPECT_EQ(demo_.Wait(kTimeoutMs), 0) << "the program did not end";
  std::vector<std::string> lines = Lines();
  std::vector<std::string> tail(lines.end() - std::min<size_t>(lines.size(), 2), lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"syscommand close", "close"}));
}

// The X server's wheel buttons (4 up, 5 down) reach the window under the pointer as a notch each.
TEST_F(SdlDesktop, TheWheelReachesTheWindowUnderThePointer) {
  MoveToClient(100, 100);
  Xdotool({"click", "5"});
  EXPECT_TRUE(WaitUntil([&] { return HasLine("wheel -120"); }, kTimeoutMs)) << Line("wheel");
  Xdotool({"click", "4"});
  EXPECT_TRUE(WaitUntil([&] { return HasLine("wheel 120"); }, kTimeoutMs)) << Line("wheel");
}

TEST_F(SdlDesktop, BeepIsAShortTone) {
  MoveToClient(290, 145);  // the blue patch: the demo beeps
  Xdotool({"click", "1"});
  ASSERT_TRUE(WaitUntil([&] { return HasLine("lbuttondown 290 145"); }, kTimeoutMs));
  // SDL's disk driver writes what the device plays: 16-bit samples at the rate the backend asked.
  std::vector<short> samples;
  auto countTone = [&] {
    std::ifstream in(dir_ + "/audio.raw", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    samples.assign(bytes.size() / 2, 0);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    size_t loud = 0;
    for (short s : samples) loud += s != 0;
    return loud;
  };
  ASSERT_TRUE(WaitUntil([&] { return countTone() > 0; }, kTimeoutMs)) << "no sound was played";
  // The driver writes a buffer every few milliseconds: the tone is whole once the count stays.
  size_t before = 0, now = countTone();
  for (int i = 0; i < 50 && now != before; ++i) {
    usleep(200 * 1000);
    before = now;
    now = countTone();
  }
  long first = -1, last = -1;
  size_t signChanges = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    if (first < 0) first = static_cast<long>(i);
    if (last >= 0 && (samples[i] > 0) != (samples[last] > 0)) ++signChanges;
    last = static_cast<long>(i);
  }
  double seconds = static_cast<double>(last - first + 1) / 22050;
  EXPECT_GT(seconds, 0.08);
  EXPECT_LT(seconds, 0.15);
  EXPECT_GT(signChanges, 50u) << "a tone, not a click";
}

// Without a display the program is not left running invisibly: one line says why, and it ends.
TEST(SdlBackendChoice, AskedForWithoutADisplayEndsWithOneLine) {
  std::string base = ::testing::TempDir() + "sdl-choice-XXXXXX";
  ASSERT_NE(mkdtemp(base.data()), nullptr);
  for (const char* display : {"DISPLAY=:9999", "DISPLAY="}) {
    e2e::ToolResult r = RunTool({SDL_DEMO}, {"W16_BACKEND=sdl", display, "WAYLAND_DISPLAY=", "W16_ROOT=" + base + "/root",
                                             "W16_SESSION=" + base + "/session", "DEMO_RECORD=" + base + "/record.txt"});
    EXPECT_EQ(r.status, 1) << display;
    EXPECT_EQ(r.errors.rfind("w16: ", 0), 0u) << r.errors;
    EXPECT_EQ(r.errors.find('\n'), r.errors.size() - 1) << display << ": " << r.errors;
  }
  RunTool({FindProgram("rm"), "-rf", base});
}

}  // namespace
