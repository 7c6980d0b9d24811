// The calendar under Wayland: natively on a compositor (weston, its X11 backend nested in the test's
// X server, so the screen can be read) it shows its first frame; asked for Wayland where XWayland
// is there too, it takes XWayland and says so once.
#include <sys/stat.h>

#include "calendar_fixture.h"

namespace {

using namespace calendar_e2e;

constexpr const char* kSocket = "veltamo-e2e";

class CalendarWayland : public CalendarDesktop {
 protected:
  int CyanPixels() {
    Picture p = Screen();
    int n = 0;
    for (int y = 0; y < p.height; y += 2)
      for (int x = 0; x < p.width; x += 2) n += p.Pixel(x, y) == kCyan;
    return n;
  }
};

TEST_F(CalendarWayland, NativelyOnACompositorTheFirstFrameShows) {
  if (FindProgram("weston").empty()) GTEST_SKIP() << "weston is not installed";
  std::string runtime = dir_ + "/xdg";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  Child weston({FindProgram("weston"), "--backend=x11-backend.so", std::string("--socket=") + kSocket, "--width=900",
                "--height=700", "--idle-time=0"},
               {"XDG_RUNTIME_DIR=" + runtime});
  ASSERT_TRUE(WaitUntil([&] { return access((runtime + "/" + kSocket).c_str(), F_OK) == 0; }, kTimeoutMs))
      << "weston did not start";
  ASSERT_EQ(CyanPixels(), 0);
  calendar_ = Child({VELTAMO},
                    Environment("desktop", {"W16_BACKEND=sdl", "SDL_VIDEODRIVER=wayland", "DISPLAY=",
                                            std::string("WAYLAND_DISPLAY=") + kSocket, "XDG_RUNTIME_DIR=" + runtime}),
                    dir_ + "/desktop/work");
  // The empty cells of March 1993, in the compositor's output on the X screen.
  EXPECT_TRUE(WaitUntil([&] { return CyanPixels() > 1000; }, kTimeoutMs)) << "no frame of the calendar showed";
  EXPECT_TRUE(calendar_.Running());
  calendar_.Stop();
}

// Under XWayland weston moves a maximized window below its panel and keeps its size: the calendar
// then fills the output from there, its bottom on the screen, and restore brings its size back.
TEST_F(CalendarWayland, UnderXWaylandMaximizeStaysOnTheOutputAndRestoreReturns) {
  if (FindProgram("weston").empty() || FindProgram("Xwayland").empty() || FindProgram("xwininfo").empty())
    GTEST_SKIP() << "weston, Xwayland or xwininfo is not installed";
  constexpr int kWidth = 1024, kHeight = 704;
  std::string runtime = dir_ + "/xdg", log = dir_ + "/weston.log";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  Child weston({FindProgram("weston"), "--backend=x11-backend.so", "--xwayland", std::string("--socket=") + kSocket,
                "--width=" + std::to_string(kWidth), "--height=" + std::to_string(kHeight), "--idle-time=0",
                "--log=" + log},
               {"XDG_RUNTIME_DIR=" + runtime});
  std::string display;
  ASSERT_TRUE(WaitUntil([&] {
    std::string text = ReadFile(log);
    size_t at = text.find("xserver listening on display ");
    if (at == std::string::npos) return false;
    std::istringstream(text.substr(at + 29)) >> display;
    return !display.empty();
  }, kTimeoutMs)) << "weston started no XWayland";
  calendar_ = Child({VELTAMO},
                    Environment("desktop", {"W16_BACKEND=sdl", "DISPLAY=" + display, "WAYLAND_DISPLAY=",
                                            "XDG_RUNTIME_DIR=" + runtime}),
                    dir_ + "/desktop/work");
  auto x = [&](std::vector<std::string> args) {
    args.insert(args.begin(), FindProgram("xdotool"));
    return RunTool(args, {"DISPLAY=" + display});
  };
  std::string id;
  ASSERT_TRUE(WaitUntil([&] {
    std::istringstream(x({"search", "--onlyvisible", "--name", "^Veltamo$"}).output) >> id;
    return !id.empty();
  }, kTimeoutMs)) << "no calendar window under XWayland";
  // Where the X server has it (xwininfo's absolute place; xdotool counts a frame twice).
  auto where = [&] {
    std::istringstream in(RunTool({FindProgram("xwininfo"), "-id", id}, {"DISPLAY=" + display}).output);
    Rect r;
    int width = 0, height = 0;
    for (std::string line; std::getline(in, line);) {
      std::sscanf(line.c_str(), " Absolute upper-left X: %d", &r.left);
      std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &r.top);
      std::sscanf(line.c_str(), " Width: %d", &width);
      std::sscanf(line.c_str(), " Height: %d", &height);
    }
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
  };
  auto click = [&](int px, int py) {
    EXPECT_EQ(x({"mousemove", std::to_string(px), std::to_string(py), "click", "1"}).status, 0);
  };
  // Where weston has placed it, once that stays.
  Rect before;
  ASSERT_TRUE(WaitUntil([&] {
    Rect first = where();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    before = where();
    return before.width() > 0 && Same(first, before);
  }, kTimeoutMs));
  click(before.right - 14, before.top + 12);  // the maximize box
  Rect maximized;
  EXPECT_TRUE(WaitUntil([&] {
    maximized = where();
    return maximized.left == 0 && maximized.top > 0 && maximized.right == kWidth && maximized.bottom == kHeight;
  }, kTimeoutMs)) << "maximized to " << maximized.left << "," << maximized.top << " " << maximized.width() << "x"
                  << maximized.height();
  click(maximized.right - 10, maximized.top + 10);  // the restore box
  EXPECT_TRUE(WaitUntil([&] { return Same(where(), before); }, kTimeoutMs))
      << "restored to " << where().width() << "x" << where().height();
  calendar_.Stop();
}

TEST_F(CalendarWayland, AskedForWaylandWithXWaylandThereItTakesXWaylandAndSaysSoOnce) {
  std::string errors = dir_ + "/errors.txt";
  calendar_ = Child({FindProgram("sh"), "-c", "exec \"$0\" 2> " + errors, VELTAMO},
                    Environment("desktop", {"W16_BACKEND=sdl", "SDL_VIDEODRIVER=wayland", "WAYLAND_DISPLAY=none-here"}),
                    dir_ + "/desktop/work");
  EXPECT_TRUE(WaitUntil([&] { return !Named("Veltamo").empty(); }, kTimeoutMs)) << "no window on the X server";
  calendar_.Stop();
  std::string said = ReadFile(errors);
  EXPECT_NE(said.find("XWayland"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
