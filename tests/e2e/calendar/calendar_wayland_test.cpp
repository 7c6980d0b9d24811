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
